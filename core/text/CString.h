/*
 * Declares the string object behind IString: a view of encoded bytes, the encoding that reads them
 * and, in some cases, the buffer that holds them. The public calls form families that differ in
 * the form of the text they are given and in whether a place is a Position or a character index.
 * The private helpers take matchers and views instead, so that one helper can serve several forms.
 * A string's text stays as it was built: cutting gives slices that share the bytes and hold their
 * owner, and editing gives a new string, or the same object when nothing changed.
 */
#pragma once

#include "core/object/CObject.h"
#include "core/text/String.h"
#include "core/text/TextEditing.h"

namespace tavo {

// Decides who frees the bytes and how long the caller's must last. After Copy the caller's bytes
// may go at once. After Adopt the caller must not free them. With Reference the string holds no
// buffer, so its destructor frees no text.
enum class StorageMode {
    Copy,      // into a terminated buffer of the string's own
    Adopt,     // the buffer is from std::malloc, and is freed with the string
    Reference, // the buffer must outlive the string and everything cut from it
};

// The one implementation of IString, for all encodings. Most code wants String, or a class of StringClasses.h.
//
// A negative length other than kWholeText throws CInvalidArgError, and a result of more than INT32_MAX bytes
// COutOfmemoryException.
class CString : public CObject, public virtual IString {
public:
    // Either length may be kWholeText. `nullTerminated` says whether a terminator follows the data.
    CString(const void* data, int byteLength, int charCount, bool nullTerminated, ICharEncoding* encoding,
            StorageMode mode);
    // Leaves out the characters that the target cannot hold.
    CString(const IString* source, ICharEncoding* target);
    // The copy has a reference count of its own, starting at 1, and shares the encoding object but
    // not the bytes.
    CString(const CString& other);
    // Without a buffer, refers to the view's bytes and is not terminated.
    explicit CString(OwnedText text);
    // Slices point straight into the bytes of their owner, so giving an existing string other
    // bytes would leave them dangling.
    CString& operator=(const CString&) = delete;

    // A string is compared by its whole text with whatever cast() finds as an IString, which may
    // be a part of an aggregate. Other objects are ordered by their types, and that order may
    // differ from one run of the program to the next.
    int compareTo(const IBase* other) const override;

    // Turns a character index into a Position. A caller that uses the same place several times can
    // keep the Position and save the conversion.
    Position getPositionAt(int index) const override;
    // Takes the position by value and returns the moved one, unlike getNextChar(), which changes
    // the caller's.
    Position movePosition(Position position, int count) const override;
    // Ask this before a backward loop: where it is false, getPreviousChar() throws
    // CMethodNotImplementedError anywhere but at the start of the text.
    bool canIterateBackward() const override;

    // Gives the character at `position` and moves past it. At the end it gives 0 and leaves
    // `position` alone, so a caller can tell the end from a zero character inside the text by
    // whether the position moved. On "ab" three calls from the start give 'a', 'b' and 0.
    CodePoint getNextChar(Position& position) const override;
    // Steps back first and then reads, so `position` ends up in front of the character returned.
    // From the end of "ab", three calls give 'b', 'a' and 0. At the start it returns 0 without
    // moving.
    CodePoint getPreviousChar(Position& position) const override;

    // In this class the unchecked forms call the checked ones, so they give the same results and
    // save no time.
    CodePoint getCharAtIndexUnchecked(int index) const override;
    CodePoint getCharAtUnchecked(Position position) const override;
    // Looks up the position again at each call. To walk through a text, getNextChar() avoids that
    // repeated work.
    CodePoint getCharAtIndex(int index) const override;
    // `position` is a copy here, so reading through getNextChar() does not move the caller's. A
    // position at the end gives 0.
    CodePoint getCharAt(Position position) const override;

    // Worked out from the characters at each call and not stored. Because it does not use the raw
    // bytes, strings that decode to the same characters hash alike whatever their encodings. The
    // mask keeps the result from being negative. For "ab" the hash is 97 after 'a', and then (24 ^
    // 98 ^ 776) = 882 after 'b'.
    int32_t hashCode() const override;

