// Runs every operation of IString on random inputs beside a naive model over std::u32string.

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "core/text/StringClasses.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using Position = IString::Position;
using Text = std::u32string;
using Texts = std::vector<Text>;
using Id = ICharEncoding;

// Set in `which_` before each call, so an operation that never writes it differs from one that
// reports -1 for no match or an index from 0.
constexpr int kUntouched = -7;

// Pairs of every encoded size; the Kelvin sign and U+0178 change their size with their case.
const std::map<char32_t, char32_t> kLower = {{U'A', U'a'},
                                             {U'K', U'k'},
                                             {U'\u212A', U'k'},
                                             {U'É', U'é'},
                                             {U'Ÿ', U'ÿ'},
                                             {U'Я', U'я'},
                                             {U'\U00010400', U'\U00010428'}};
// Few characters per alphabet make matches likely. U+FF0C and U+10400 change their order with the
// unit: U+FF0C is the smaller code point, yet greater than the surrogate 0xD801.
const Texts kAlphabets = {U"aA", U"aAk", U"aéÉÿ", U"kK\u212A,", U"aЯяŸÿ", U"a\uFF0C\U00010400\U00010428"};

Text lower(Text text) {
    for (char32_t& c : text)
        c = kLower.contains(c) ? kLower.at(c) : c;
    return text;
}

Text upper(Text text) {
    for (char32_t& c : text) {
        // Takes the first pair in key order, so 'k' becomes 'K' (U+004B) and not the Kelvin sign
        // (U+212A), which also lowers to 'k'.
        const auto pair = std::ranges::find_if(kLower, [&](const auto& entry) { return entry.second == c; });
        c = pair != kLower.end() ? pair->first : c;
    }
    return text;
}

// Splits a character above U+FFFF into surrogates: U+10428 gives 0xD800 + (0x428 >> 10) = 0xD801
// and 0xDC00 + 0x28 = 0xDC28. The low half can mask `c` itself, as 0x10000 has no bits in the
// lower ten.
std::wstring wide(const Text& text) {
    std::wstring result;
    for (const char32_t c : text) {
        if (c > 0xFFFF)
            result += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        result += static_cast<wchar_t>(c > 0xFFFF ? 0xDC00 + (c & 0x3FF) : c);
    }
    return result;
}

template <class T>
std::string bytesOf(const std::basic_string<T>& text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(T)};
}

// Gives the bytes expected in a string of that encoding, without a terminator. Latin-1 takes '?'
// for characters from U+0100 up; for the code page, the flag keeps the system from choosing a
// lookalike.
std::string encode(const Text& text, int32_t encoding) {
    if (encoding == Id::kUTF32)
        return bytesOf(text);
    if (encoding == Id::kUTF16)
        return bytesOf(wide(text));
    std::string result;
    if (encoding == Id::kLatin1) {
        for (const char32_t c : text)
            result += c < 0x100 ? static_cast<char>(c) : '?';
        return result;
    }
    const bool isUTF8 = encoding == Id::kUTF8;
    // Four bytes per character suffice, plus one for the terminator. The length -1 makes
    // WideCharToMultiByte convert and count the terminator too, hence the 1 taken off: "aé" in
    // UTF-8 gives 4, which leaves 3.
    result.resize(4 * text.size() + 1);
    result.resize(WideCharToMultiByte(isUTF8 ? CP_UTF8 : CP_ACP, isUTF8 ? 0 : WC_NO_BEST_FIT_CHARS, wide(text).c_str(),
                                      -1, result.data(), static_cast<int>(result.size()), nullptr, nullptr) -
                  1);
    return result;
}

// Encodes each character alone and takes a leading '?' byte for a failure. A '?' in kAlphabets, or
// a character whose UTF-16 form starts with the byte 0x3F, would therefore count as not
// representable.
bool isRepresentable(const Text& text, int32_t encoding) {
    return std::ranges::none_of(text, [&](char32_t c) { return encode({c}, encoding).starts_with('?'); });
}

