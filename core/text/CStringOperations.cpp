// The operations that come in families. Each only names its algorithm and says how to read its arguments.

#include "core/text/CString.h"

namespace tavo {

using Position = IString::Position;

int CString::compareUTF16(const wchar_t* text, Position start, int count) const {
    return compareText(text_, start, text, count, Case::Exact);
}

int CString::compareUTF16FromIndex(const wchar_t* text, int start, int count) const {
    return compareText(text_, at(start), text, count, Case::Exact);
}

int CString::compareLatin1(const char* text, Position start, int count) const {
    return compareText(text_, start, text, count, Case::Exact);
}

int CString::compareLatin1FromIndex(const char* text, int start, int count) const {
    return compareText(text_, at(start), text, count, Case::Exact);
}

int CString::compare(const IString* text, Position start, int count) const {
    return compareText(text_, start, text, count, Case::Exact);
}

int CString::compareFromIndex(const IString* text, int start, int count) const {
    return compareText(text_, at(start), text, count, Case::Exact);
}

int CString::compareNoCaseUTF16(const wchar_t* text, Position start, int count) const {
    return compareText(text_, start, text, count, Case::Ignored);
}

int CString::compareNoCaseUTF16FromIndex(const wchar_t* text, int start, int count) const {
    return compareText(text_, at(start), text, count, Case::Ignored);
}

int CString::compareNoCaseLatin1(const char* text, Position start, int count) const {
    return compareText(text_, start, text, count, Case::Ignored);
}

int CString::compareNoCaseLatin1FromIndex(const char* text, int start, int count) const {
    return compareText(text_, at(start), text, count, Case::Ignored);
}

int CString::compareNoCase(const IString* text, Position start, int count) const {
    return compareText(text_, start, text, count, Case::Ignored);
}

int CString::compareNoCaseFromIndex(const IString* text, int start, int count) const {
    return compareText(text_, at(start), text, count, Case::Ignored);
}

int CString::compareLocaleUTF16(const wchar_t* text) const {
    return collate(this, text);
}

int CString::compareLocaleCP(const char* text) const {
    return collate(this, text);
}

int CString::compareLocale(const IString* text) const {
    return collate(this, text);
}

int CString::compareLowerCaseLocaleUTF16(const wchar_t* text) const {
    return collate(toLowerCase(), String(text).toLowerCase());
}

int CString::compareLowerCaseLocaleCP(const char* text) const {
    return collate(toLowerCase(), String(text).toLowerCase());
}

int CString::compareLowerCaseLocale(const IString* text) const {
    return collate(toLowerCase(), String(text).toLowerCase());
}

bool CString::equalsUTF16(const wchar_t* text, Position start, int count) const {
    return equalsText(text_, start, text, count, Case::Exact);
}

bool CString::equalsUTF16FromIndex(const wchar_t* text, int start, int count) const {
    return equalsText(text_, at(start), text, count, Case::Exact);
}

bool CString::equalsLatin1(const char* text, Position start, int count) const {
    return equalsText(text_, start, text, count, Case::Exact);
}

bool CString::equalsLatin1FromIndex(const char* text, int start, int count) const {
    return equalsText(text_, at(start), text, count, Case::Exact);
}

bool CString::equals(const IString* text, Position start, int count) const {
    return equalsText(text_, start, text, count, Case::Exact);
}

bool CString::equalsFromIndex(const IString* text, int start, int count) const {
    return equalsText(text_, at(start), text, count, Case::Exact);
}

bool CString::equalsNoCaseUTF16(const wchar_t* text, Position start, int count) const {
    return equalsText(text_, start, text, count, Case::Ignored);
}

bool CString::equalsNoCaseUTF16FromIndex(const wchar_t* text, int start, int count) const {
    return equalsText(text_, at(start), text, count, Case::Ignored);
}

bool CString::equalsNoCaseLatin1(const char* text, Position start, int count) const {
    return equalsText(text_, start, text, count, Case::Ignored);
}

bool CString::equalsNoCaseLatin1FromIndex(const char* text, int start, int count) const {
    return equalsText(text_, at(start), text, count, Case::Ignored);
}

bool CString::equalsNoCase(const IString* text, Position start, int count) const {
    return equalsText(text_, start, text, count, Case::Ignored);
}

bool CString::equalsNoCaseFromIndex(const IString* text, int start, int count) const {
    return equalsText(text_, at(start), text, count, Case::Ignored);
}

bool CString::startsWithUTF16(const wchar_t* text, Position start) const {
    return startsWithText(text_, start, text, Case::Exact);
}

bool CString::startsWithUTF16FromIndex(const wchar_t* text, int start) const {
    return startsWithText(text_, at(start), text, Case::Exact);
}

bool CString::startsWithLatin1(const char* text, Position start) const {
    return startsWithText(text_, start, text, Case::Exact);
}

bool CString::startsWithLatin1FromIndex(const char* text, int start) const {
    return startsWithText(text_, at(start), text, Case::Exact);
}

bool CString::startsWith(const IString* text, Position start) const {
    return startsWithText(text_, start, text, Case::Exact);
}

bool CString::startsWithFromIndex(const IString* text, int start) const {
    return startsWithText(text_, at(start), text, Case::Exact);
}

bool CString::startsWithNoCaseUTF16(const wchar_t* text, Position start) const {
    return startsWithText(text_, start, text, Case::Ignored);
}

bool CString::startsWithNoCaseUTF16FromIndex(const wchar_t* text, int start) const {
    return startsWithText(text_, at(start), text, Case::Ignored);
}

bool CString::startsWithNoCaseLatin1(const char* text, Position start) const {
    return startsWithText(text_, start, text, Case::Ignored);
}

bool CString::startsWithNoCaseLatin1FromIndex(const char* text, int start) const {
    return startsWithText(text_, at(start), text, Case::Ignored);
}

bool CString::startsWithNoCase(const IString* text, Position start) const {
    return startsWithText(text_, start, text, Case::Ignored);
}

bool CString::startsWithNoCaseFromIndex(const IString* text, int start) const {
    return startsWithText(text_, at(start), text, Case::Ignored);
}

bool CString::endsWithUTF16(const wchar_t* text) const {
    return endsWithText(text_, text, Case::Exact);
}

bool CString::endsWithLatin1(const char* text) const {
    return endsWithText(text_, text, Case::Exact);
}

bool CString::endsWith(const IString* text) const {
    return endsWithText(text_, text, Case::Exact);
}

bool CString::endsWithNoCaseUTF16(const wchar_t* text) const {
    return endsWithText(text_, text, Case::Ignored);
}

bool CString::endsWithNoCaseLatin1(const char* text) const {
    return endsWithText(text_, text, Case::Ignored);
}

bool CString::endsWithNoCase(const IString* text) const {
    return endsWithText(text_, text, Case::Ignored);
}

Position CString::findChar(CodePoint needle, Position start) const {
    return findFirst(AnyOf(needle, Case::Exact), start);
}

Position CString::findCharFromIndex(CodePoint needle, int start) const {
    return findFirst(AnyOf(needle, Case::Exact), at(start));
}

Position CString::findUTF16(const wchar_t* needle, Position start) const {
    return findFirst(Needle(needle, Case::Exact), start);
}

Position CString::findUTF16FromIndex(const wchar_t* needle, int start) const {
    return findFirst(Needle(needle, Case::Exact), at(start));
}

Position CString::findLatin1(const char* needle, Position start) const {
    return findFirst(Needle(needle, Case::Exact), start);
}

Position CString::findLatin1FromIndex(const char* needle, int start) const {
    return findFirst(Needle(needle, Case::Exact), at(start));
}

Position CString::find(const IString* needle, Position start) const {
    return findFirst(Needle(needle, Case::Exact), start);
}

Position CString::findFromIndex(const IString* needle, int start) const {
    return findFirst(Needle(needle, Case::Exact), at(start));
}

Position CString::findNoCaseChar(CodePoint needle, Position start) const {
    return findFirst(AnyOf(needle, Case::Ignored), start);
}

Position CString::findNoCaseCharFromIndex(CodePoint needle, int start) const {
    return findFirst(AnyOf(needle, Case::Ignored), at(start));
}

Position CString::findNoCaseUTF16(const wchar_t* needle, Position start) const {
    return findFirst(Needle(needle, Case::Ignored), start);
}

Position CString::findNoCaseUTF16FromIndex(const wchar_t* needle, int start) const {
    return findFirst(Needle(needle, Case::Ignored), at(start));
}

Position CString::findNoCaseLatin1(const char* needle, Position start) const {
    return findFirst(Needle(needle, Case::Ignored), start);
}

Position CString::findNoCaseLatin1FromIndex(const char* needle, int start) const {
    return findFirst(Needle(needle, Case::Ignored), at(start));
}

Position CString::findNoCase(const IString* needle, Position start) const {
    return findFirst(Needle(needle, Case::Ignored), start);
}

Position CString::findNoCaseFromIndex(const IString* needle, int start) const {
    return findFirst(Needle(needle, Case::Ignored), at(start));
}

Position CString::findAnyUTF16(const UTF16List& texts, Position start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Exact), start, which);
}