    // The sign of the result gives the order. compareTo() passes kBegin and kWholeText to
    // compare() to cover the whole text. The FromIndex forms differ in taking the start as a
    // character index.
    int compareUTF16(const wchar_t* text, Position start, int count) const override;
    int compareUTF16FromIndex(const wchar_t* text, int start, int count) const override;
    int compareLatin1(const char* text, Position start, int count) const override;
    int compareLatin1FromIndex(const char* text, int start, int count) const override;
    int compare(const IString* text, Position start, int count) const override;
    int compareFromIndex(const IString* text, int start, int count) const override;

    int compareNoCaseUTF16(const wchar_t* text, Position start, int count) const override;
    int compareNoCaseUTF16FromIndex(const wchar_t* text, int start, int count) const override;
    int compareNoCaseLatin1(const char* text, Position start, int count) const override;
    int compareNoCaseLatin1FromIndex(const char* text, int start, int count) const override;
    int compareNoCase(const IString* text, Position start, int count) const override;
    int compareNoCaseFromIndex(const IString* text, int start, int count) const override;

    // Locale order is asked for whole texts, so these take neither a start nor a count. Narrow
    // text is code-page text here, not Latin-1 as in the families above.
    int compareLocaleUTF16(const wchar_t* text) const override;
    int compareLocaleCP(const char* text) const override;
    int compareLocale(const IString* text) const override;
    int compareLowerCaseLocaleUTF16(const wchar_t* text) const override;
    int compareLowerCaseLocaleCP(const char* text) const override;
    int compareLowerCaseLocale(const IString* text) const override;

    // Takes the same arguments as the compare family, for callers that need no order.
    bool equalsUTF16(const wchar_t* text, Position start, int count) const override;
    bool equalsUTF16FromIndex(const wchar_t* text, int start, int count) const override;
    bool equalsLatin1(const char* text, Position start, int count) const override;
    bool equalsLatin1FromIndex(const char* text, int start, int count) const override;
    bool equals(const IString* text, Position start, int count) const override;
    bool equalsFromIndex(const IString* text, int start, int count) const override;

    bool equalsNoCaseUTF16(const wchar_t* text, Position start, int count) const override;
    bool equalsNoCaseUTF16FromIndex(const wchar_t* text, int start, int count) const override;
    bool equalsNoCaseLatin1(const char* text, Position start, int count) const override;
    bool equalsNoCaseLatin1FromIndex(const char* text, int start, int count) const override;
    bool equalsNoCase(const IString* text, Position start, int count) const override;
    bool equalsNoCaseFromIndex(const IString* text, int start, int count) const override;

    // There is no count, since the length of `text` decides how much is compared. A raw pointer
    // must therefore lead to terminated text.
    bool startsWithUTF16(const wchar_t* text, Position start) const override;
    bool startsWithUTF16FromIndex(const wchar_t* text, int start) const override;
    bool startsWithLatin1(const char* text, Position start) const override;
    bool startsWithLatin1FromIndex(const char* text, int start) const override;
    bool startsWith(const IString* text, Position start) const override;
    bool startsWithFromIndex(const IString* text, int start) const override;

    bool startsWithNoCaseUTF16(const wchar_t* text, Position start) const override;
    bool startsWithNoCaseUTF16FromIndex(const wchar_t* text, int start) const override;
    bool startsWithNoCaseLatin1(const char* text, Position start) const override;
    bool startsWithNoCaseLatin1FromIndex(const char* text, int start) const override;
    bool startsWithNoCase(const IString* text, Position start) const override;
    bool startsWithNoCaseFromIndex(const IString* text, int start) const override;

    // The end of the string fixes the place, so no start is taken.
    bool endsWithUTF16(const wchar_t* text) const override;
    bool endsWithLatin1(const char* text) const override;
    bool endsWith(const IString* text) const override;
    bool endsWithNoCaseUTF16(const wchar_t* text) const override;
    bool endsWithNoCaseLatin1(const char* text) const override;
    bool endsWithNoCase(const IString* text) const override;

    // The result is where the match begins, not where it ends. Its charIndex is the index for
    // callers that count in characters.
    Position findChar(CodePoint needle, Position start) const override;
    Position findCharFromIndex(CodePoint needle, int start) const override;
    Position findUTF16(const wchar_t* needle, Position start) const override;
    Position findUTF16FromIndex(const wchar_t* needle, int start) const override;
    Position findLatin1(const char* needle, Position start) const override;
    Position findLatin1FromIndex(const char* needle, int start) const override;
    Position find(const IString* needle, Position start) const override;
    Position findFromIndex(const IString* needle, int start) const override;

