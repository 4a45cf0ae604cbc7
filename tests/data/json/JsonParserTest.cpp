/*
 * Pins down what the JSON parser accepts, what it makes of it and which error it throws, including
 * where it is more lenient than the JSON standard. Most tests go through parse, which makes a new
 * parser for each text; parseObject and parseElement build on it and unwrap the root. The stream
 * and file tests call a parser directly, and some use one several times to show that nothing
 * carries over from an earlier input. Positions in messages count bytes of UTF-16 text, two for
 * each character.
 */
#include <limits>
#include <variant>

#include "data/store/CJsonParser.h"
#include "data/stream/CMemoryIOStream.h"
#include "data/stream/StreamErrors.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

using testing::HasSubstr;

P<IVariant> parse(const String& text) {
    return createObject<CJsonParser>()->parseText(text);
}

P<CVariantMap> parseObject(const String& text) {
    const P<IVariant> root = parse(text);
    // The type is checked first, so a text with another root fails with a clear message instead of
    // a null pointer in the test.
    auto* map = dynamic_cast<CVariantMap*>(root.get());
    if (!map)
        throw std::runtime_error("no object: " + text.toStdString());
    return map;
}

// The value in "[text]".
P<IVariant> parseElement(const std::string& text) {
    // A bare value cannot be a root, because the parser skips everything before the first bracket.
    const P<IVariant> root = parse(String::fromUTF8("[" + text + "]"));
    auto* array = dynamic_cast<CVariantArray*>(root.get());
    // The count catches a text that was read as more than one value.
    if (!array || array->getCount() != 1)
        throw std::runtime_error("no single element: " + text);
    return array->getAt(0);
}

TEST(JsonParser, SkipsTextBeforeTheRootAndNeverReadsBeyondIt) {
    const auto map = parseObject(
        L"leading words, \"quoted\" too: {\"a\": [true, false, null, NULL, nUlL, {}, [ ]]} }}} \"\\q not json");
    // Any case of "null" is accepted, unlike "true" and "false". The empty object and the empty
    // array print as nothing, which leaves the bare commas at the end.
    EXPECT_EQ(map->get("a")->toString(), "true, false, null, null, null, , ");
    EXPECT_EQ(parseObject("{ \t\r\n }")->toString(), "");
    EXPECT_FALSE(parse(""));
}

TEST(JsonParser, ALaterDuplicateKeyWins) {
    const auto map = parseObject("{\"k\": 1, \"k\": \"two\"}");
    EXPECT_EQ(map->toString(), "Key: k\nValue: two\n");
}

TEST(JsonParser, StringsTakeEscapesAndKeepEverythingElse) {
    const auto map = parseObject(L"{\"s\": \"\\u00e9\\U00E9\\\"\\/\\\\\\b\\f\\n\\r\\t|raw\r\n\t\x01/\"}");
    EXPECT_EQ(map->getString("s", nullString), L"\u00e9\u00e9\"/\\\b\f\n\r\t|raw\r\n\t\x01/");
    EXPECT_EQ(parseObject("{\"\": \"\"}")->getString("", nullString), "");
}

TEST(JsonParser, CharactersBeyondTheBasicPlaneSurviveRawOrEscaped) {
    // The escaped form is a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, the same
    // character as the raw one.
    const auto map = parseObject(L"{\"raw\": \"\U0001F600\", \"escaped\": \"\\ud83d\\ude00\", \"\U0001F600\": 1}");
    EXPECT_EQ(map->getString("raw", nullString), L"\U0001F600");
    EXPECT_EQ(map->getString("escaped", nullString), L"\U0001F600");
    EXPECT_EQ(map->getInt64(L"\U0001F600", 0), 1);
    // The length counts the pair as one character.
    EXPECT_EQ(map->getString("raw", nullString).getLength(), 1);
}

// An integer or a double, as the parser decided.
using Number = std::variant<int64_t, double>;

// The variant keeps the type in the comparison: an int64_t 5 and a double 5.0 are not equal, so
// each case checks the parser's choice as well as the value.
Number parseNumber(const std::string& text) {
    const P<IVariant> value = parseElement(text);
    if (const auto* integer = dynamic_cast<const CVariantInt64*>(value.get()))
        return integer->getValue();
    if (const auto* floating = dynamic_cast<const CVariantDouble*>(value.get()))
        return floating->getValue();
    throw std::runtime_error("no number: " + text);
}