Position CString::findAnyUTF16FromIndex(const UTF16List& texts, int start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Exact), at(start), which);
}

Position CString::findAnyLatin1(const Latin1List& texts, Position start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Exact), start, which);
}

Position CString::findAnyLatin1FromIndex(const Latin1List& texts, int start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Exact), at(start), which);
}

Position CString::findAny(const StringList& texts, Position start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Exact), start, which);
}

Position CString::findAnyFromIndex(const StringList& texts, int start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Exact), at(start), which);
}

Position CString::findFirstOfUTF16(const UTF16Set& set, Position start, int* which) const {
    return findFirst(AnyOf(set, Case::Exact), start, which);
}

Position CString::findFirstOfUTF16FromIndex(const UTF16Set& set, int start, int* which) const {
    return findFirst(AnyOf(set, Case::Exact), at(start), which);
}

Position CString::findFirstOfLatin1(const Latin1Set& set, Position start, int* which) const {
    return findFirst(AnyOf(set, Case::Exact), start, which);
}

Position CString::findFirstOfLatin1FromIndex(const Latin1Set& set, int start, int* which) const {
    return findFirst(AnyOf(set, Case::Exact), at(start), which);
}

Position CString::findFirstOfUTF32(const UTF32Set& set, Position start, int* which) const {
    return findFirst(AnyOf(set, Case::Exact), start, which);
}