    Position findNoCaseChar(CodePoint needle, Position start) const override;
    Position findNoCaseCharFromIndex(CodePoint needle, int start) const override;
    Position findNoCaseUTF16(const wchar_t* needle, Position start) const override;
    Position findNoCaseUTF16FromIndex(const wchar_t* needle, int start) const override;
    Position findNoCaseLatin1(const char* needle, Position start) const override;
    Position findNoCaseLatin1FromIndex(const char* needle, int start) const override;
    Position findNoCase(const IString* needle, Position start) const override;
    Position findNoCaseFromIndex(const IString* needle, int start) const override;

    // These look for several texts at once, and `which` tells the caller which of them was found.
    // report() writes it through the pointer and skips a null one.
    Position findAnyUTF16(const UTF16List& texts, Position start, int* which) const override;
    Position findAnyUTF16FromIndex(const UTF16List& texts, int start, int* which) const override;
    Position findAnyLatin1(const Latin1List& texts, Position start, int* which) const override;
    Position findAnyLatin1FromIndex(const Latin1List& texts, int start, int* which) const override;
    Position findAny(const StringList& texts, Position start, int* which) const override;
    Position findAnyFromIndex(const StringList& texts, int start, int* which) const override;

    // A set stands for single characters, where the lists above hold whole texts. Sets also come
    // in UTF-32, which the lists do not.
    Position findFirstOfUTF16(const UTF16Set& set, Position start, int* which) const override;
    Position findFirstOfUTF16FromIndex(const UTF16Set& set, int start, int* which) const override;
    Position findFirstOfLatin1(const Latin1Set& set, Position start, int* which) const override;
    Position findFirstOfLatin1FromIndex(const Latin1Set& set, int start, int* which) const override;
    Position findFirstOfUTF32(const UTF32Set& set, Position start, int* which) const override;
    Position findFirstOfUTF32FromIndex(const UTF32Set& set, int start, int* which) const override;

    Position findAnyNoCaseUTF16(const UTF16List& texts, Position start, int* which) const override;
    Position findAnyNoCaseUTF16FromIndex(const UTF16List& texts, int start, int* which) const override;
    Position findAnyNoCaseLatin1(const Latin1List& texts, Position start, int* which) const override;
    Position findAnyNoCaseLatin1FromIndex(const Latin1List& texts, int start, int* which) const override;
    Position findAnyNoCase(const StringList& texts, Position start, int* which) const override;
    Position findAnyNoCaseFromIndex(const StringList& texts, int start, int* which) const override;

    Position findFirstOfNoCaseUTF16(const UTF16Set& set, Position start, int* which) const override;
    Position findFirstOfNoCaseUTF16FromIndex(const UTF16Set& set, int start, int* which) const override;
    Position findFirstOfNoCaseLatin1(const Latin1Set& set, Position start, int* which) const override;
    Position findFirstOfNoCaseLatin1FromIndex(const Latin1Set& set, int start, int* which) const override;
    Position findFirstOfNoCaseUTF32(const UTF32Set& set, Position start, int* which) const override;
    Position findFirstOfNoCaseUTF32FromIndex(const UTF32Set& set, int start, int* which) const override;

    // `start` is where the search sets out towards the beginning of the text. The result is still
    // the beginning of the match.
    Position findLastUTF16(const wchar_t* needle, Position start) const override;
    Position findLastUTF16FromIndex(const wchar_t* needle, int start) const override;
    Position findLastLatin1(const char* needle, Position start) const override;
    Position findLastLatin1FromIndex(const char* needle, int start) const override;
    Position findLast(const IString* needle, Position start) const override;
    Position findLastFromIndex(const IString* needle, int start) const override;
    Position findLastChar(CodePoint needle, Position start) const override;
    Position findLastCharFromIndex(CodePoint needle, int start) const override;

    Position findLastNoCaseUTF16(const wchar_t* needle, Position start) const override;
    Position findLastNoCaseUTF16FromIndex(const wchar_t* needle, int start) const override;
    Position findLastNoCaseLatin1(const char* needle, Position start) const override;
    Position findLastNoCaseLatin1FromIndex(const char* needle, int start) const override;
    Position findLastNoCase(const IString* needle, Position start) const override;
    Position findLastNoCaseFromIndex(const IString* needle, int start) const override;
    Position findLastNoCaseChar(CodePoint needle, Position start) const override;
    Position findLastNoCaseCharFromIndex(CodePoint needle, int start) const override;