String makeString(const Text& text, int32_t encoding) {
    const std::string bytes = encode(text, encoding);
    const int size = static_cast<int>(bytes.size());
    switch (encoding) {
    case Id::kLatin1:
        return String::fromLatin1(bytes.data(), size);
    case Id::kCodePage:
        return String::fromCP(bytes.data(), size);
    case Id::kUTF8:
        return String::fromUTF8(bytes);
    case Id::kUTF16:
        return String::fromWide(wide(text));
    default:
        return String::fromUTF32Data(std::vector<CodePoint>(text.c_str(), text.c_str() + text.size() + 1).data());
    }
}

// What can be observed of a returned string. `isReceiver` tells that the operation handed back the
// very object it was called on instead of a new one.
struct StringValue {
    int32_t encoding;
    std::string bytes;
    int length;
    bool isTerminated;
    bool isReceiver = false;

    bool operator==(const StringValue&) const = default;
};

// All that an operation answers.
struct Outcome {
    int64_t number = 0;
    std::optional<Position> position = {};
    std::optional<StringValue> string = {};
    int which = kUntouched;
    std::optional<Position> movedTo = {};

    bool operator==(const Outcome&) const = default;
    // For members without a `which` argument: the model still works out an index, but `which_`
    // keeps kUntouched.
    Outcome withoutWhich() const { return {number, position, string, kUntouched, movedTo}; }
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.number << " at " << testing::PrintToString(outcome.position) << " which " << outcome.which
         << " moved to " << testing::PrintToString(outcome.movedTo);
    if (const auto& string = outcome.string) {
        *out << testing::PrintToString(
            std::tuple(string->encoding, string->bytes, string->length, string->isTerminated, string->isReceiver));
    }
}

// A needle, a list and a set are all a list of alternatives here.
struct Model {
    Text text;
    int32_t encoding;
    // -1 means the end of the text; a value above the length is kept here, and from() clamps it to
    // the length.
    int start;
    bool noCase = false;

    int length() const { return static_cast<int>(text.size()); }
    int from() const { return start < 0 ? length() : std::min(start, length()); }
    Text fold(const Text& other) const { return noCase ? lower(other) : other; }

    // An index outside the text keeps its number but gets the byte offset -1. For "aé" in UTF-8,
    // at(2) is {2, 3} and at(3) is {3, -1}.
    Position at(int index) const {
        if (index < 0 || index > length())
            return {index, -1};
        return {index, static_cast<int>(encode(text.substr(0, index), encoding).size())};
    }
    Outcome charAt(int index) const { return {index >= 0 && index < length() ? text[index] : 0}; }
    // Records a move only if it changes the position, since finish() can't notice a cursor that
    // was set to its old value.
    Outcome movedTo(int index, Outcome outcome) const {
        if (at(index) != at(start))
            outcome.movedTo = at(index);
        return outcome;
    }

    Outcome string(const Text& value, int32_t in, bool isTerminated, bool isReceiver = false) const {
        return {.string = {{in, encode(value, in), static_cast<int>(value.size()), isTerminated, isReceiver}}};
    }
    Outcome receiver() const { return string(text, encoding, true, true); }
    // A slice keeps the encoding and does not count as null-terminated, even when it covers the
    // whole text. An end before the begin gives an empty slice.
    Outcome slice(int begin, int end) const {
        return string(text.substr(begin, std::max(end - begin, 0)), encoding, false);
    }
    // The C locale encodes U+0000 to U+00FF as themselves, and the byte must mean the same in the code page.
    Outcome edited(const Text& value, const Text& inserted) const {
        // Only a code page string can change to UTF-8 here. Under code page 1252, 'é' is 0xE9 in
        // both encodings and fits, while 'Ÿ' is absent from Latin-1 and forces UTF-8. A Latin-1
        // receiver keeps its encoding and takes '?' instead.
        const bool fits = encoding != Id::kCodePage || (isRepresentable(inserted, Id::kLatin1) &&
                                                        encode(inserted, encoding) == encode(inserted, Id::kLatin1));
        return string(value, fits ? encoding : Id::kUTF8, true);
    }
    // The whole result is passed as the inserted text, so one character that doesn't fit moves the
    // string to UTF-8 even if the mapping left it alone.
    Outcome mapped(const Text& value) const { return value == text ? receiver() : edited(value, value); }