Position CString::findFirstOfUTF32FromIndex(const UTF32Set& set, int start, int* which) const {
    return findFirst(AnyOf(set, Case::Exact), at(start), which);
}

Position CString::findAnyNoCaseUTF16(const UTF16List& texts, Position start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Ignored), start, which);
}

Position CString::findAnyNoCaseUTF16FromIndex(const UTF16List& texts, int start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Ignored), at(start), which);
}

Position CString::findAnyNoCaseLatin1(const Latin1List& texts, Position start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Ignored), start, which);
}

Position CString::findAnyNoCaseLatin1FromIndex(const Latin1List& texts, int start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Ignored), at(start), which);
}

Position CString::findAnyNoCase(const StringList& texts, Position start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Ignored), start, which);
}

Position CString::findAnyNoCaseFromIndex(const StringList& texts, int start, int* which) const {
    return findFirst(AnyNeedle(texts, Case::Ignored), at(start), which);
}

Position CString::findFirstOfNoCaseUTF16(const UTF16Set& set, Position start, int* which) const {
    return findFirst(AnyOf(set, Case::Ignored), start, which);
}

Position CString::findFirstOfNoCaseUTF16FromIndex(const UTF16Set& set, int start, int* which) const {
    return findFirst(AnyOf(set, Case::Ignored), at(start), which);
}

Position CString::findFirstOfNoCaseLatin1(const Latin1Set& set, Position start, int* which) const {
    return findFirst(AnyOf(set, Case::Ignored), start, which);
}

Position CString::findFirstOfNoCaseLatin1FromIndex(const Latin1Set& set, int start, int* which) const {
    return findFirst(AnyOf(set, Case::Ignored), at(start), which);
}

Position CString::findFirstOfNoCaseUTF32(const UTF32Set& set, Position start, int* which) const {
    return findFirst(AnyOf(set, Case::Ignored), start, which);
}