    Position findLastAnyUTF16(const UTF16List& texts, Position start, int* which) const override;
    Position findLastAnyUTF16FromIndex(const UTF16List& texts, int start, int* which) const override;
    Position findLastAnyLatin1(const Latin1List& texts, Position start, int* which) const override;
    Position findLastAnyLatin1FromIndex(const Latin1List& texts, int start, int* which) const override;
    Position findLastAny(const StringList& texts, Position start, int* which) const override;
    Position findLastAnyFromIndex(const StringList& texts, int start, int* which) const override;

    Position findLastOfUTF16(const UTF16Set& set, Position start, int* which) const override;
    Position findLastOfUTF16FromIndex(const UTF16Set& set, int start, int* which) const override;
    Position findLastOfLatin1(const Latin1Set& set, Position start, int* which) const override;
    Position findLastOfLatin1FromIndex(const Latin1Set& set, int start, int* which) const override;
    Position findLastOfUTF32(const UTF32Set& set, Position start, int* which) const override;
    Position findLastOfUTF32FromIndex(const UTF32Set& set, int start, int* which) const override;

    Position findLastAnyNoCaseUTF16(const UTF16List& texts, Position start, int* which) const override;
    Position findLastAnyNoCaseUTF16FromIndex(const UTF16List& texts, int start, int* which) const override;
    Position findLastAnyNoCaseLatin1(const Latin1List& texts, Position start, int* which) const override;
    Position findLastAnyNoCaseLatin1FromIndex(const Latin1List& texts, int start, int* which) const override;
    Position findLastAnyNoCase(const StringList& texts, Position start, int* which) const override;
    Position findLastAnyNoCaseFromIndex(const StringList& texts, int start, int* which) const override;

    Position findLastOfNoCaseUTF16(const UTF16Set& set, Position start, int* which) const override;
    Position findLastOfNoCaseUTF16FromIndex(const UTF16Set& set, int start, int* which) const override;
    Position findLastOfNoCaseLatin1(const Latin1Set& set, Position start, int* which) const override;
    Position findLastOfNoCaseLatin1FromIndex(const Latin1Set& set, int start, int* which) const override;
    Position findLastOfNoCaseUTF32(const UTF32Set& set, Position start, int* which) const override;
    Position findLastOfNoCaseUTF32FromIndex(const UTF32Set& set, int start, int* which) const override;

    // Takes two places, where replaceRange() takes a place and a count. The characters "bc" of
    // "abcd" run from 1 to 3 here, but are start 1 and count 2 there.
    P<IString> substring(Position from, Position to) const override;
    P<IString> substringFromIndex(int from, int to) const override;

    // The joined text is the result and this string stays as it is, so a caller that drops the
    // result loses the change.
    P<IString> appendUTF16(const wchar_t* text) const override;
    P<IString> appendLatin1(const char* text) const override;
    P<IString> append(const IString* text) const override;
    P<IString> prependUTF16(const wchar_t* text) const override;
    P<IString> prependLatin1(const char* text) const override;
    P<IString> prepend(const IString* text) const override;

    // With a count of 0 nothing is taken out, and the call amounts to an insertion at `start`.
    P<IString> replaceRangeUTF16(Position start, int count, const wchar_t* text) const override;
    P<IString> replaceRangeUTF16FromIndex(int start, int count, const wchar_t* text) const override;
    P<IString> replaceRangeLatin1(Position start, int count, const char* text) const override;
    P<IString> replaceRangeLatin1FromIndex(int start, int count, const char* text) const override;
    P<IString> replaceRange(Position start, int count, const IString* text) const override;
    P<IString> replaceRangeFromIndex(int start, int count, const IString* text) const override;

    // `position` is both input and output: keep one variable for the whole walk and pass it again
    // unchanged. A null result, not an empty token, marks the end, since two separators in a row
    // have an empty token between them.
    P<IString> nextTokenUTF16(Position& position, const wchar_t* separator) const override;
    P<IString> nextTokenLatin1(Position& position, const char* separator) const override;
    P<IString> nextToken(Position& position, const IString* separator) const override;
    P<IString> nextTokenChar(Position& position, CodePoint separator) const override;

