/*
 * Declares the contract for text that is read by code point whatever its encoding, together with
 * the small structs that hand its searches their needles. A search gives back a Position, which
 * pairs a character index with a byte offset; callers pass it on to cut, compare, tokenise or
 * search again without walking the text from its front. Editing operations leave the string as it
 * is and return a counterpart through P, so a Position taken from the old text should not be
 * carried over to the result. The end and a failed search share one sentinel value, so a result
 * has to be tested before it serves as a new start.
 */
#pragma once

#include <cstdint>

#include "core/object/IComparable.h"
#include "core/object/P.h"
#include "core/text/ICharEncoding.h"

namespace tavo {

// Characters to look for. A count (of units) of -1 means up to the first zero unit; the first use stores the count.
template <class T>
struct TCharSet {
    // Borrowed: the struct neither copies nor frees the array, so it has to outlive each call that
    // uses the set. The units are of type T, so in a UTF-16 set a character above U+FFFF takes two
    // of them.
    const T* chars;
    // Mutable because the searches take the set by const reference and still store the count. For
    // " \t" the first use turns -1 into 2. Set it back to -1 when chars is pointed at another
    // text, and give the count up front when threads share the set or when zero is itself a
    // member.
    mutable int32_t count = -1;
};

// Texts to look for. A count of -1 means up to the first null entry; the first use stores the count.
template <class T>
struct TStringList {
    // Borrowed like the characters of a set, and so are the texts the entries point to. A
    // StringList holds plain IString pointers, so something else has to keep those strings alive.
    const T* items;
    // Without a count the array needs a closing null entry. As with a set, the stored count goes
    // stale when items changes, and a list shared by threads should come with its count filled in.
    mutable int32_t count = -1;
};

// An immutable sequence of Unicode code points in one of five encodings, safe on any thread. Code passes it around
// as a String.
//
// The operations come in families whose members differ in a suffix:
//     UTF16, Latin1   the text is a zero-terminated C string, read as that; without a suffix it is an IString
//     Char            the text is one code point
//     NoCase          characters are compared by their simple lower-case mappings of Unicode 4.0
//     FromIndex       the start is a character index instead of a Position; -1 is the end
// `which` receives the index of the list entry or set member that matched, or -1. A start past the end is the end.
class IString : public virtual IComparable {
public:
    // A place in one particular string. Unlike an index, it is reached without decoding the text before it.
    struct Position {
        // Both fields describe the same place and have to change together. In "é€b" the b is at
        // {2, 5} in UTF-8, behind two and three bytes, but at {2, 4} in UTF-16.
        int32_t charIndex = 0;
        // Counts bytes in UTF-16 and UTF-32 too, not units. It fits just the encoding and the text
        // it was taken from.
        int32_t byteOffset = 0;

        // Looks at the index alone. A position with an index of 0 or more and a byte offset of -1
        // still answers true, while kEnd answers false although it is a valid start.
        bool isFound() const { return charIndex >= 0; }
        // Compares both fields, so kEnd equals kNotFound, and the same character index in two
        // encodings can give unequal positions.
        bool operator==(const Position&) const = default;
    };

    // Declared here because the default arguments below use them. The values follow behind the
    // class.
    static const Position kBegin;
    // A sentinel and not a real offset, so do no arithmetic on it. It is the default start of the
    // backward searches and the default end of a substring.
    static const Position kEnd;
    // Has the value of kEnd. A failed result passed on unchecked as a start therefore means the
    // end of the text, and a backward search would begin all over again. Ask isFound() first.
    static const Position kNotFound;

    using UTF16Set = TCharSet<wchar_t>;
    using Latin1Set = TCharSet<char>;
    using UTF32Set = TCharSet<CodePoint>;
    using UTF16List = TStringList<const wchar_t*>;
    using Latin1List = TStringList<const char*>;
    using StringList = TStringList<const IString*>;

    // -1 gives kEnd; an index past the end gives a byte offset of -1.
    virtual Position getPositionAt(int index) const = 0;
    // The position comes in by value, so the caller's own stays where it was and the moved one is
    // the result. Use this to step over a match, since the byte size of a character can vary.
    virtual Position movePosition(Position position, int count) const = 0;
    // Ask before walking backwards by hand. It is the counterpart of canDecodeBackward() in the
    // encoding.
    virtual bool canIterateBackward() const = 0;

    // These move the position over the character, and return 0 where there is none.
    // getPreviousChar throws CMethodNotImplementedError unless canIterateBackward().
    virtual CodePoint getNextChar(Position& position) const = 0;
    // From behind the last character of "ab", the calls give b, a and then 0. U+0000 is 0 as well,
    // so where a text may contain it, the return value alone does not tell the end.
    virtual CodePoint getPreviousChar(Position& position) const = 0;