TEST(JsonParser, NumbersAreWholeWhenCloseToWholeWithAShortExponent) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // A millionth off still gives the integer 5, a hundred-thousandth does not. An exponent of 1
    // or -1 can keep a number whole, as 50e-1 gives 5, but 5e2 becomes the double 500.0 and 0.5e1
    // the double 5.0. 9007199254740993 is 2^53 + 1, which no double can hold, so integers must not
    // pass through one. 922337203685477581e1 exceeds the int64_t range and turns into a double. In
    // 0.0001e310 the exponent alone is beyond a double, though the value 1e306 is not.
    const std::pair<std::string, Number> cases[] = {
        {"5", int64_t{5}},
        {"-5", int64_t{-5}},
        {"5.0", int64_t{5}},
        {"5.000001", int64_t{5}},
        {"-5.000001", int64_t{-5}},
        {"5.00001", 5.00001},
        {"5.5", 5.5},
        {"5e1", int64_t{50}},
        {"5E+1", int64_t{50}},
        {"5e2", 500.0},
        {"5e-1", 0.5},
        {"50e-1", int64_t{5}},
        {"55e-1", 5.5},
        {"5.000001e-1", 0.5000001},
        {"0.5e1", 5.0},
        {"-", int64_t{0}},
        {"-0", int64_t{0}},
        {"9007199254740993", int64_t{9007199254740993}},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"922337203685477580e1", int64_t{9223372036854775800}},
        {"922337203685477581e1", 9223372036854775808.0},
        {"9223372036854775808", 9223372036854775808.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"0.1", 0.1},
        {"3.141592653589793", 3.141592653589793},
        {"-2.5e-10", -2.5e-10},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"5e-324", 5e-324},
        {"1e999", kInfinity},
        {"-1e999", -kInfinity},
        {"1e-999", 0.0},
        {"0.0001e310", 1e306},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseNumber(text), expected) << text;
}

template <class Error>
struct Failure {
    const char* text;
    const char* message;
};

TEST(JsonParser, BadTextThrowsTheErrorOfItsLevel) {
    // "[nul]" shows how positions count: the "]" is the fifth character, and after it 5 * 2 = 10
    // bytes have been read.
    const Failure<CJsonParserError> grammar[] = {
        {"[1,]", "unknown object for parse value"},
        {"[True]", "could not parse boolean value"},
        {"[FALSE]", "could not parse boolean value"},
        {"[fals]", "could not parse boolean value"},
        {"[\"\\q\"]", "unknown char in excaped string: q"},
        {"[\"abc\\", "unexspected end of stream"},
        {"[\"\\u12\"]", "could not parse unicode escaped string"},
        {"[\"\\u12", "stream size to small for reading unicode char"},
        {"[nul]", "Expected char 'l' not found at postion 10 - found ']'"},
        {"[1e10000]", "number exponent out of range"},
    };
    for (const auto& [text, message] : grammar) {
        EXPECT_THAT([&text = text] { parse(text); }, throwsError<CJsonParserError>(message)) << text;
        // Parses once more to get at the error's name. If nothing is thrown, the expectation above
        // has already failed.
        try {
            parse(text);
        } catch (const CJsonParserError& error) {
            EXPECT_EQ(error.getName(), "JSONParser Error");
        }
    }

    // In "[012]" the number ends after the 0, and in "[-a]" after the "-", which counts as 0; the
    // error is then about the missing "]".
    const Failure<CParseError> characters[] = {
        {"{\"a\":1,}", "Expected char '\"' not found at postion 16 - found '}'"},
        {"{\"a\" 1}", "Expected char ':' not found at postion 12 - found '1'"},
        {"[012]", "Expected char ']' not found at postion 6 - found '1'"},
        {"no brackets at all", "unexpected end of stream"},
        {"[\"abc", "unexpected end of stream"},
        {"[fals", "unexpected end of stream"},
        {"[1", "end of stream found while advancing ignored chars"},
        {"[1.5x", "Expected char ']' not found at postion 10 - found 'x'"},
        {"[-a]", "Expected char ']' not found at postion 6 - found 'a'"},
    };
    for (const auto& [text, message] : characters)
        EXPECT_THAT([&text = text] { parse(text); }, throwsError<CParseError>(message)) << text;

    // Text that ends inside "true" gives this error type, while "[fals" in the table above is
    // expected as CParseError.
    EXPECT_THROW(parse("[tru"), CEndOfStreamError);
    EXPECT_THROW(createObject<CJsonParser>()->parseStream(nullptr), CInvalidArgError);
}

// A caller's stream, positioned past a prefix, holding `text` as UTF-16.
P<CMemoryIOStream> streamOf(const std::wstring& text, int prefixBytes) {
    std::string bytes(prefixBytes, 'x');
    // Copies the characters as they lie in memory, two bytes each on Windows, with no byte order
    // mark in front.
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    auto stream = newMemoryIOStream(blockOf(bytes));
    stream->setPosition(prefixBytes);
    return stream;
}

