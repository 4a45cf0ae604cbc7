/*
 * Compares and searches by reading characters one at a time, which lets the two texts differ in
 * encoding. The searches move a position through the text and ask a Matcher at each step, by way
 * of `matchAt`, what stands there and where it ends. `skipPrefix` does the comparing for both
 * Needle and `startsWithText`. The functions that take a start position clamp it before they read
 * from it.
 */
#include "core/text/TextSearch.h"

#include "core/text/CUnicodeTables.h"

namespace tavo {
namespace {

using Position = IString::Position;

CodePoint fold(CodePoint character, Case letterCase) {
    return letterCase == Case::Ignored ? CUnicodeTables::toLower(character) : character;
}

// Moves the position behind the prefix, if that stands there.
bool skipPrefix(const CTextView& text, Position& position, const CTextView& prefix, Case letterCase) {
    // Works on a copy, so a failed attempt leaves the caller's position alone. An empty prefix
    // succeeds without moving it.
    Position behind = position;
    CodePoint found = 0;
    CodePoint wanted = 0;
    for (Position inPrefix; prefix.next(inPrefix, wanted);) {
        if (!text.next(behind, found) || (found != wanted && fold(found, letterCase) != fold(wanted, letterCase)))
            return false;
    }
    position = behind;
    return true;
}

TextMatch matchAt(const CTextView& text, const Matcher& matcher, Position begin, Matcher::Empty empty) {
    Position end = begin;
    const int which = matcher.match(text, end, empty);
    return which == Matcher::kNoMatch ? TextMatch{} : TextMatch{begin, end, which};
}

} // namespace

int compareText(const CTextView& text, Position start, const CTextView& other, int count, Case letterCase) {
    checkCount(count);
    start = text.clamp(start);
    CodePoint left = 0;
    CodePoint right = 0;
    // With kWholeText the count is never reached, and the loop ends where one of the texts does.
    for (Position inOther; inOther.charIndex != count;) {
        const bool hasLeft = text.next(start, left);
        const bool hasRight = other.next(inOther, right);
        if (!hasLeft || !hasRight)
            return hasLeft - hasRight;
        if (left != right && fold(left, letterCase) != fold(right, letterCase))
            return fold(left, letterCase) < fold(right, letterCase) ? -1 : 1;
    }
    return 0;
}

bool equalsText(const CTextView& text, Position start, const CTextView& other, int count, Case letterCase) {
    if (count == kWholeText) {
        const CTextView rest = text.slice(text.clamp(start), text.getEnd());
        // Case folding maps one character to one, so texts of different lengths cannot be equal.
        // Equal bytes settle the matter without decoding; otherwise case or encoding may still be
        // the only difference, so the characters are compared.
        if (rest.getLength() != other.getLength())
            return false;
        if (rest.hasSameBytes(other))
            return true;
    }
    return compareText(text, start, other, count, letterCase) == 0;
}

bool startsWithText(const CTextView& text, Position start, const CTextView& prefix, Case letterCase) {
    start = text.clamp(start);
    return skipPrefix(text, start, prefix, letterCase);
}

bool endsWithText(const CTextView& text, const CTextView& suffix, Case letterCase) {
    const int index = text.getLength() - suffix.getLength();
    // A suffix of 4 characters in a text of 10 is compared from index 6. If the suffix is longer
    // than the text, the index is negative and must not reach `getPositionAt`.
    return index >= 0 && startsWithText(text, text.getPositionAt(index), suffix, letterCase);
}

int Needle::match(const CTextView& text, Position& position, Empty empty) const {
    if (needle_.getLength() == 0)
        return empty == Empty::Matches ? 0 : kNoMatch;
    const Position begin = position;
    // A match must have moved the position, because loops over matches rely on that to advance.
    return skipPrefix(text, position, needle_, case_) && position != begin ? 0 : kNoMatch;
}

int AnyNeedle::match(const CTextView& text, Position& position, Empty empty) const {
    for (size_t i = 0; i < needles_.size(); ++i) {
        // A needle that fails leaves the position as it was, so the next one starts from the same
        // place. For "a" and "ab" at the text "ab", the answer is 0, and only "a" is consumed.
        if (needles_[i].match(text, position, empty) != kNoMatch)
            return static_cast<int>(i);
    }
    return kNoMatch;
}

AnyOf::AnyOf(const CTextView& set, Case letterCase) : case_(letterCase) {
    // Members are folded once, here, so that `match` folds just the character from the text. Their
    // order is kept, which makes the result of `match` an index into the set.
    set.forEach([&](CodePoint member) { members_.push_back(fold(member, letterCase)); });
}

int AnyOf::match(const CTextView& text, Position& position, Empty) const {
    Position behind = position;
    CodePoint character = 0;
    if (!text.next(behind, character))
        return kNoMatch;
    const size_t which = members_.find(fold(character, case_));
    if (which == members_.npos)
        return kNoMatch;
    position = behind;
    return static_cast<int>(which);
}

TextMatch findFirstMatch(const CTextView& text, const Matcher& matcher, Position start, Matcher::Empty empty) {
    // The end marker is also "not found", so a loop that feeds its results back in ends even for an empty needle.
    if (start == IString::kNotFound)
        return {};
    Position position = text.clamp(start);
    CodePoint passed = 0;
    // The matcher is asked before each step, so the end of the text is tried as well: in "ab" the
    // positions are 0, 1 and 2, and an empty needle can match at 2.
    do {
        if (const TextMatch match = matchAt(text, matcher, position, empty))
            return match;
    } while (text.next(position, passed));
    return {};
}

// Steps backwards from `start`, which limits where a match begins, not where it ends.
TextMatch findLastMatch(const CTextView& text, const Matcher& matcher, Position start) {
    Position position = text.clamp(start);
    do {
        if (const TextMatch match = matchAt(text, matcher, position, Matcher::Empty::Matches))
            return match;
    } while (text.previous(position));
    return {};
}

int countMatches(const CTextView& text, const Matcher& matcher) {
    int count = 0;
    // Matches do not overlap, so "aa" is counted once in "aaa".
    forEachMatch(text, matcher, [&](const TextMatch&) { ++count; });
    return count;
}

CTextView trimText(const CTextView& text, const AnyOf& set, TrimSides sides) {
    Position from;
    Position to = text.getEnd();
    if (sides != TrimSides::Right) {
        while (const TextMatch match = matchAt(text, set, from, Matcher::Empty::Skipped))
            from = match.end;
    }
    if (sides != TrimSides::Left) {
        // `to` follows `last` only after that character proved to be a member. Trimming spaces
        // from "  a " gives `from` 2; `to` goes from 4 to 3 and stops at "a". The test against
        // `from` keeps the ends from crossing when the whole text is trimmed away.
        for (Position last = to; to.charIndex > from.charIndex && text.previous(last); to = last) {
            if (!matchAt(text, set, last, Matcher::Empty::Skipped))
                break;
        }
    }
    return text.slice(from, to);
}

} // namespace tavo