    // 0 where there is no character.
    virtual CodePoint getCharAtIndexUnchecked(int index) const = 0;
    // Reads at the byte offset it is given, so the position must come from this very string.
    virtual CodePoint getCharAtUnchecked(Position position) const = 0;
    // An index has to be reached through the text before it. A loop over all indexes of a
    // 1000-character text can thus pass over 0 + 1 + ... + 999 = 499,500 characters, where
    // getNextChar passes over 1000.
    virtual CodePoint getCharAtIndex(int index) const = 0;
    // Unlike getNextChar, this takes a copy of the position and so does not advance the caller's.
    virtual CodePoint getCharAt(Position position) const = 0;

    // The same for equal texts in all encodings.
    virtual int32_t hashCode() const = 0;

    // This string from `start` against the text, by code point, over at most `count` characters (-1: all): -1, 0 or 1.
    virtual int compareUTF16(const wchar_t* text, Position start = kBegin, int count = -1) const = 0;
    // From index 1, "abc" against "bd" compares b with b and then c with d, which gives -1. With a
    // count of 1 it stops behind the b and gives 0.
    virtual int compareUTF16FromIndex(const wchar_t* text, int start = 0, int count = -1) const = 0;
    // Each byte of the text stands for the code point of the same value, so byte 0xE9 matches é in
    // a UTF-8 string, where that character takes two bytes.
    virtual int compareLatin1(const char* text, Position start = kBegin, int count = -1) const = 0;
    virtual int compareLatin1FromIndex(const char* text, int start = 0, int count = -1) const = 0;
    // The two strings may differ in encoding. Order by code point is not the order of UTF-16
    // units: U+FF5E comes before U+10000 here, although the latter begins with the smaller unit
    // 0xD800.
    virtual int compare(const IString* text, Position start = kBegin, int count = -1) const = 0;
    virtual int compareFromIndex(const IString* text, int start = 0, int count = -1) const = 0;

    // Simple mappings turn one character into one character, so "ß" does not equal "SS".
    // Lower-casing also affects the order: "A" comes after "_" here, as 0x61 is above 0x5F, while
    // compareUTF16 puts it before, as 0x41 is below.
    virtual int compareNoCaseUTF16(const wchar_t* text, Position start = kBegin, int count = -1) const = 0;
    virtual int compareNoCaseUTF16FromIndex(const wchar_t* text, int start = 0, int count = -1) const = 0;
    virtual int compareNoCaseLatin1(const char* text, Position start = kBegin, int count = -1) const = 0;
    virtual int compareNoCaseLatin1FromIndex(const char* text, int start = 0, int count = -1) const = 0;
    virtual int compareNoCase(const IString* text, Position start = kBegin, int count = -1) const = 0;
    virtual int compareNoCaseFromIndex(const IString* text, int start = 0, int count = -1) const = 0;

    // By the C run-time library's collation of the UTF-16 forms.
    virtual int compareLocaleUTF16(const wchar_t* text) const = 0;
    // Collation depends on the locale in force, so an order worked out under one locale may not
    // hold under another. Sorted data that is kept or exchanged needs compare() instead.
    virtual int compareLocaleCP(const char* text) const = 0;
    virtual int compareLocale(const IString* text) const = 0;
    // Like the other locale comparisons this takes no start or count. To compare a part, cut it
    // out with substring() first.
    virtual int compareLowerCaseLocaleUTF16(const wchar_t* text) const = 0;
    virtual int compareLowerCaseLocaleCP(const char* text) const = 0;
    virtual int compareLowerCaseLocale(const IString* text) const = 0;

    // Without a count, the rest of the string has to be the whole text. "key=value" does not equal
    // "key", but it does with a count of 3.
    virtual bool equalsUTF16(const wchar_t* text, Position start = kBegin, int count = -1) const = 0;
    virtual bool equalsUTF16FromIndex(const wchar_t* text, int start = 0, int count = -1) const = 0;
    virtual bool equalsLatin1(const char* text, Position start = kBegin, int count = -1) const = 0;
    virtual bool equalsLatin1FromIndex(const char* text, int start = 0, int count = -1) const = 0;
    // Goes by code points, so equal texts in different encodings are equal, in step with
    // hashCode(). A null string equals an empty one; isNull() tells them apart.
    virtual bool equals(const IString* text, Position start = kBegin, int count = -1) const = 0;
    virtual bool equalsFromIndex(const IString* text, int start = 0, int count = -1) const = 0;