Position CString::findFirstOfNoCaseUTF32FromIndex(const UTF32Set& set, int start, int* which) const {
    return findFirst(AnyOf(set, Case::Ignored), at(start), which);
}

Position CString::findLastUTF16(const wchar_t* needle, Position start) const {
    return findBackward(Needle(needle, Case::Exact), start);
}

Position CString::findLastUTF16FromIndex(const wchar_t* needle, int start) const {
    return findBackward(Needle(needle, Case::Exact), at(start));
}

Position CString::findLastLatin1(const char* needle, Position start) const {
    return findBackward(Needle(needle, Case::Exact), start);
}

Position CString::findLastLatin1FromIndex(const char* needle, int start) const {
    return findBackward(Needle(needle, Case::Exact), at(start));
}

Position CString::findLast(const IString* needle, Position start) const {
    return findBackward(Needle(needle, Case::Exact), start);
}

Position CString::findLastFromIndex(const IString* needle, int start) const {
    return findBackward(Needle(needle, Case::Exact), at(start));
}

Position CString::findLastChar(CodePoint needle, Position start) const {
    return findBackward(AnyOf(needle, Case::Exact), start);
}

Position CString::findLastCharFromIndex(CodePoint needle, int start) const {
    return findBackward(AnyOf(needle, Case::Exact), at(start));
}

Position CString::findLastNoCaseUTF16(const wchar_t* needle, Position start) const {
    return findBackward(Needle(needle, Case::Ignored), start);
}

Position CString::findLastNoCaseUTF16FromIndex(const wchar_t* needle, int start) const {
    return findBackward(Needle(needle, Case::Ignored), at(start));
}

Position CString::findLastNoCaseLatin1(const char* needle, Position start) const {
    return findBackward(Needle(needle, Case::Ignored), start);
}

Position CString::findLastNoCaseLatin1FromIndex(const char* needle, int start) const {
    return findBackward(Needle(needle, Case::Ignored), at(start));
}

Position CString::findLastNoCase(const IString* needle, Position start) const {
    return findBackward(Needle(needle, Case::Ignored), start);
}

Position CString::findLastNoCaseFromIndex(const IString* needle, int start) const {
    return findBackward(Needle(needle, Case::Ignored), at(start));
}

Position CString::findLastNoCaseChar(CodePoint needle, Position start) const {
    return findBackward(AnyOf(needle, Case::Ignored), start);
}

Position CString::findLastNoCaseCharFromIndex(CodePoint needle, int start) const {
    return findBackward(AnyOf(needle, Case::Ignored), at(start));
}

Position CString::findLastAnyUTF16(const UTF16List& texts, Position start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Exact), start, which);
}

Position CString::findLastAnyUTF16FromIndex(const UTF16List& texts, int start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Exact), at(start), which);
}

Position CString::findLastAnyLatin1(const Latin1List& texts, Position start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Exact), start, which);
}

Position CString::findLastAnyLatin1FromIndex(const Latin1List& texts, int start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Exact), at(start), which);
}

Position CString::findLastAny(const StringList& texts, Position start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Exact), start, which);
}

Position CString::findLastAnyFromIndex(const StringList& texts, int start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Exact), at(start), which);
}

Position CString::findLastOfUTF16(const UTF16Set& set, Position start, int* which) const {
    return findBackward(AnyOf(set, Case::Exact), start, which);
}

Position CString::findLastOfUTF16FromIndex(const UTF16Set& set, int start, int* which) const {
    return findBackward(AnyOf(set, Case::Exact), at(start), which);
}

Position CString::findLastOfLatin1(const Latin1Set& set, Position start, int* which) const {
    return findBackward(AnyOf(set, Case::Exact), start, which);
}

Position CString::findLastOfLatin1FromIndex(const Latin1Set& set, int start, int* which) const {
    return findBackward(AnyOf(set, Case::Exact), at(start), which);
}

Position CString::findLastOfUTF32(const UTF32Set& set, Position start, int* which) const {
    return findBackward(AnyOf(set, Case::Exact), start, which);
}

Position CString::findLastOfUTF32FromIndex(const UTF32Set& set, int start, int* which) const {
    return findBackward(AnyOf(set, Case::Exact), at(start), which);
}