    // Compares by code point. A `count` of -1 turns into npos and takes both texts to their ends;
    // otherwise each is cut to `count` characters first, so "aA" and "aa" are equal for a count of
    // 1.
    int compare(const Text& other, int count) const {
        const int order = fold(text.substr(from(), count)).compare(fold(other.substr(0, count)));
        return (order > 0) - (order < 0);
    }
    // Compares whole texts by UTF-16 unit, regardless of `start`, so the order of U+FF0C and
    // U+10400 is the reverse of that in compare().
    int collate(const Text& other) const {
        const int order = wide(fold(text)).compare(wide(fold(other)));
        return (order > 0) - (order < 0);
    }

    // Gives the index of the first alternative that matches at `index`; list order decides, not
    // length. With {"a", "aA"} on "aA" the answer is 0.
    int whichAt(int index, const Texts& needles, bool emptyMatches) const {
        const auto found = std::ranges::find_if(needles, [&](const Text& needle) {
            return (emptyMatches || !needle.empty()) && fold(text.substr(index)).starts_with(fold(needle));
        });
        return found == needles.end() ? -1 : static_cast<int>(found - needles.begin());
    }
    // `step` is 1 or -1. A match counts by where it begins, so a backward search also accepts one
    // that begins at the start and runs past it. At length() only an empty needle can match. From
    // -1 a forward search finds nothing, while a backward one begins at the end.
    Outcome find(const Texts& needles, int step, bool emptyMatches = true) const {
        for (int i = from(); i >= 0 && i <= length() && (step < 0 || start != -1); i += step) {
            if (const int which = whichAt(i, needles, emptyMatches); which >= 0)
                return {.position = at(i), .which = which};
        }
        return {.position = IString::kNotFound, .which = -1};
    }
    // Cuts up to the next separator and moves behind it, or to -1 if there is none; from -1 it
    // answers no string at all. "a," with "," gives "a" and moves to 2, then an empty token and
    // -1, then nothing.
    Outcome token(const Texts& needles) const {
        const Outcome found = find(needles, 1, false);
        const int index = found.position->charIndex;
        Outcome outcome = start == -1 ? Outcome{} : slice(from(), index < 0 ? length() : index);
        outcome.which = found.which;
        return movedTo(index < 0 ? -1 : index + static_cast<int>(needles[found.which].size()), outcome);
    }

    // Resumes behind each match, so matches neither overlap nor arise from inserted text: "aaa"
    // with "aa" replaced by "b" gives "ba" and one match. An empty needle is skipped, as its size
    // of 0 would leave `i` in place and the loop would not end.
    std::pair<Text, int> substitute(const Texts& needles, const Text& to) const {
        std::pair<Text, int> result;
        for (int i = 0; i < length();) {
            const int which = whichAt(i, needles, false);
            result.first += which < 0 ? text.substr(i, 1) : to;
            result.second += which >= 0;
            i += which < 0 ? 1 : static_cast<int>(needles[which].size());
        }
        return result;
    }
    Outcome count(const Texts& needles) const { return {substitute(needles, {}).second}; }
    // Without a match the receiver itself comes back. A match makes a new string even if `to`
    // equals what it replaces.
    Outcome replace(const Texts& needles, const Text& to) const {
        const auto [value, matches] = substitute(needles, to);
        return matches ? edited(value, to) : receiver();
    }
    // An empty text, or one made up of set members only, gives a terminated empty string.
    // Otherwise the result is a slice, even if nothing was cut off.
    Outcome trim(const Text& set, bool left, bool right) const {
        const size_t first = fold(text).find_first_not_of(fold(set));
        if (first == Text::npos)
            return string({}, encoding, true);
        const size_t last = fold(text).find_last_not_of(fold(set));
        return slice(left ? static_cast<int>(first) : 0, right ? static_cast<int>(last) + 1 : length());
    }
};

