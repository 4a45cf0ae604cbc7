#pragma once

#include <string>
#include <vector>

#include "core/text/CTextView.h"

// Comparing and searching, for any two encodings. Every search passes over the text once.
namespace tavo {

enum class Case { Exact, Ignored };

// The text from `start` against `other`, over at most `count` characters: -1, 0 or 1.
int compareText(const CTextView& text, IString::Position start, const CTextView& other, int count, Case letterCase);
bool equalsText(const CTextView& text, IString::Position start, const CTextView& other, int count, Case letterCase);
bool startsWithText(const CTextView& text, IString::Position start, const CTextView& prefix, Case letterCase);
bool endsWithText(const CTextView& text, const CTextView& suffix, Case letterCase);

// What a search looks for. It refers to its arguments, and so lives for one operation.
class Matcher {
public:
    static constexpr int kNoMatch = -1;
    // Whether an empty text matches. Loops over the matches skip it, for it would never let them advance.
    enum class Empty { Matches, Skipped };

    // Returns which alternative stands at the position, and then moves the position behind it.
    virtual int match(const CTextView& text, IString::Position& position, Empty empty) const = 0;

protected:
    ~Matcher() = default;
};

// One text.
class Needle final : public Matcher {
public:
    Needle(const CTextView& needle, Case letterCase) : needle_(needle), case_(letterCase) {}
    int match(const CTextView& text, IString::Position& position, Empty empty) const override;

private:
    CTextView needle_;
    Case case_;
};

// Any text of a list; of several that match, the first.
class AnyNeedle final : public Matcher {
public:
    template <class T>
    AnyNeedle(const TStringList<T>& list, Case letterCase) {
        checkCount(list.count);
        for (int i = 0; list.count == kWholeText ? list.items && list.items[i] : i < list.count; ++i)
            needles_.emplace_back(list.items[i], letterCase);
        if (list.count == kWholeText)
            list.count = static_cast<int32_t>(needles_.size());
    }
    int match(const CTextView& text, IString::Position& position, Empty empty) const override;

private:
    std::vector<Needle> needles_;
};

// Any character of a set. A single character is a set of one.
class AnyOf final : public Matcher {
public:
    AnyOf(const CTextView& set, Case letterCase);
    int match(const CTextView& text, IString::Position& position, Empty empty) const override;

private:
    std::u32string members_;
    Case case_;
};

struct TextMatch {
    IString::Position begin = IString::kNotFound;
    IString::Position end = IString::kNotFound;
    int which = Matcher::kNoMatch;

    explicit operator bool() const { return which != Matcher::kNoMatch; }
};

TextMatch findFirstMatch(const CTextView& text, const Matcher& matcher, IString::Position start, Matcher::Empty empty);
TextMatch findLastMatch(const CTextView& text, const Matcher& matcher, IString::Position start);

// Visits the matches that are not empty, without overlap.
template <class Function>
void forEachMatch(const CTextView& text, const Matcher& matcher, Function function) {
    IString::Position position;
    while (const TextMatch match = findFirstMatch(text, matcher, position, Matcher::Empty::Skipped)) {
        function(match);
        position = match.end;
    }
}

int countMatches(const CTextView& text, const Matcher& matcher);

enum class TrimSides { Left, Right, Both };

// What remains between the members of the set at the ends.
CTextView trimText(const CTextView& text, const AnyOf& set, TrimSides sides);

} // namespace tavo
