/*
 * Builds edited copies by handing `composeText` a function that writes the pieces in order to a
 * CTextWriter; the source text is only read. Edits that bring in characters first settle the
 * encoding of the result through `chooseEncoding`.
 */
#include "core/text/TextEditing.h"

#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

using Position = IString::Position;

// The encoding for `text` once it holds what `insert` writes.
template <class Insert>
ICharEncoding* chooseEncoding(const CTextView& text, Insert insert) {
    // This writer has no buffer and only shows whether the encoding can hold the new characters: a
    // euro sign put into Latin-1 text leaves it incomplete, so the result becomes UTF-8.
    CTextWriter trial(text.getEncoding());
    insert(trial);
    return trial.isComplete() ? text.getEncoding() : getUTF8CharEncoding().get();
}

} // namespace

OwnedText copyText(const CTextView& text) {
    return composeText(text.getEncoding(), [&](CTextWriter& writer) { writer.keep(text); });
}

OwnedText transcodeText(const CTextView& text, ICharEncoding* encoding) {
    return composeText(encoding, [&](CTextWriter& writer) { writer.write(text); });
}

OwnedText spliceText(const CTextView& text, Position start, int count, const CTextView& insertion) {
    checkCount(count);
    start = text.clamp(start);
    // The end is counted from the clamped start. In "abcdef", start 3 and count 2 keep "abc" and
    // "f" around the insertion; a count of 0 removes nothing.
    const Position end = text.clamp(count == kWholeText ? IString::kEnd : text.movePosition(start, count));
    const auto insert = [&](CTextWriter& writer) { writer.write(insertion); };
    return composeText(chooseEncoding(text, insert), [&](CTextWriter& writer) {
        writer.keep(text.slice(IString::kBegin, start));
        insert(writer);
        writer.keep(text.slice(end, text.getEnd()));
    });
}

std::optional<OwnedText> replaceMatches(const CTextView& text, const Matcher& matcher, const CTextView& replacement) {
    // Empty matches are skipped here as they are in `forEachMatch`, so passing this test means
    // that at least one replacement follows.
    if (!findFirstMatch(text, matcher, IString::kBegin, Matcher::Empty::Skipped))
        return std::nullopt;
    ICharEncoding* const encoding = chooseEncoding(text, [&](CTextWriter& writer) { writer.write(replacement); });
    // The replacement is converted once, not at each match. `encoded` must stay alive until the
    // text is composed, since its view is written there.
    const OwnedText encoded = transcodeText(replacement, encoding);
    return composeText(encoding, [&](CTextWriter& writer) {
        // `done` is the end of the last match. For "a-b-c" and the matcher "-", the loop keeps "a"
        // and "b", and the line after it keeps "c".
        Position done;
        forEachMatch(text, matcher, [&](const TextMatch& match) {
            writer.keep(text.slice(done, match.begin));
            writer.keep(encoded.view);
            done = match.end;
        });
        writer.keep(text.slice(done, text.getEnd()));
    });
}

std::optional<OwnedText> mapCharacters(const CTextView& text, CodePoint (*map)(CodePoint)) {
    bool changes = false;
    text.forEach([&](CodePoint character) { changes = changes || map(character) != character; });
    if (!changes)
        return std::nullopt;
    // The same function serves the trial and the final text, so `map` must give the same answer
    // each time it is asked about a character.
    const auto writeMapped = [&](CTextWriter& writer) {
        text.forEach([&](CodePoint character) { writer.write(map(character)); });
    };
    return composeText(chooseEncoding(text, writeMapped), writeMapped);
}

} // namespace tavo
