/*
 * Builds strings from bytes, and reads, compares, searches and cuts them through one view of their
 * text. The constructors end in the one that takes an OwnedText, which sets the buffer, the
 * encoding and the view together. Methods that cut make slices that hold the owner of the bytes,
 * while edits make new strings or give the same object back when nothing changed. Places from
 * callers are clamped to the text before characters are read or slices cut.
 */
#include "core/text/CString.h"

#include <climits>
#include <cwchar>

#include "core/error/Errors.h"
#include "core/object/Cast.h"
#include "core/text/CUnicodeTables.h"

namespace tavo {
namespace {

using Position = IString::Position;

OwnedText store(const CTextView& text, const void* data, StorageMode mode) {
    if (mode == StorageMode::Copy)
        return copyText(text);
    // Both modes view the caller's bytes where they lie. Only an adopted pointer goes into the
    // buffer, which frees it later and so needs it without const.
    return {TextBuffer(mode == StorageMode::Adopt ? const_cast<void*>(data) : nullptr), text};
}

Position report(const TextMatch& match, int* which) {
    if (which)
        *which = match.which;
    return match.begin;
}

} // namespace

CString::CString(const void* data, int byteLength, int charCount, bool nullTerminated, ICharEncoding* encoding,
                 StorageMode mode)
    : CString(store(CTextView(data, byteLength, charCount, encoding), data, mode)) {
    // The constructor called above takes an owned buffer as terminated. An adopted one may not be,
    // and a referenced one may be, so the caller's word replaces that guess.
    nullTerminated_ = nullTerminated || mode == StorageMode::Copy;
}

CString::CString(const IString* source, ICharEncoding* target) : CString(transcodeText(source, target)) {}

// Copies the viewed bytes, so a copy of a slice no longer needs the slice's owner.
CString::CString(const CString& other) : CString(copyText(other.text_)) {}

CString::CString(OwnedText text)
    : buffer_(std::move(text.buffer)),
      encoding_(text.view.getEncoding()),
      text_(text.view),
      nullTerminated_(buffer_ != nullptr) {}

int CString::compareTo(const IBase* other) const {
    if (const IString* string = cast<IString>(other))
        return compare(string, kBegin, kWholeText);
    // Objects that are not strings are ordered by type, so that mixed objects can still be sorted.
    return typeid(*this).before(typeid(*other)) ? -1 : 1;
}

Position CString::getPositionAt(int index) const {
    return text_.getPositionAt(index);
}

Position CString::movePosition(Position position, int count) const {
    return text_.movePosition(position, count);
}

bool CString::canIterateBackward() const {
    return encoding_->canDecodeBackward();
}

CodePoint CString::getNextChar(Position& position) const {
    // Works on a copy, so that a failed read leaves the caller's position as it was.
    Position behind = text_.clamp(position);
    CodePoint character = 0;
    if (!text_.next(behind, character))
        return 0;
    position = behind;
    return character;
}

CodePoint CString::getPreviousChar(Position& position) const {
    Position before = text_.clamp(position);
    // Tested before the encoding is asked, so the start of the text gives 0 even where stepping
    // back is not supported.
    if (before.charIndex == 0)
        return 0;
    if (!canIterateBackward())
        throw CMethodNotImplementedError();
    const bool found = text_.previous(before);
    // A failed step sends the position to the start, which also ends a backward loop.
    position = found ? before : kBegin;
    return found ? getCharAt(before) : 0;
}

CodePoint CString::getCharAtIndexUnchecked(int index) const {
    return getCharAtIndex(index);
}

CodePoint CString::getCharAtUnchecked(Position position) const {
    return getCharAt(position);
}

CodePoint CString::getCharAtIndex(int index) const {
    return getCharAt(at(index));
}

CodePoint CString::getCharAt(Position position) const {
    return getNextChar(position);
}

int32_t CString::hashCode() const {
    uint32_t hash = 0;
    text_.forEach([&](CodePoint character) { hash = ((hash >> 2) ^ character ^ (hash << 3)) & INT32_MAX; });
    return static_cast<int32_t>(hash);
}

P<IString> CString::toLowerCase() const {
    return editedOrSelf(mapCharacters(text_, CUnicodeTables::toLower));
}

P<IString> CString::toUpperCase() const {
    return editedOrSelf(mapCharacters(text_, CUnicodeTables::toUpper));
}

P<IString> CString::toNullTerminated() const {
    if (nullTerminated_)
        return self();
    return createObject<CString>(*this);
}

int CString::collate(const String& left, const String& right) {
    constexpr int kFailed = INT_MAX;
    const int order = std::wcscoll(left.toWide().c_str(), right.toWide().c_str());
    return order == kFailed ? order : (order > 0) - (order < 0);
}

P<IString> CString::self() const {
    return const_cast<CString*>(this);
}

P<IString> CString::editedOrSelf(std::optional<OwnedText> edited) const {
    if (!edited)
        return self();
    return createObject<CString>(std::move(*edited));
}

P<IString> CString::share(const CTextView& part) const {
    return createObject<CStringSlice>(part, getBufferOwner());
}

Position CString::findFirst(const Matcher& matcher, Position start, int* which) const {
    return report(findFirstMatch(text_, matcher, start, Matcher::Empty::Matches), which);
}

Position CString::findBackward(const Matcher& matcher, Position start, int* which) const {
    return report(findLastMatch(text_, matcher, start), which);
}

P<IString> CString::slice(Position from, Position to) const {
    return share(text_.slice(text_.clamp(from), text_.clamp(to)));
}

P<IString> CString::splice(Position start, int count, const CTextView& insertion) const {
    return createObject<CString>(spliceText(text_, start, count, insertion));
}

P<IString> CString::takeToken(const Matcher& separator, Position& position, int* which) const {
    const TextMatch match = findFirstMatch(text_, separator, position, Matcher::Empty::Skipped);
    // Written before the test for the end, so `which` is set even by the call that gives null.
    const Position end = report(match, which);
    if (position == kEnd)
        return nullptr;
    // Cut before `position` moves, because its old value is where the token starts.
    P<IString> token = slice(position, end);
    position = match.end;
    return token;
}

P<IString> CString::trimEnds(const AnyOf& set, TrimSides sides) const {
    const CTextView rest = trimText(text_, set, sides);
    // An empty result refers to no bytes, so it does not keep a large source buffer alive.
    if (rest.getLength() == 0)
        return createObject<CString>(nullptr, 0, 0, true, encoding_.get(), StorageMode::Reference);
    return share(rest);
}

P<IString> CString::replaceAll(const Matcher& matcher, const CTextView& replacement) const {
    return editedOrSelf(replaceMatches(text_, matcher, replacement));
}

} // namespace tavo