    P<IString> nextTokenNoCaseUTF16(Position& position, const wchar_t* separator) const override;
    P<IString> nextTokenNoCaseLatin1(Position& position, const char* separator) const override;
    P<IString> nextTokenNoCase(Position& position, const IString* separator) const override;
    P<IString> nextTokenNoCaseChar(Position& position, CodePoint separator) const override;

    // `which` tells the separators apart when their kind matters to the caller, as with an
    // operator between two operands.
    P<IString> nextTokenAnyUTF16(Position& position, const UTF16List& texts, int* which) const override;
    P<IString> nextTokenAnyLatin1(Position& position, const Latin1List& texts, int* which) const override;
    P<IString> nextTokenAny(Position& position, const StringList& texts, int* which) const override;
    P<IString> nextTokenOfUTF16(Position& position, const UTF16Set& set, int* which) const override;
    P<IString> nextTokenOfLatin1(Position& position, const Latin1Set& set, int* which) const override;
    P<IString> nextTokenOfUTF32(Position& position, const UTF32Set& set, int* which) const override;

    P<IString> nextTokenAnyNoCaseUTF16(Position& position, const UTF16List& texts, int* which) const override;
    P<IString> nextTokenAnyNoCaseLatin1(Position& position, const Latin1List& texts, int* which) const override;
    P<IString> nextTokenAnyNoCase(Position& position, const StringList& texts, int* which) const override;
    P<IString> nextTokenOfNoCaseUTF16(Position& position, const UTF16Set& set, int* which) const override;
    P<IString> nextTokenOfNoCaseLatin1(Position& position, const Latin1Set& set, int* which) const override;
    P<IString> nextTokenOfNoCaseUTF32(Position& position, const UTF32Set& set, int* which) const override;

    // Counting takes no start; to count in part of a text, cut that part out first.
    int countUTF16(const wchar_t* needle) const override;
    int countLatin1(const char* needle) const override;
    int count(const IString* needle) const override;
    int countChar(CodePoint needle) const override;
    int countNoCaseUTF16(const wchar_t* needle) const override;
    int countNoCaseLatin1(const char* needle) const override;
    int countNoCase(const IString* needle) const override;
    int countNoCaseChar(CodePoint needle) const override;

    int countAnyUTF16(const UTF16List& texts) const override;
    int countAnyLatin1(const Latin1List& texts) const override;
    int countAny(const StringList& texts) const override;
    int countOfUTF16(const UTF16Set& set) const override;
    int countOfLatin1(const Latin1Set& set) const override;
    int countOfUTF32(const UTF32Set& set) const override;

    int countAnyNoCaseUTF16(const UTF16List& texts) const override;
    int countAnyNoCaseLatin1(const Latin1List& texts) const override;
    int countAnyNoCase(const StringList& texts) const override;
    int countOfNoCaseUTF16(const UTF16Set& set) const override;
    int countOfNoCaseLatin1(const Latin1Set& set) const override;
    int countOfNoCaseUTF32(const UTF32Set& set) const override;

    // The Left and Right forms trim one end, the others both. Matching characters inside the text
    // stay.
    P<IString> trim(CodePoint codePoint) const override;
    P<IString> trimNoCase(CodePoint codePoint) const override;
    P<IString> trimLeft(CodePoint codePoint) const override;
    P<IString> trimLeftNoCase(CodePoint codePoint) const override;
    P<IString> trimRight(CodePoint codePoint) const override;
    P<IString> trimRightNoCase(CodePoint codePoint) const override;