    // Do not pair this with hashCode(), which promises equal values just for texts that are equal
    // with their case. "Key" and "key" are equal here and may well hash differently.
    virtual bool equalsNoCaseUTF16(const wchar_t* text, Position start = kBegin, int count = -1) const = 0;
    virtual bool equalsNoCaseUTF16FromIndex(const wchar_t* text, int start = 0, int count = -1) const = 0;
    virtual bool equalsNoCaseLatin1(const char* text, Position start = kBegin, int count = -1) const = 0;
    virtual bool equalsNoCaseLatin1FromIndex(const char* text, int start = 0, int count = -1) const = 0;
    virtual bool equalsNoCase(const IString* text, Position start = kBegin, int count = -1) const = 0;
    virtual bool equalsNoCaseFromIndex(const IString* text, int start = 0, int count = -1) const = 0;

    // Tests this one place and does not search on, which suits a parser asking what comes next. In
    // "a=b", "=" matches at index 1 but not at the default start.
    virtual bool startsWithUTF16(const wchar_t* text, Position start = kBegin) const = 0;
    virtual bool startsWithUTF16FromIndex(const wchar_t* text, int start = 0) const = 0;
    virtual bool startsWithLatin1(const char* text, Position start = kBegin) const = 0;
    virtual bool startsWithLatin1FromIndex(const char* text, int start = 0) const = 0;
    virtual bool startsWith(const IString* text, Position start = kBegin) const = 0;
    virtual bool startsWithFromIndex(const IString* text, int start = 0) const = 0;

    // A match has as many characters as the text but not always as many bytes. The Kelvin sign
    // U+212A matches k and takes three bytes in UTF-8 instead of one, so step over the match by
    // characters.
    virtual bool startsWithNoCaseUTF16(const wchar_t* text, Position start = kBegin) const = 0;
    virtual bool startsWithNoCaseUTF16FromIndex(const wchar_t* text, int start = 0) const = 0;
    virtual bool startsWithNoCaseLatin1(const char* text, Position start = kBegin) const = 0;
    virtual bool startsWithNoCaseLatin1FromIndex(const char* text, int start = 0) const = 0;
    virtual bool startsWithNoCase(const IString* text, Position start = kBegin) const = 0;
    virtual bool startsWithNoCaseFromIndex(const IString* text, int start = 0) const = 0;

    // The text can match at one place only, its own length before the end. ".txt" has 4 characters
    // and "report.txt" has 10, so it has to begin at index 6. A text longer than the string cannot
    // match.
    virtual bool endsWithUTF16(const wchar_t* text) const = 0;
    virtual bool endsWithLatin1(const char* text) const = 0;
    virtual bool endsWith(const IString* text) const = 0;
    // Here too the lengths must be compared in characters, because two texts that differ just in
    // case can differ in bytes.
    virtual bool endsWithNoCaseUTF16(const wchar_t* text) const = 0;
    virtual bool endsWithNoCaseLatin1(const char* text) const = 0;
    virtual bool endsWithNoCase(const IString* text) const = 0;

    // The first match that begins at or after `start`, or kNotFound. Of a list, the earlier entry wins a tie.
    virtual Position findChar(CodePoint needle, Position start = kBegin) const = 0;
    // The index is for the start only. The result is a Position, so a loop can go on with the form
    // that takes one and need not look up an index again.
    virtual Position findCharFromIndex(CodePoint needle, int start = 0) const = 0;
    // In "banana", "an" is found at index 1, and a search from that position finds it there again.
    // To go on, move by at least one character: from index 2 the next match is at 3.
    virtual Position findUTF16(const wchar_t* needle, Position start = kBegin) const = 0;
    virtual Position findUTF16FromIndex(const wchar_t* needle, int start = 0) const = 0;
    virtual Position findLatin1(const char* needle, Position start = kBegin) const = 0;
    virtual Position findLatin1FromIndex(const char* needle, int start = 0) const = 0;
    // The result is a place in this string, not in the needle, whose encoding may be another.
    virtual Position find(const IString* needle, Position start = kBegin) const = 0;
    virtual Position findFromIndex(const IString* needle, int start = 0) const = 0;

    // The case of the needle does not matter either: both k and K find k, K and the Kelvin sign.
    virtual Position findNoCaseChar(CodePoint needle, Position start = kBegin) const = 0;
    virtual Position findNoCaseCharFromIndex(CodePoint needle, int start = 0) const = 0;
    virtual Position findNoCaseUTF16(const wchar_t* needle, Position start = kBegin) const = 0;
    virtual Position findNoCaseUTF16FromIndex(const wchar_t* needle, int start = 0) const = 0;
    virtual Position findNoCaseLatin1(const char* needle, Position start = kBegin) const = 0;
    virtual Position findNoCaseLatin1FromIndex(const char* needle, int start = 0) const = 0;
    virtual Position findNoCase(const IString* needle, Position start = kBegin) const = 0;
    virtual Position findNoCaseFromIndex(const IString* needle, int start = 0) const = 0;