// The arguments of one case as C strings.
template <class T>
struct Form {
    template <class Convert>
    Form(const Texts& texts, Convert convert) {
        // All strings must be in `storage` before a pointer is taken, as growing the vector moves
        // them and short strings keep their characters inside the object. For the same reason a
        // copied form would still point into the original.
        for (const Text& each : texts)
            storage.push_back(convert(each));
        for (const auto& each : storage)
            items.push_back(each.c_str());
        text = items.front();
        to = items.back();
        list = {items.data(), static_cast<int>(items.size()) - 1};
        set = {text};
    }

    std::vector<std::basic_string<T>> storage;
    std::vector<const T*> items;
    const T* text;
    const T* to;
    TStringList<const T*> list;
    TCharSet<T> set;
};

// Each macro calls the members of a family. In `args`, `a` holds the arguments in the member's form, and `start` is a
// Position or an index.
#define CALL(op, args, expected) verify(#op, s->op args, expected)
#define AS(form, op, args, expected) \
    {                                \
        const auto& a = form;        \
        CALL(op, args, expected);    \
    }
// Pasting builds the member name: `find` with the tail FromIndex becomes findUTF16FromIndex. The
// Latin-1 call is left out when an argument goes beyond U+00FF, since '?' in its place would not
// match the model's text.
#define WIDE_AND_LATIN1(op, tail, args, expected) \
    AS(utf16, op##UTF16##tail, args, expected);   \
    if (hasLatin1Form)                            \
    AS(latin1, op##Latin1##tail, args, expected)
#define TEXTS(op, tail, args, expected)        \
    WIDE_AND_LATIN1(op, tail, args, expected); \
    AS(strings, op##tail, args, expected)
#define SETS(op, tail, args, expected)         \
    WIDE_AND_LATIN1(op, tail, args, expected); \
    AS(utf32, op##UTF32##tail, args, expected)
#define CHARS(op, tail, args, expected) CALL(op##Char##tail, args, expected)
#define BOTH_STARTS(forms, op, args, expected) \
    {                                          \
        const Position start = m.at(m.start);  \
        forms(op, , args, expected);           \
    }                                          \
    {                                          \
        const int start = m.start;             \
        forms(op, FromIndex, args, expected);  \
    }

// `C` is empty or NoCase and becomes part of each member name, so it must agree with the value
// that `m.noCase` has at that point.
#define CASE_FAMILIES(C)                                                                            \
    BOTH_STARTS(TEXTS, compare##C, (a.text, start, count), {m.compare(needle, count)});             \
    BOTH_STARTS(TEXTS, equals##C, (a.text, start, count), {m.compare(needle, count) == 0});         \
    BOTH_STARTS(TEXTS, startsWith##C, (a.text, start), {m.whichAt(m.from(), {needle}, true) == 0}); \
    TEXTS(endsWith##C, , (a.text), {m.fold(m.text).ends_with(m.fold(needle))});                     \
    BOTH_STARTS(CHARS, find##C, (c, start), m.find({{c}}, 1).withoutWhich());                       \
    BOTH_STARTS(TEXTS, find##C, (a.text, start), m.find({needle}, 1).withoutWhich());               \
    BOTH_STARTS(TEXTS, findAny##C, (a.list, start, &which_), m.find(list, 1));                      \
    BOTH_STARTS(SETS, findFirstOf##C, (a.set, start, &which_), m.find(set, 1));                     \
    BOTH_STARTS(CHARS, findLast##C, (c, start), m.find({{c}}, -1).withoutWhich());                  \
    BOTH_STARTS(TEXTS, findLast##C, (a.text, start), m.find({needle}, -1).withoutWhich());          \
    BOTH_STARTS(TEXTS, findLastAny##C, (a.list, start, &which_), m.find(list, -1));                 \
    BOTH_STARTS(SETS, findLastOf##C, (a.set, start, &which_), m.find(set, -1));                     \
    CHARS(nextToken##C, , (cursor_, c), m.token({{c}}).withoutWhich());                             \
    TEXTS(nextToken##C, , (cursor_, a.text), m.token({needle}).withoutWhich());                     \
    TEXTS(nextTokenAny##C, , (cursor_, a.list, &which_), m.token(list));                            \
    SETS(nextTokenOf##C, , (cursor_, a.set, &which_), m.token(set));                                \
    CHARS(count##C, , (c), m.count({{c}}));                                                         \
    TEXTS(count##C, , (a.text), m.count({needle}));                                                 \
    TEXTS(countAny##C, , (a.list), m.count(list));                                                  \
    SETS(countOf##C, , (a.set), m.count(set));                                                      \
    CALL(trim##C, (c), m.trim({c}, true, true));                                                    \
    CALL(trimLeft##C, (c), m.trim({c}, true, false));                                               \
    CALL(trimRight##C, (c), m.trim({c}, false, true));                                              \
    SETS(trim##C, , (a.set), m.trim(needle, true, true));                                           \
    SETS(trimLeft##C, , (a.set), m.trim(needle, true, false));                                      \
    SETS(trimRight##C, , (a.set), m.trim(needle, false, true));                                     \
    CHARS(replace##C, , (c, toChar), m.replace({{c}}, {toChar}));                                   \
    TEXTS(replace##C, , (a.text, a.to), m.replace({needle}, to));                                   \
    TEXTS(replaceAny##C, , (a.list, a.to), m.replace(list, to));                                    \
    SETS(replaceAnyOf##C, , (a.set, strings.to), m.replace(set, to));                               \
    SETS(replaceAnyOf##C, WithChar, (a.set, toChar), m.replace(set, {toChar}))

const std::vector kEncodings = {Id::kLatin1, Id::kUTF8, Id::kUTF16, Id::kUTF32, Id::kCodePage};

class StringModel : public testing::TestWithParam<int32_t> {
protected:
    void runRandomCase();

    std::set<std::string_view> called_;

private:
    int pick(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }

    Text randomText(const Text& alphabet, int minLength, int maxLength) {
        Text text(pick(minLength, maxLength), 0);
        std::ranges::generate(text, [&] { return alphabet[random_() % alphabet.size()]; });
        return text;
    }

    // UTF-8 steps in when the chosen encoding can't hold the text, so the argument has the
    // characters the model works with.
    String inRandomEncoding(const Text& text) {
        const int32_t encoding = kEncodings[random_() % kEncodings.size()];
        return makeString(text, isRepresentable(text, encoding) ? encoding : Id::kUTF8);
    }

    void verify(const char* name, int64_t number, const Outcome& expected) { finish(name, {number}, expected); }
    void verify(const char* name, Position position, const Outcome& expected) {
        finish(name, {.position = position}, expected);
    }
    void verify(const char* name, const P<IString>& string, const Outcome& expected) {
        // A null string counts as an empty Outcome, which is what Model::token() expects after the
        // last token.
        if (!string)
            return finish(name, {}, expected);
        const char* data = static_cast<const char*>(string->getData());
        // One unit behind the text, two bytes in UTF-16 for instance. It is read only if the
        // string calls itself terminated; then all of its bytes must be zero.
        const std::string_view behind(data + string->getByteLength(), getUnitSize(string->getEncodingId()));
        const bool isTerminated = string->isNullTerminated();
        EXPECT_TRUE(!isTerminated || behind.find_first_not_of('\0') == behind.npos) << name;
        const StringValue value{string->getEncodingId(),
                                {data, behind.data()},
                                string->getLength(),
                                isTerminated,
                                string == receiver_.get()};
        finish(name, {.string = value}, expected);
    }

    // Collects the side effects of the call and undoes them: `which_` returns to kUntouched and
    // `cursor_` to `start_`, so the next call starts from the same state.
    void finish(const char* name, Outcome actual, const Outcome& expected) {
        actual.which = std::exchange(which_, kUntouched);
        if (cursor_ != start_)
            actual.movedTo = std::exchange(cursor_, start_);
        EXPECT_EQ(actual, expected) << name;
        called_.insert(name);
    }

    // Default-seeded, so every run draws the same sequence and a failing case comes up again. An
    // added draw shifts all later cases.
    std::mt19937 random_;
    String receiver_;
    Position start_;
    Position cursor_;
    int which_ = kUntouched;
};

void StringModel::runRandomCase() {
    const int32_t encoding = GetParam();
    const Text& alphabet = kAlphabets[random_() % kAlphabets.size()];
    Model m{randomText(alphabet, 0, 7), encoding, 0};
    // Must come before `start` is drawn, whose range depends on the length that is left.
    std::erase_if(m.text, [&](char32_t c) { return !isRepresentable({c}, encoding); });
    m.start = pick(0, 2) ? pick(-1, m.length() + 1) : 0;
    const int count = pick(0, 1) ? pick(0, 4) : -1;
    // About one case in six searches for the lowercased rest of the text, which matches at from()
    // in the NoCase pass whatever its length.
    const Text needle = pick(0, 5) ? randomText(alphabet, 0, 3) : lower(m.text.substr(m.from()));
    const Texts list = {needle, randomText(alphabet, 1, 2)};
    const Text to = randomText(alphabet, 0, 2);
    const char32_t c = randomText(alphabet, 1, 1)[0];
    const char32_t toChar = randomText(alphabet, 1, 1)[0];
    Texts set;
    for (const char32_t member : needle)
        set.push_back({member});

    const Texts texts = {list[0], list[1], to};
    const bool hasLatin1Form = isRepresentable(list[0] + list[1] + to, Id::kLatin1);
    const Form<wchar_t> utf16(texts, wide);
    const Form<char> latin1(texts, [](const Text& text) { return encode(text, Id::kLatin1); });
    const Form<CodePoint> utf32(
        texts, [](const Text& text) { return std::basic_string<CodePoint>(text.begin(), text.end()); });
    const String held[] = {inRandomEncoding(list[0]), inRandomEncoding(list[1]), inRandomEncoding(to)};
    // Holds raw pointers, so `held` has to outlive it; the null pointer ends the list.
    const IString* const items[] = {held[0].get(), held[1].get(), nullptr};
    const struct {
        const IString* text;
        const IString* to;
        IString::StringList list;
    } strings{items[0], held[2].get(), {items}};

    // `receiver_` has to be this very object, as verify() compares with it to see whether an
    // operation returned its receiver.
    const String& s = receiver_ = makeString(m.text, encoding);
    cursor_ = start_ = m.at(m.start);
    SCOPED_TRACE(testing::PrintToString(std::tuple(m.text, m.start, count, texts, c, toChar)));

    const int behind = count < 0 ? m.length() : std::min(m.from() + count, m.length());
    const bool goesBackward = encoding != Id::kCodePage;
    // Runs over code points, so equal texts hash alike in every encoding. For "aA": 0x61, then
    // 0x18 ^ 0x41 ^ 0x308 = 0x351.
    uint32_t hash = 0;
    for (const char32_t each : m.text)
        hash = ((hash >> 2) ^ each ^ (hash << 3)) & 0x7FFFFFFF;

    CALL(getPositionAt, (m.start), {.position = start_});
    // Here a count of -1 is a real step back, so from 0 it leads to {-1, -1}.
    if (m.start >= 0)
        CALL(movePosition, (start_, count), {.position = m.at(m.start + count)});
    CALL(canIterateBackward, (), {goesBackward});
    CALL(getNextChar, (cursor_), m.movedTo(m.from() < m.length() ? m.start + 1 : m.start, m.charAt(m.start)));
    // At the start of the text even a code page string answers 0 and stays. From -1 or past the
    // length the step begins at the end.
    if (goesBackward || m.from() == 0)
        CALL(getPreviousChar, (cursor_), m.movedTo(m.from() > 0 ? m.from() - 1 : m.start, m.charAt(m.from() - 1)));
    CALL(getCharAt, (start_), m.charAt(m.start));
    CALL(getCharAtUnchecked, (start_), m.charAt(m.start));
    CALL(getCharAtIndex, (m.start), m.charAt(m.start));
    CALL(getCharAtIndexUnchecked, (m.start), m.charAt(m.start));
    CALL(hashCode, (), {hash});
    // `count` serves as the end index here, not as a length; an end before the start gives an
    // empty slice.
    CALL(substring, (start_, m.at(count)), m.slice(m.from(), count < 0 ? m.length() : std::min(count, m.length())));
    CALL(substringFromIndex, (m.start, count < 0 ? -1 : m.from() + count), m.slice(m.from(), behind));
    TEXTS(append, , (a.to), m.edited(m.text + to, to));
    TEXTS(prepend, , (a.to), m.edited(to + m.text, to));
    BOTH_STARTS(TEXTS, replaceRange, (start, count, a.to),
                m.edited(m.text.substr(0, m.from()) + to + m.text.substr(behind), to));
    CALL(toLowerCase, (), m.mapped(lower(m.text)));
    CALL(toUpperCase, (), m.mapped(upper(m.text)));
    CALL(isNull, (), {false});
    CALL(getEncodingId, (), {encoding});
    CALL(hasEncodingId, (Id::kUTF8), {encoding == Id::kUTF8});
    CALL(getEncoding, ()->getId(), {encoding});
    CALL(getLength, (), {m.length()});
    CALL(isEmpty, (), {m.text.empty()});
    CALL(isNullTerminated, (), {true});
    CALL(toNullTerminated, (), m.receiver());
    CALL(getData, () != nullptr, {true});
    CALL(getByteLength, (), {m.at(m.length()).byteOffset});

    // Without an exact form the argument would hold replacement characters and compare differently
    // from the needle.
    const bool hasCodePageForm = isRepresentable(needle, Id::kCodePage);
    const std::string codePage = encode(needle, Id::kCodePage);
    CALL(compareLocale, (strings.text), {m.collate(needle)});
    CALL(compareLocaleUTF16, (utf16.text), {m.collate(needle)});
    if (hasCodePageForm)
        CALL(compareLocaleCP, (codePage.c_str()), {m.collate(needle)});
    CASE_FAMILIES();

    m.noCase = true;
    CALL(compareLowerCaseLocale, (strings.text), {m.collate(needle)});
    CALL(compareLowerCaseLocaleUTF16, (utf16.text), {m.collate(needle)});
    if (hasCodePageForm)
        CALL(compareLowerCaseLocaleCP, (codePage.c_str()), {m.collate(needle)});
    CASE_FAMILIES(NoCase);
}

TEST_P(StringModel, AgreesOnEveryOperation) {
    for (int i = 0; i < 400 && !HasFailure(); ++i)
        runRandomCase();
    // Counts distinct names, so a call that depends on a condition need come up just once in the
    // 400 cases. The number has to follow when a new member name is called.
    EXPECT_EQ(called_.size(), 254u) << "the random cases missed an operation of IString";
}

// The four bytes of the id, in memory order, name the instance; googletest takes only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Encodings, StringModel, testing::ValuesIn(kEncodings), [](const auto& info) {
    return std::string(reinterpret_cast<const char*>(&info.param), sizeof info.param);
});

} // namespace
} // namespace tavo