    P<IString> trimUTF16(const UTF16Set& set) const override;
    P<IString> trimLatin1(const Latin1Set& set) const override;
    P<IString> trimUTF32(const UTF32Set& set) const override;
    P<IString> trimNoCaseUTF16(const UTF16Set& set) const override;
    P<IString> trimNoCaseLatin1(const Latin1Set& set) const override;
    P<IString> trimNoCaseUTF32(const UTF32Set& set) const override;
    P<IString> trimLeftUTF16(const UTF16Set& set) const override;
    P<IString> trimLeftLatin1(const Latin1Set& set) const override;
    P<IString> trimLeftUTF32(const UTF32Set& set) const override;
    P<IString> trimLeftNoCaseUTF16(const UTF16Set& set) const override;
    P<IString> trimLeftNoCaseLatin1(const Latin1Set& set) const override;
    P<IString> trimLeftNoCaseUTF32(const UTF32Set& set) const override;
    P<IString> trimRightUTF16(const UTF16Set& set) const override;
    P<IString> trimRightLatin1(const Latin1Set& set) const override;
    P<IString> trimRightUTF32(const UTF32Set& set) const override;
    P<IString> trimRightNoCaseUTF16(const UTF16Set& set) const override;
    P<IString> trimRightNoCaseLatin1(const Latin1Set& set) const override;
    P<IString> trimRightNoCaseUTF32(const UTF32Set& set) const override;

    // When nothing matches, the result can be this very object with one more reference, so do not
    // take a different pointer as given.
    P<IString> replaceUTF16(const wchar_t* from, const wchar_t* to) const override;
    P<IString> replaceLatin1(const char* from, const char* to) const override;
    P<IString> replace(const IString* from, const IString* to) const override;
    P<IString> replaceChar(CodePoint from, CodePoint to) const override;
    P<IString> replaceNoCaseUTF16(const wchar_t* from, const wchar_t* to) const override;
    P<IString> replaceNoCaseLatin1(const char* from, const char* to) const override;
    P<IString> replaceNoCase(const IString* from, const IString* to) const override;
    P<IString> replaceNoCaseChar(CodePoint from, CodePoint to) const override;

    P<IString> replaceAnyUTF16(const UTF16List& texts, const wchar_t* to) const override;
    P<IString> replaceAnyLatin1(const Latin1List& texts, const char* to) const override;
    P<IString> replaceAny(const StringList& texts, const IString* to) const override;
    // The replacement for a set is an IString or a single character, whatever the form of the set.
    // In the list forms above, it has the same form as the texts.
    P<IString> replaceAnyOfUTF16(const UTF16Set& set, const IString* to) const override;
    P<IString> replaceAnyOfLatin1(const Latin1Set& set, const IString* to) const override;
    P<IString> replaceAnyOfUTF32(const UTF32Set& set, const IString* to) const override;
    P<IString> replaceAnyOfUTF16WithChar(const UTF16Set& set, CodePoint to) const override;
    P<IString> replaceAnyOfLatin1WithChar(const Latin1Set& set, CodePoint to) const override;
    P<IString> replaceAnyOfUTF32WithChar(const UTF32Set& set, CodePoint to) const override;

    P<IString> replaceAnyNoCaseUTF16(const UTF16List& texts, const wchar_t* to) const override;
    P<IString> replaceAnyNoCaseLatin1(const Latin1List& texts, const char* to) const override;
    P<IString> replaceAnyNoCase(const StringList& texts, const IString* to) const override;
    P<IString> replaceAnyOfNoCaseUTF16(const UTF16Set& set, const IString* to) const override;
    P<IString> replaceAnyOfNoCaseLatin1(const Latin1Set& set, const IString* to) const override;
    P<IString> replaceAnyOfNoCaseUTF32(const UTF32Set& set, const IString* to) const override;
    P<IString> replaceAnyOfNoCaseUTF16WithChar(const UTF16Set& set, CodePoint to) const override;
    P<IString> replaceAnyOfNoCaseLatin1WithChar(const Latin1Set& set, CodePoint to) const override;
    P<IString> replaceAnyOfNoCaseUTF32WithChar(const UTF32Set& set, CodePoint to) const override;

    // A text that the mapping leaves unchanged comes back as the same object, without a copy. The
    // mapping goes through the tables of CUnicodeTables and does not ask for the locale.
    P<IString> toLowerCase() const override;
    P<IString> toUpperCase() const override;

    // An empty string is still a string: test isEmpty() for that.
    bool isNull() const override { return false; }

    int32_t getEncodingId() const override { return text_.getEncodingId(); }
    bool hasEncodingId(int32_t id) const override { return getEncodingId() == id; }
    // The result holds a reference of its own, so the encoding may be used after the string is
    // gone.
    P<ICharEncoding> getEncoding() const override { return encoding_; }

    // Counts characters, while getByteLength() counts bytes: "é" in UTF-8 has length 1 and byte
    // length 2.
    int getLength() const override { return text_.getLength(); }
    bool isEmpty() const override { return getLength() == 0; }