    // The place decides first and the order of the list second. In "abc", the list "c", "b" gives
    // index 1 with `which` 1. In "xabc", "ab" and "abc" both begin at 1, so the entry listed first
    // wins; list the longer one first if it should be preferred.
    virtual Position findAnyUTF16(const UTF16List& texts, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findAnyUTF16FromIndex(const UTF16List& texts, int start = 0, int* which = nullptr) const = 0;
    virtual Position findAnyLatin1(const Latin1List& texts, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findAnyLatin1FromIndex(const Latin1List& texts, int start = 0, int* which = nullptr) const = 0;
    virtual Position findAny(const StringList& texts, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findAnyFromIndex(const StringList& texts, int start = 0, int* which = nullptr) const = 0;

    // Each member is a needle of its own, and the set is not a text to be found as a whole. With
    // the set ",;", the text "a;b,c" gives index 1 and `which` 1, the semicolon.
    virtual Position findFirstOfUTF16(const UTF16Set& set, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findFirstOfUTF16FromIndex(const UTF16Set& set, int start = 0, int* which = nullptr) const = 0;
    virtual Position findFirstOfLatin1(const Latin1Set& set, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findFirstOfLatin1FromIndex(const Latin1Set& set, int start = 0, int* which = nullptr) const = 0;
    // One unit is one character here, whatever its code point, so the count is also the number of
    // members.
    virtual Position findFirstOfUTF32(const UTF32Set& set, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findFirstOfUTF32FromIndex(const UTF32Set& set, int start = 0, int* which = nullptr) const = 0;

    virtual Position findAnyNoCaseUTF16(const UTF16List& texts, Position start = kBegin,
                                        int* which = nullptr) const = 0;
    virtual Position findAnyNoCaseUTF16FromIndex(const UTF16List& texts, int start = 0, int* which = nullptr) const = 0;
    virtual Position findAnyNoCaseLatin1(const Latin1List& texts, Position start = kBegin,
                                         int* which = nullptr) const = 0;
    virtual Position findAnyNoCaseLatin1FromIndex(const Latin1List& texts, int start = 0,
                                                  int* which = nullptr) const = 0;
    virtual Position findAnyNoCase(const StringList& texts, Position start = kBegin, int* which = nullptr) const = 0;
    virtual Position findAnyNoCaseFromIndex(const StringList& texts, int start = 0, int* which = nullptr) const = 0;

    // The returned position leads to the character as the text has it, which may differ in case
    // from the set member that `which` names.
    virtual Position findFirstOfNoCaseUTF16(const UTF16Set& set, Position start = kBegin,
                                            int* which = nullptr) const = 0;
    virtual Position findFirstOfNoCaseUTF16FromIndex(const UTF16Set& set, int start = 0,
                                                     int* which = nullptr) const = 0;
    virtual Position findFirstOfNoCaseLatin1(const Latin1Set& set, Position start = kBegin,
                                             int* which = nullptr) const = 0;
    virtual Position findFirstOfNoCaseLatin1FromIndex(const Latin1Set& set, int start = 0,
                                                      int* which = nullptr) const = 0;
    virtual Position findFirstOfNoCaseUTF32(const UTF32Set& set, Position start = kBegin,
                                            int* which = nullptr) const = 0;
    virtual Position findFirstOfNoCaseUTF32FromIndex(const UTF32Set& set, int start = 0,
                                                     int* which = nullptr) const = 0;

    // The last match that begins at or before `start`, or kNotFound.
    virtual Position findLastUTF16(const wchar_t* needle, Position start = kEnd) const = 0;
    // The start limits where a match begins, not where it ends. In "banana", "an" is found at 3
    // from the end and from index 3, and at 1 from index 2. A loop steps to one before each match
    // and has to stop after a match at index 0, as the next start would be -1, the end.
    virtual Position findLastUTF16FromIndex(const wchar_t* needle, int start = -1) const = 0;
    virtual Position findLastLatin1(const char* needle, Position start = kEnd) const = 0;
    virtual Position findLastLatin1FromIndex(const char* needle, int start = -1) const = 0;
    virtual Position findLast(const IString* needle, Position start = kEnd) const = 0;
    virtual Position findLastFromIndex(const IString* needle, int start = -1) const = 0;
    virtual Position findLastChar(CodePoint needle, Position start = kEnd) const = 0;
    virtual Position findLastCharFromIndex(CodePoint needle, int start = -1) const = 0;

    virtual Position findLastNoCaseUTF16(const wchar_t* needle, Position start = kEnd) const = 0;
    virtual Position findLastNoCaseUTF16FromIndex(const wchar_t* needle, int start = -1) const = 0;
    virtual Position findLastNoCaseLatin1(const char* needle, Position start = kEnd) const = 0;
    virtual Position findLastNoCaseLatin1FromIndex(const char* needle, int start = -1) const = 0;
    virtual Position findLastNoCase(const IString* needle, Position start = kEnd) const = 0;
    virtual Position findLastNoCaseFromIndex(const IString* needle, int start = -1) const = 0;
    virtual Position findLastNoCaseChar(CodePoint needle, Position start = kEnd) const = 0;
    virtual Position findLastNoCaseCharFromIndex(CodePoint needle, int start = -1) const = 0;

    // The later beginning wins, not the longer text. In "abc", the list "bc", "c" gives index 2
    // with `which` 1.
    virtual Position findLastAnyUTF16(const UTF16List& texts, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastAnyUTF16FromIndex(const UTF16List& texts, int start = -1, int* which = nullptr) const = 0;
    virtual Position findLastAnyLatin1(const Latin1List& texts, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastAnyLatin1FromIndex(const Latin1List& texts, int start = -1,
                                                int* which = nullptr) const = 0;
    virtual Position findLastAny(const StringList& texts, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastAnyFromIndex(const StringList& texts, int start = -1, int* which = nullptr) const = 0;

    // With a set of slash and backslash, "a/b\c" gives index 3 and `which` 1, so the last
    // separator is found whichever kind it is.
    virtual Position findLastOfUTF16(const UTF16Set& set, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastOfUTF16FromIndex(const UTF16Set& set, int start = -1, int* which = nullptr) const = 0;
    virtual Position findLastOfLatin1(const Latin1Set& set, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastOfLatin1FromIndex(const Latin1Set& set, int start = -1, int* which = nullptr) const = 0;
    virtual Position findLastOfUTF32(const UTF32Set& set, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastOfUTF32FromIndex(const UTF32Set& set, int start = -1, int* which = nullptr) const = 0;

    virtual Position findLastAnyNoCaseUTF16(const UTF16List& texts, Position start = kEnd,
                                            int* which = nullptr) const = 0;
    virtual Position findLastAnyNoCaseUTF16FromIndex(const UTF16List& texts, int start = -1,
                                                     int* which = nullptr) const = 0;
    virtual Position findLastAnyNoCaseLatin1(const Latin1List& texts, Position start = kEnd,
                                             int* which = nullptr) const = 0;
    virtual Position findLastAnyNoCaseLatin1FromIndex(const Latin1List& texts, int start = -1,
                                                      int* which = nullptr) const = 0;
    virtual Position findLastAnyNoCase(const StringList& texts, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastAnyNoCaseFromIndex(const StringList& texts, int start = -1,
                                                int* which = nullptr) const = 0;

    // The set may be one that a forward search has used already; its stored count serves both
    // directions.
    virtual Position findLastOfNoCaseUTF16(const UTF16Set& set, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastOfNoCaseUTF16FromIndex(const UTF16Set& set, int start = -1,
                                                    int* which = nullptr) const = 0;
    virtual Position findLastOfNoCaseLatin1(const Latin1Set& set, Position start = kEnd,
                                            int* which = nullptr) const = 0;
    virtual Position findLastOfNoCaseLatin1FromIndex(const Latin1Set& set, int start = -1,
                                                     int* which = nullptr) const = 0;
    virtual Position findLastOfNoCaseUTF32(const UTF32Set& set, Position start = kEnd, int* which = nullptr) const = 0;
    virtual Position findLastOfNoCaseUTF32FromIndex(const UTF32Set& set, int start = -1,
                                                    int* which = nullptr) const = 0;

    // Up to, not including, `to`. The result shares this string's buffer.
    virtual P<IString> substring(Position from, Position to = kEnd) const = 0;
    // The second argument is an end and not a count: 1 and 3 cut "el" out of "hello". A small
    // slice keeps the whole shared buffer in use, and it need not end in a terminator, so call
    // toNullTerminated() before treating its data as a C string.
    virtual P<IString> substringFromIndex(int from, int to = -1) const = 0;

    // New text has the encoding of this string, or UTF-8 when that cannot hold it. Latin-1 writes "?" instead.
    virtual P<IString> appendUTF16(const wchar_t* text) const = 0;
    // The string itself does not change, so a dropped result loses the addition.
    virtual P<IString> appendLatin1(const char* text) const = 0;
    // This string decides the encoding, not the argument. A Latin-1 string with "€" appended ends
    // in "?", whereas prepending the Latin-1 text to the UTF-8 string keeps the sign.
    virtual P<IString> append(const IString* text) const = 0;
    virtual P<IString> prependUTF16(const wchar_t* text) const = 0;
    virtual P<IString> prependLatin1(const char* text) const = 0;
    // The result may have another encoding than this string, so ask it for its id again before
    // reading its bytes.
    virtual P<IString> prepend(const IString* text) const = 0;

    // A count of -1 replaces up to the end.
    virtual P<IString> replaceRangeUTF16(Position start, int count, const wchar_t* text) const = 0;
    // The count is of characters. Putting "ipp" in place of 3 characters at index 1 turns "hello"
    // into "hippo", and a count of 0 inserts without removing anything.
    virtual P<IString> replaceRangeUTF16FromIndex(int start, int count, const wchar_t* text) const = 0;
    virtual P<IString> replaceRangeLatin1(Position start, int count, const char* text) const = 0;
    virtual P<IString> replaceRangeLatin1FromIndex(int start, int count, const char* text) const = 0;
    virtual P<IString> replaceRange(Position start, int count, const IString* text) const = 0;
    virtual P<IString> replaceRangeFromIndex(int start, int count, const IString* text) const = 0;

    // The text from `position` up to the next separator, behind which the position moves. After the last token the
    // position is kEnd, and the next call returns no string.
    virtual P<IString> nextTokenUTF16(Position& position, const wchar_t* separator) const = 0;
    // Begin with kBegin. "a,,b" with "," gives "a" and moves to index 2, then an empty token and
    // index 3, then "b" and kEnd.
    virtual P<IString> nextTokenLatin1(Position& position, const char* separator) const = 0;
    // End the loop on the missing string and not on isEmpty(), since two separators side by side
    // give a token that is empty but present.
    virtual P<IString> nextToken(Position& position, const IString* separator) const = 0;
    virtual P<IString> nextTokenChar(Position& position, CodePoint separator) const = 0;

    // Case is ignored in finding the separator; the token keeps its own.
    virtual P<IString> nextTokenNoCaseUTF16(Position& position, const wchar_t* separator) const = 0;
    virtual P<IString> nextTokenNoCaseLatin1(Position& position, const char* separator) const = 0;
    virtual P<IString> nextTokenNoCase(Position& position, const IString* separator) const = 0;
    virtual P<IString> nextTokenNoCaseChar(Position& position, CodePoint separator) const = 0;

    // `which` tells the separator behind the token, and -1 that the text ended instead. Where one
    // separator begins another, list the longer first: with CR ahead of CR LF, the LF would be
    // left at the front of the next token.
    virtual P<IString> nextTokenAnyUTF16(Position& position, const UTF16List& texts, int* which = nullptr) const = 0;
    virtual P<IString> nextTokenAnyLatin1(Position& position, const Latin1List& texts, int* which = nullptr) const = 0;
    virtual P<IString> nextTokenAny(Position& position, const StringList& texts, int* which = nullptr) const = 0;
    // Each member separates by itself, and runs are not merged: "a, b" with a set of comma and
    // space gives "a", an empty token and "b".
    virtual P<IString> nextTokenOfUTF16(Position& position, const UTF16Set& set, int* which = nullptr) const = 0;
    virtual P<IString> nextTokenOfLatin1(Position& position, const Latin1Set& set, int* which = nullptr) const = 0;
    virtual P<IString> nextTokenOfUTF32(Position& position, const UTF32Set& set, int* which = nullptr) const = 0;

    virtual P<IString> nextTokenAnyNoCaseUTF16(Position& position, const UTF16List& texts,
                                               int* which = nullptr) const = 0;
    virtual P<IString> nextTokenAnyNoCaseLatin1(Position& position, const Latin1List& texts,
                                                int* which = nullptr) const = 0;
    virtual P<IString> nextTokenAnyNoCase(Position& position, const StringList& texts, int* which = nullptr) const = 0;
    virtual P<IString> nextTokenOfNoCaseUTF16(Position& position, const UTF16Set& set, int* which = nullptr) const = 0;
    virtual P<IString> nextTokenOfNoCaseLatin1(Position& position, const Latin1Set& set,
                                               int* which = nullptr) const = 0;
    virtual P<IString> nextTokenOfNoCaseUTF32(Position& position, const UTF32Set& set, int* which = nullptr) const = 0;

    // Matches do not overlap, and an empty text has none.
    virtual int countUTF16(const wchar_t* needle) const = 0;
    // "aaaa" holds "aa" twice, at 0 and 2, and not three times.
    virtual int countLatin1(const char* needle) const = 0;
    virtual int count(const IString* needle) const = 0;
    virtual int countChar(CodePoint needle) const = 0;
    virtual int countNoCaseUTF16(const wchar_t* needle) const = 0;
    virtual int countNoCaseLatin1(const char* needle) const = 0;
    virtual int countNoCase(const IString* needle) const = 0;
    virtual int countNoCaseChar(CodePoint needle) const = 0;

    // One total for the whole list. When entries begin alike, their order can matter: by the tie
    // rule of the searches, "aa" counts 2 for the list "a", "aa" and 1 for "aa", "a".
    virtual int countAnyUTF16(const UTF16List& texts) const = 0;
    virtual int countAnyLatin1(const Latin1List& texts) const = 0;
    virtual int countAny(const StringList& texts) const = 0;
    virtual int countOfUTF16(const UTF16Set& set) const = 0;
    virtual int countOfLatin1(const Latin1Set& set) const = 0;
    virtual int countOfUTF32(const UTF32Set& set) const = 0;

    virtual int countAnyNoCaseUTF16(const UTF16List& texts) const = 0;
    virtual int countAnyNoCaseLatin1(const Latin1List& texts) const = 0;
    virtual int countAnyNoCase(const StringList& texts) const = 0;
    virtual int countOfNoCaseUTF16(const UTF16Set& set) const = 0;
    virtual int countOfNoCaseLatin1(const Latin1Set& set) const = 0;
    virtual int countOfNoCaseUTF32(const UTF32Set& set) const = 0;

    // Takes one particular character and has no notion of white space. Use a set where several
    // kinds may stand at the ends.
    virtual P<IString> trim(CodePoint codePoint) const = 0;
    virtual P<IString> trimNoCase(CodePoint codePoint) const = 0;
    virtual P<IString> trimLeft(CodePoint codePoint) const = 0;
    virtual P<IString> trimLeftNoCase(CodePoint codePoint) const = 0;
    virtual P<IString> trimRight(CodePoint codePoint) const = 0;
    virtual P<IString> trimRightNoCase(CodePoint codePoint) const = 0;

    // Copes with mixed runs, which trimming one character after the other does not. Space, tab,
    // space, x loses its first space to one call and the tab to the next, and still begins with a
    // space.
    virtual P<IString> trimUTF16(const UTF16Set& set) const = 0;
    virtual P<IString> trimLatin1(const Latin1Set& set) const = 0;
    virtual P<IString> trimUTF32(const UTF32Set& set) const = 0;
    virtual P<IString> trimNoCaseUTF16(const UTF16Set& set) const = 0;
    virtual P<IString> trimNoCaseLatin1(const Latin1Set& set) const = 0;
    virtual P<IString> trimNoCaseUTF32(const UTF32Set& set) const = 0;
    virtual P<IString> trimLeftUTF16(const UTF16Set& set) const = 0;
    virtual P<IString> trimLeftLatin1(const Latin1Set& set) const = 0;
    virtual P<IString> trimLeftUTF32(const UTF32Set& set) const = 0;
    virtual P<IString> trimLeftNoCaseUTF16(const UTF16Set& set) const = 0;
    virtual P<IString> trimLeftNoCaseLatin1(const Latin1Set& set) const = 0;
    virtual P<IString> trimLeftNoCaseUTF32(const UTF32Set& set) const = 0;
    virtual P<IString> trimRightUTF16(const UTF16Set& set) const = 0;
    virtual P<IString> trimRightLatin1(const Latin1Set& set) const = 0;
    virtual P<IString> trimRightUTF32(const UTF32Set& set) const = 0;
    virtual P<IString> trimRightNoCaseUTF16(const UTF16Set& set) const = 0;
    virtual P<IString> trimRightNoCaseLatin1(const Latin1Set& set) const = 0;
    virtual P<IString> trimRightNoCaseUTF32(const UTF32Set& set) const = 0;

    // Every match is replaced. Without one, the result is this string itself.
    virtual P<IString> replaceUTF16(const wchar_t* from, const wchar_t* to) const = 0;
    // A result that is this very object tells that nothing matched, without a comparison of the
    // texts.
    virtual P<IString> replaceLatin1(const char* from, const char* to) const = 0;
    virtual P<IString> replace(const IString* from, const IString* to) const = 0;
    // The new character may differ in size, so old byte offsets no longer fit. Replacing "-" with
    // "–" in a UTF-8 "a-b" moves the b from byte 2 to byte 4.
    virtual P<IString> replaceChar(CodePoint from, CodePoint to) const = 0;
    // The new text goes in as given and does not take over the case of the match: "Cat cat"
    // becomes "dog dog".
    virtual P<IString> replaceNoCaseUTF16(const wchar_t* from, const wchar_t* to) const = 0;
    virtual P<IString> replaceNoCaseLatin1(const char* from, const char* to) const = 0;
    virtual P<IString> replaceNoCase(const IString* from, const IString* to) const = 0;
    virtual P<IString> replaceNoCaseChar(CodePoint from, CodePoint to) const = 0;

    // One replacement serves all entries. Where each needs its own, loop over findAny and look at
    // `which`.
    virtual P<IString> replaceAnyUTF16(const UTF16List& texts, const wchar_t* to) const = 0;
    virtual P<IString> replaceAnyLatin1(const Latin1List& texts, const char* to) const = 0;
    virtual P<IString> replaceAny(const StringList& texts, const IString* to) const = 0;
    // Each matching character gives way to the whole of `to`, so the length can change. An empty
    // `to` deletes the characters.
    virtual P<IString> replaceAnyOfUTF16(const UTF16Set& set, const IString* to) const = 0;
    virtual P<IString> replaceAnyOfLatin1(const Latin1Set& set, const IString* to) const = 0;
    virtual P<IString> replaceAnyOfUTF32(const UTF32Set& set, const IString* to) const = 0;
    // One character replaces one, so character indexes stay valid for the result, though byte
    // offsets may not.
    virtual P<IString> replaceAnyOfUTF16WithChar(const UTF16Set& set, CodePoint to) const = 0;
    virtual P<IString> replaceAnyOfLatin1WithChar(const Latin1Set& set, CodePoint to) const = 0;
    virtual P<IString> replaceAnyOfUTF32WithChar(const UTF32Set& set, CodePoint to) const = 0;

    virtual P<IString> replaceAnyNoCaseUTF16(const UTF16List& texts, const wchar_t* to) const = 0;
    virtual P<IString> replaceAnyNoCaseLatin1(const Latin1List& texts, const char* to) const = 0;
    virtual P<IString> replaceAnyNoCase(const StringList& texts, const IString* to) const = 0;
    virtual P<IString> replaceAnyOfNoCaseUTF16(const UTF16Set& set, const IString* to) const = 0;
    virtual P<IString> replaceAnyOfNoCaseLatin1(const Latin1Set& set, const IString* to) const = 0;
    virtual P<IString> replaceAnyOfNoCaseUTF32(const UTF32Set& set, const IString* to) const = 0;
    virtual P<IString> replaceAnyOfNoCaseUTF16WithChar(const UTF16Set& set, CodePoint to) const = 0;
    virtual P<IString> replaceAnyOfNoCaseLatin1WithChar(const Latin1Set& set, CodePoint to) const = 0;
    virtual P<IString> replaceAnyOfNoCaseUTF32WithChar(const UTF32Set& set, CodePoint to) const = 0;

    // When no character changes, the result is this string itself.
    virtual P<IString> toLowerCase() const = 0;
    // The NoCase families go by lower case, so a key that is to agree with them should not be
    // built from upper case.
    virtual P<IString> toUpperCase() const = 0;

    // A null string is an empty one in every other respect. Each module has its own, so ask instead of comparing.
    virtual bool isNull() const = 0;

    // One of the ids in ICharEncoding. It tells how to read getData().
    virtual int32_t getEncodingId() const = 0;
    virtual bool hasEncodingId(int32_t id) const = 0;
    // Its operations can work on getData() and getByteLength(), and their offsets are the byte
    // offsets of a Position.
    virtual P<ICharEncoding> getEncoding() const = 0;

    // In characters.
    virtual int getLength() const = 0;
    // Also true for a null string.
    virtual bool isEmpty() const = 0;

    // The encoded bytes. Their length leaves out the terminator, which a slice does not have.
    virtual bool isNullTerminated() const = 0;
    // Keep the returned string for as long as its data pointer is in use; the pointer alone does
    // not hold the buffer.
    virtual P<IString> toNullTerminated() const = 0;
    // Untyped because the unit depends on the encoding. Check the id before casting, for example
    // to wchar_t for UTF-16.
    virtual const void* getData() const = 0;
    // Neither characters nor units: "é€" has a length of 2 but takes 5 bytes in UTF-8 and 4 in
    // UTF-16. Use this, not getLength(), to bound access to the data.
    virtual int getByteLength() const = 0;
};

// Inline, so that each source file including this header may contain the definition.
inline constexpr IString::Position IString::kBegin{0, 0};
inline constexpr IString::Position IString::kEnd{-1, -1};
// Keep this negative, because isFound() relies on the index being below zero.
inline constexpr IString::Position IString::kNotFound{-1, -1};

} // namespace tavo