TEST(JsonParser, ReadsACallersStreamUpToTheEndOfTheRootAndCountsInItsBytes) {
    const auto stream = streamOf(L"words {\"a\": [1, \"b\"]} rest", 4);
    EXPECT_EQ(createObject<CJsonParser>()->parseStream(stream.get())->toString(), "Key: a\nValue: 1, b\n");
    // "words " is 6 characters and the object 15, so 21 * 2 bytes are read after the 4 of the
    // prefix; " rest" stays for the caller.
    EXPECT_EQ(stream->getPosition(), 4 + 21 * 2);
    EXPECT_EQ(createObject<CJsonParser>()->parseStream(streamOf(L"[\"x\\ty\", \"\\u00e9\"]", 0).get())->toString(),
              L"x\ty, \u00e9");

    const auto parser = createObject<CJsonParser>();
    // The "1" ends at byte 12 of the text, and the 4 bytes before it count as well, which gives
    // 16.
    EXPECT_THAT([&] { parser->parseStream(streamOf(L"{\"a\" 1}", 4).get()); },
                throwsError<CParseError>("Expected char ':' not found at postion 16 - found '1'"));
    // A text after a stream reads from the text alone.
    EXPECT_EQ(parser->parseText("[2]")->toString(), "2");
    EXPECT_THROW(parser->parseStream(streamOf(L"[tru", 0).get()), CEndOfStreamError);
}

TEST(JsonParser, NestingIsBoundedBeforeTheStackIs) {
    const auto repeat = [](int count, std::string_view part) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += part;
        return text;
    };
    const auto arrays = [&](int levels) { return String::fromUTF8(repeat(levels, "[") + repeat(levels, "]")); };
    // The innermost "{}" is a level too, so two levels read {"a": {}}.
    const auto objects = [&](int levels) {
        return String::fromUTF8(repeat(levels - 1, "{\"a\": ") + "{}" + repeat(levels - 1, "}"));
    };
    // The limit itself is still allowed; one level more is refused.
    EXPECT_NO_THROW(parse(arrays(CJsonParser::kMaxDepth)));
    EXPECT_NO_THROW(parse(objects(CJsonParser::kMaxDepth)));
    const auto tooDeep = throwsError<CJsonParserError>("nesting deeper than 512 levels");
    EXPECT_THAT([&] { parse(arrays(CJsonParser::kMaxDepth + 1)); }, tooDeep);
    EXPECT_THAT([&] { parse(objects(CJsonParser::kMaxDepth + 1)); }, tooDeep);
    // No bracket is ever closed, so this error rather than an end-of-stream one shows that the
    // depth is checked on the way down, before the recursion can use up the stack.
    EXPECT_THAT([&] { parse(String::fromUTF8(repeat(100000, "["))); }, tooDeep);
}

TEST(JsonParser, ReadsAFileAsItsByteOrderMarkSays) {
    const ScratchFolder folder;
    const auto utf8 = folder.write("utf8.json", "\xEF\xBB\xBF{\"\xE4\xB8\xAD\": \"\xC3\xA9\"}");
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end: two for the mark and two for each bracket.
    const auto utf16 = folder.write("utf16.json", std::string("\xFF\xFE{\0}\0", 6));
    // Without a mark the file is read as UTF-8.
    const auto plain = folder.write("plain.json", "{\"\xE4\xB8\xAD\": 1}");
    const auto parser = createObject<CJsonParser>();
    EXPECT_EQ(parser->parseURI(utf8.get())->toString(), L"Key: \u4e2d\nValue: \u00e9\n");
    EXPECT_EQ(parser->parseURI(utf16.get())->toString(), "");
    EXPECT_EQ(parser->parseURI(plain.get())->toString(), L"Key: \u4e2d\nValue: 1\n");
    EXPECT_THROW(parser->parseURI(folder.uri("absent.json").get()), CFileNotFoundError);
}

TEST(JsonParser, RefusesAFileTooLargeForAnInt) {
    const ScratchFolder folder;
    // 3 GiB is 3221225472 bytes, above the int limit of 2147483647. Setting the length saves the
    // test from writing that much content.
    runUnix(folder, "truncate -s 3G huge.json");
    EXPECT_THAT([&] { createObject<CJsonParser>()->parseURI(folder.uri("huge.json").get()); },
                throwsError<CJsonParserError>(HasSubstr("too large")));
}

} // namespace
} // namespace tavo