Position CString::findLastAnyNoCaseUTF16(const UTF16List& texts, Position start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Ignored), start, which);
}

Position CString::findLastAnyNoCaseUTF16FromIndex(const UTF16List& texts, int start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Ignored), at(start), which);
}

Position CString::findLastAnyNoCaseLatin1(const Latin1List& texts, Position start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Ignored), start, which);
}

Position CString::findLastAnyNoCaseLatin1FromIndex(const Latin1List& texts, int start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Ignored), at(start), which);
}

Position CString::findLastAnyNoCase(const StringList& texts, Position start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Ignored), start, which);
}

Position CString::findLastAnyNoCaseFromIndex(const StringList& texts, int start, int* which) const {
    return findBackward(AnyNeedle(texts, Case::Ignored), at(start), which);
}

Position CString::findLastOfNoCaseUTF16(const UTF16Set& set, Position start, int* which) const {
    return findBackward(AnyOf(set, Case::Ignored), start, which);
}

Position CString::findLastOfNoCaseUTF16FromIndex(const UTF16Set& set, int start, int* which) const {
    return findBackward(AnyOf(set, Case::Ignored), at(start), which);
}

Position CString::findLastOfNoCaseLatin1(const Latin1Set& set, Position start, int* which) const {
    return findBackward(AnyOf(set, Case::Ignored), start, which);
}

Position CString::findLastOfNoCaseLatin1FromIndex(const Latin1Set& set, int start, int* which) const {
    return findBackward(AnyOf(set, Case::Ignored), at(start), which);
}

Position CString::findLastOfNoCaseUTF32(const UTF32Set& set, Position start, int* which) const {
    return findBackward(AnyOf(set, Case::Ignored), start, which);
}

Position CString::findLastOfNoCaseUTF32FromIndex(const UTF32Set& set, int start, int* which) const {
    return findBackward(AnyOf(set, Case::Ignored), at(start), which);
}

P<IString> CString::substring(Position from, Position to) const {
    return slice(from, to);
}

P<IString> CString::substringFromIndex(int from, int to) const {
    return slice(at(from), at(to));
}

P<IString> CString::appendUTF16(const wchar_t* text) const {
    return splice(kEnd, 0, text);
}

P<IString> CString::appendLatin1(const char* text) const {
    return splice(kEnd, 0, text);
}

P<IString> CString::append(const IString* text) const {
    return splice(kEnd, 0, text);
}

P<IString> CString::prependUTF16(const wchar_t* text) const {
    return splice(kBegin, 0, text);
}

P<IString> CString::prependLatin1(const char* text) const {
    return splice(kBegin, 0, text);
}

P<IString> CString::prepend(const IString* text) const {
    return splice(kBegin, 0, text);
}

P<IString> CString::replaceRangeUTF16(Position start, int count, const wchar_t* text) const {
    return splice(start, count, text);
}

P<IString> CString::replaceRangeUTF16FromIndex(int start, int count, const wchar_t* text) const {
    return splice(at(start), count, text);
}

P<IString> CString::replaceRangeLatin1(Position start, int count, const char* text) const {
    return splice(start, count, text);
}

P<IString> CString::replaceRangeLatin1FromIndex(int start, int count, const char* text) const {
    return splice(at(start), count, text);
}

P<IString> CString::replaceRange(Position start, int count, const IString* text) const {
    return splice(start, count, text);
}

P<IString> CString::replaceRangeFromIndex(int start, int count, const IString* text) const {
    return splice(at(start), count, text);
}

P<IString> CString::nextTokenUTF16(Position& position, const wchar_t* separator) const {
    return takeToken(Needle(separator, Case::Exact), position);
}

P<IString> CString::nextTokenLatin1(Position& position, const char* separator) const {
    return takeToken(Needle(separator, Case::Exact), position);
}

P<IString> CString::nextToken(Position& position, const IString* separator) const {
    return takeToken(Needle(separator, Case::Exact), position);
}

P<IString> CString::nextTokenChar(Position& position, CodePoint separator) const {
    return takeToken(AnyOf(separator, Case::Exact), position);
}

P<IString> CString::nextTokenNoCaseUTF16(Position& position, const wchar_t* separator) const {
    return takeToken(Needle(separator, Case::Ignored), position);
}