    // Ask this before passing getData() to a function that reads up to a terminator. A slice
    // answers false, because the bytes behind it are usually the rest of its owner's text.
    bool isNullTerminated() const override { return nullTerminated_; }
    // Gives this object when it is terminated already, or else a copy with its own buffer. Keep
    // the result for as long as its data is in use, since the copy's bytes go with it.
    P<IString> toNullTerminated() const override;
    // The pointer belongs to the string and is good no longer than the bytes are: for a referenced
    // buffer, that is up to whoever supplied it.
    const void* getData() const override { return text_.getData(); }
    int getByteLength() const override { return text_.getByteLength(); }

private:
    // The object that keeps the bytes alive.
    virtual const IBase* getBufferOwner() const { return this; }

    // Gives -1, 0 or 1 by the collation of the current C locale, or INT_MAX when wcscoll() reports
    // failure that way. A caller that looks at the sign alone would read that as greater.
    // wcscoll() stops at a zero character, so text behind one has no influence.
    static int collate(const String& left, const String& right);

    Position at(int index) const { return text_.getPositionAt(index); }
    // Adds a reference to this object. The const_cast is needed because results are P<IString>,
    // though the interface is used here without changing the string. A string that is a local or a
    // member must not get here, since the P could outlive it.
    P<IString> self() const;
    // No value means that the edit changed nothing, which saves a copy of the text.
    P<IString> editedOrSelf(std::optional<OwnedText> edited) const;
    // Makes a slice without copying bytes. It passes on getBufferOwner() and not `this`, so `part`
    // must lie in the bytes which that owner keeps.
    P<IString> share(const CTextView& part) const;

    // The search counts empty matches, while the one in takeToken() skips them. `which` may be
    // null when the caller has no use for it.
    Position findFirst(const Matcher& matcher, Position start, int* which = nullptr) const;
    Position findBackward(const Matcher& matcher, Position start, int* which = nullptr) const;
    // `to` is the place behind the last character. Both places are clamped to the text first, and
    // the result shares the bytes, so even a short slice keeps the whole buffer alive.
    P<IString> slice(Position from, Position to) const;
    // Makes a new string in every case, even when the insertion equals what it replaces.
    P<IString> splice(Position start, int count, const CTextView& insertion) const;
    // Gives the text from `position` up to the next separator and moves `position` behind that
    // separator. On "a,b" with a comma, the first call gives "a" and leaves the position at index
    // 2, in front of "b". Once `position` equals kEnd the result is null.
    P<IString> takeToken(const Matcher& separator, Position& position, int* which = nullptr) const;
    // The rest is a slice that shares the bytes, unless nothing is left: then it is a new empty
    // string in the same encoding.
    P<IString> trimEnds(const AnyOf& set, TrimSides sides) const;
    P<IString> replaceAll(const Matcher& matcher, const CTextView& replacement) const;

    // Null when the bytes belong to someone else, as for referenced data and slices. It must stay
    // declared before nullTerminated_, whose first value is read from it.
    TextBuffer buffer_;
    // Keeps the encoding alive for text_, which works with it. Declared before text_, so it is
    // destroyed after it.
    P<ICharEncoding> encoding_;
    // Points into buffer_, into the caller's memory or into the buffer of a slice's owner. Moving
    // the buffer in does not move the bytes, so the view stays good.
    CTextView text_;
    // Lets toNullTerminated() skip the copy, so a wrong true would send readers past the end of
    // the data.
    bool nullTerminated_;
};

// Part of another object's buffer. A slice of a slice holds the same owner, so that no chain of them builds up.
class CStringSlice final : public CString {
public:
    // The null buffer makes the base treat the text as borrowed and not terminated. The base
    // constructor does not call getBufferOwner(), which could not yet reach owner_.
    CStringSlice(const CTextView& part, const IBase* owner) : CString(OwnedText{nullptr, part}), owner_(owner) {}

private:
    // Slices cut from this one get the same owner, so this slice may die before them.
    const IBase* getBufferOwner() const override { return owner_.get(); }

    // The reference that keeps the viewed bytes from being freed by their owner. If that owner
    // merely refers to a caller's buffer, the buffer must outlive the slice as well.
    PC<IBase> owner_;
};

} // namespace tavo