P<IString> CString::nextTokenNoCaseLatin1(Position& position, const char* separator) const {
    return takeToken(Needle(separator, Case::Ignored), position);
}

P<IString> CString::nextTokenNoCase(Position& position, const IString* separator) const {
    return takeToken(Needle(separator, Case::Ignored), position);
}

P<IString> CString::nextTokenNoCaseChar(Position& position, CodePoint separator) const {
    return takeToken(AnyOf(separator, Case::Ignored), position);
}

P<IString> CString::nextTokenAnyUTF16(Position& position, const UTF16List& texts, int* which) const {
    return takeToken(AnyNeedle(texts, Case::Exact), position, which);
}

P<IString> CString::nextTokenAnyLatin1(Position& position, const Latin1List& texts, int* which) const {
    return takeToken(AnyNeedle(texts, Case::Exact), position, which);
}

P<IString> CString::nextTokenAny(Position& position, const StringList& texts, int* which) const {
    return takeToken(AnyNeedle(texts, Case::Exact), position, which);
}

P<IString> CString::nextTokenOfUTF16(Position& position, const UTF16Set& set, int* which) const {
    return takeToken(AnyOf(set, Case::Exact), position, which);
}

P<IString> CString::nextTokenOfLatin1(Position& position, const Latin1Set& set, int* which) const {
    return takeToken(AnyOf(set, Case::Exact), position, which);
}

P<IString> CString::nextTokenOfUTF32(Position& position, const UTF32Set& set, int* which) const {
    return takeToken(AnyOf(set, Case::Exact), position, which);
}

P<IString> CString::nextTokenAnyNoCaseUTF16(Position& position, const UTF16List& texts, int* which) const {
    return takeToken(AnyNeedle(texts, Case::Ignored), position, which);
}

P<IString> CString::nextTokenAnyNoCaseLatin1(Position& position, const Latin1List& texts, int* which) const {
    return takeToken(AnyNeedle(texts, Case::Ignored), position, which);
}

P<IString> CString::nextTokenAnyNoCase(Position& position, const StringList& texts, int* which) const {
    return takeToken(AnyNeedle(texts, Case::Ignored), position, which);
}

P<IString> CString::nextTokenOfNoCaseUTF16(Position& position, const UTF16Set& set, int* which) const {
    return takeToken(AnyOf(set, Case::Ignored), position, which);
}

P<IString> CString::nextTokenOfNoCaseLatin1(Position& position, const Latin1Set& set, int* which) const {
    return takeToken(AnyOf(set, Case::Ignored), position, which);
}

P<IString> CString::nextTokenOfNoCaseUTF32(Position& position, const UTF32Set& set, int* which) const {
    return takeToken(AnyOf(set, Case::Ignored), position, which);
}

int CString::countUTF16(const wchar_t* needle) const {
    return countMatches(text_, Needle(needle, Case::Exact));
}

int CString::countLatin1(const char* needle) const {
    return countMatches(text_, Needle(needle, Case::Exact));
}

int CString::count(const IString* needle) const {
    return countMatches(text_, Needle(needle, Case::Exact));
}

int CString::countChar(CodePoint needle) const {
    return countMatches(text_, AnyOf(needle, Case::Exact));
}

int CString::countNoCaseUTF16(const wchar_t* needle) const {
    return countMatches(text_, Needle(needle, Case::Ignored));
}

int CString::countNoCaseLatin1(const char* needle) const {
    return countMatches(text_, Needle(needle, Case::Ignored));
}

int CString::countNoCase(const IString* needle) const {
    return countMatches(text_, Needle(needle, Case::Ignored));
}

int CString::countNoCaseChar(CodePoint needle) const {
    return countMatches(text_, AnyOf(needle, Case::Ignored));
}

int CString::countAnyUTF16(const UTF16List& texts) const {
    return countMatches(text_, AnyNeedle(texts, Case::Exact));
}

int CString::countAnyLatin1(const Latin1List& texts) const {
    return countMatches(text_, AnyNeedle(texts, Case::Exact));
}

int CString::countAny(const StringList& texts) const {
    return countMatches(text_, AnyNeedle(texts, Case::Exact));
}

int CString::countOfUTF16(const UTF16Set& set) const {
    return countMatches(text_, AnyOf(set, Case::Exact));
}

int CString::countOfLatin1(const Latin1Set& set) const {
    return countMatches(text_, AnyOf(set, Case::Exact));
}

int CString::countOfUTF32(const UTF32Set& set) const {
    return countMatches(text_, AnyOf(set, Case::Exact));
}

int CString::countAnyNoCaseUTF16(const UTF16List& texts) const {
    return countMatches(text_, AnyNeedle(texts, Case::Ignored));
}

int CString::countAnyNoCaseLatin1(const Latin1List& texts) const {
    return countMatches(text_, AnyNeedle(texts, Case::Ignored));
}

int CString::countAnyNoCase(const StringList& texts) const {
    return countMatches(text_, AnyNeedle(texts, Case::Ignored));
}

int CString::countOfNoCaseUTF16(const UTF16Set& set) const {
    return countMatches(text_, AnyOf(set, Case::Ignored));
}

int CString::countOfNoCaseLatin1(const Latin1Set& set) const {
    return countMatches(text_, AnyOf(set, Case::Ignored));
}

int CString::countOfNoCaseUTF32(const UTF32Set& set) const {
    return countMatches(text_, AnyOf(set, Case::Ignored));
}

P<IString> CString::trim(CodePoint codePoint) const {
    return trimEnds(AnyOf(codePoint, Case::Exact), TrimSides::Both);
}

P<IString> CString::trimNoCase(CodePoint codePoint) const {
    return trimEnds(AnyOf(codePoint, Case::Ignored), TrimSides::Both);
}

P<IString> CString::trimLeft(CodePoint codePoint) const {
    return trimEnds(AnyOf(codePoint, Case::Exact), TrimSides::Left);
}

P<IString> CString::trimLeftNoCase(CodePoint codePoint) const {
    return trimEnds(AnyOf(codePoint, Case::Ignored), TrimSides::Left);
}

P<IString> CString::trimRight(CodePoint codePoint) const {
    return trimEnds(AnyOf(codePoint, Case::Exact), TrimSides::Right);
}

P<IString> CString::trimRightNoCase(CodePoint codePoint) const {
    return trimEnds(AnyOf(codePoint, Case::Ignored), TrimSides::Right);
}

P<IString> CString::trimUTF16(const UTF16Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Both);
}

P<IString> CString::trimLatin1(const Latin1Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Both);
}

P<IString> CString::trimUTF32(const UTF32Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Both);
}

P<IString> CString::trimNoCaseUTF16(const UTF16Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Both);
}

P<IString> CString::trimNoCaseLatin1(const Latin1Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Both);
}

P<IString> CString::trimNoCaseUTF32(const UTF32Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Both);
}

P<IString> CString::trimLeftUTF16(const UTF16Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Left);
}

P<IString> CString::trimLeftLatin1(const Latin1Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Left);
}

P<IString> CString::trimLeftUTF32(const UTF32Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Left);
}

P<IString> CString::trimLeftNoCaseUTF16(const UTF16Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Left);
}

P<IString> CString::trimLeftNoCaseLatin1(const Latin1Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Left);
}

P<IString> CString::trimLeftNoCaseUTF32(const UTF32Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Left);
}

P<IString> CString::trimRightUTF16(const UTF16Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Right);
}

P<IString> CString::trimRightLatin1(const Latin1Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Right);
}

P<IString> CString::trimRightUTF32(const UTF32Set& set) const {
    return trimEnds(AnyOf(set, Case::Exact), TrimSides::Right);
}

P<IString> CString::trimRightNoCaseUTF16(const UTF16Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Right);
}

P<IString> CString::trimRightNoCaseLatin1(const Latin1Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Right);
}

P<IString> CString::trimRightNoCaseUTF32(const UTF32Set& set) const {
    return trimEnds(AnyOf(set, Case::Ignored), TrimSides::Right);
}

P<IString> CString::replaceUTF16(const wchar_t* from, const wchar_t* to) const {
    return replaceAll(Needle(from, Case::Exact), to);
}

P<IString> CString::replaceLatin1(const char* from, const char* to) const {
    return replaceAll(Needle(from, Case::Exact), to);
}

P<IString> CString::replace(const IString* from, const IString* to) const {
    return replaceAll(Needle(from, Case::Exact), to);
}

P<IString> CString::replaceChar(CodePoint from, CodePoint to) const {
    return replaceAll(AnyOf(from, Case::Exact), to);
}

P<IString> CString::replaceNoCaseUTF16(const wchar_t* from, const wchar_t* to) const {
    return replaceAll(Needle(from, Case::Ignored), to);
}

P<IString> CString::replaceNoCaseLatin1(const char* from, const char* to) const {
    return replaceAll(Needle(from, Case::Ignored), to);
}

P<IString> CString::replaceNoCase(const IString* from, const IString* to) const {
    return replaceAll(Needle(from, Case::Ignored), to);
}

P<IString> CString::replaceNoCaseChar(CodePoint from, CodePoint to) const {
    return replaceAll(AnyOf(from, Case::Ignored), to);
}

P<IString> CString::replaceAnyUTF16(const UTF16List& texts, const wchar_t* to) const {
    return replaceAll(AnyNeedle(texts, Case::Exact), to);
}

P<IString> CString::replaceAnyLatin1(const Latin1List& texts, const char* to) const {
    return replaceAll(AnyNeedle(texts, Case::Exact), to);
}

P<IString> CString::replaceAny(const StringList& texts, const IString* to) const {
    return replaceAll(AnyNeedle(texts, Case::Exact), to);
}

P<IString> CString::replaceAnyOfUTF16(const UTF16Set& set, const IString* to) const {
    return replaceAll(AnyOf(set, Case::Exact), to);
}

P<IString> CString::replaceAnyOfLatin1(const Latin1Set& set, const IString* to) const {
    return replaceAll(AnyOf(set, Case::Exact), to);
}

P<IString> CString::replaceAnyOfUTF32(const UTF32Set& set, const IString* to) const {
    return replaceAll(AnyOf(set, Case::Exact), to);
}

P<IString> CString::replaceAnyOfUTF16WithChar(const UTF16Set& set, CodePoint to) const {
    return replaceAll(AnyOf(set, Case::Exact), to);
}

P<IString> CString::replaceAnyOfLatin1WithChar(const Latin1Set& set, CodePoint to) const {
    return replaceAll(AnyOf(set, Case::Exact), to);
}

P<IString> CString::replaceAnyOfUTF32WithChar(const UTF32Set& set, CodePoint to) const {
    return replaceAll(AnyOf(set, Case::Exact), to);
}

P<IString> CString::replaceAnyNoCaseUTF16(const UTF16List& texts, const wchar_t* to) const {
    return replaceAll(AnyNeedle(texts, Case::Ignored), to);
}

P<IString> CString::replaceAnyNoCaseLatin1(const Latin1List& texts, const char* to) const {
    return replaceAll(AnyNeedle(texts, Case::Ignored), to);
}

P<IString> CString::replaceAnyNoCase(const StringList& texts, const IString* to) const {
    return replaceAll(AnyNeedle(texts, Case::Ignored), to);
}

P<IString> CString::replaceAnyOfNoCaseUTF16(const UTF16Set& set, const IString* to) const {
    return replaceAll(AnyOf(set, Case::Ignored), to);
}

P<IString> CString::replaceAnyOfNoCaseLatin1(const Latin1Set& set, const IString* to) const {
    return replaceAll(AnyOf(set, Case::Ignored), to);
}

P<IString> CString::replaceAnyOfNoCaseUTF32(const UTF32Set& set, const IString* to) const {
    return replaceAll(AnyOf(set, Case::Ignored), to);
}

P<IString> CString::replaceAnyOfNoCaseUTF16WithChar(const UTF16Set& set, CodePoint to) const {
    return replaceAll(AnyOf(set, Case::Ignored), to);
}

P<IString> CString::replaceAnyOfNoCaseLatin1WithChar(const Latin1Set& set, CodePoint to) const {
    return replaceAll(AnyOf(set, Case::Ignored), to);
}

P<IString> CString::replaceAnyOfNoCaseUTF32WithChar(const UTF32Set& set, CodePoint to) const {
    return replaceAll(AnyOf(set, Case::Ignored), to);
}

} // namespace tavo
