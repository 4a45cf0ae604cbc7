/*
 * Checks the text that CJsonPrinter produces from hand-built variant trees: layout, key order,
 * escapes and number forms. Trees are built in memory and passed to the print helper or to the
 * static escape method, and the result is compared character by character. Two tests also send the
 * text through CJsonParser, so printer and parser must agree on escapes and on which numbers count
 * as integers.
 */
#include <limits>

#include "data/store/CJsonParser.h"
#include "data/store/CJsonPrinter.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

String print(const IVariant* value, bool pretty) {
    return createObject<CJsonPrinter>(pretty)->print(value);
}

// Adds "b" before "a", so a correct result shows that the printer's order comes from the keys and
// not from insertion. The map must hold its own reference to the array, because the local one ends
// on return.
P<CVariantMap> makeSample() {
    auto map = createObject<CVariantMap>();
    const auto array = createObject<CVariantArray>();
    array->add(createObject<CVariantBoolean>(true).get());
    array->add(createObject<CVariantNull>().get());
    map->set("b", array.get());
    map->setInt64("a", 1);
    return map;
}

TEST(JsonPrinter, WritesCompactOrOneItemToALine) {
    const auto sample = makeSample();
    EXPECT_EQ(print(sample.get(), false), "{\"a\":1,\"b\":[true,null]}");
    EXPECT_EQ(print(sample.get(), true), "{\n\t\"a\": 1,\n\t\"b\": [\n\t\ttrue,\n\t\tnull\n\t]\n}");

    // An empty container has a compact form without any space, but the pretty form keeps one blank
    // line between its brackets, at the top level as well as nested.
    sample->set("a", createObject<CVariantMap>().get());
    sample->set("b", createObject<CVariantArray>().get());
    EXPECT_EQ(print(sample.get(), false), "{\"a\":{},\"b\":[]}");
    const auto printer = createObject<CJsonPrinter>(true);
    const String pretty = printer->print(sample.get());
    EXPECT_EQ(pretty, "{\n\t\"a\": {\n\n\t},\n\t\"b\": [\n\n\t]\n}");
    // Printing twice with one printer must give the same text, so no indentation or output may be
    // left over from the first run.
    EXPECT_EQ(printer->print(sample.get()), pretty);
    EXPECT_EQ(print(createObject<CVariantMap>().get(), true), "{\n\n}");
}

TEST(JsonPrinter, KeysComeInCodePointOrderAndAreEscapedLikeValues) {
    const auto map = createObject<CVariantMap>();
    for (const wchar_t* key : {L"b", L"a\"\\", L"B", L"\u00e9"})
        map->setInt64(key, 0);
    EXPECT_EQ(print(map.get(), false), L"{\"B\":0,\"a\\\"\\\\\":0,\"b\":0,\"\u00e9\":0}");
}

TEST(JsonPrinter, EscapesOnlyWhatJsonMust) {
    const String text(L"\"\\\t\b\f\n\r\x01\x1f\x7f/\u00e9\U0001F600");
    EXPECT_EQ(CJsonPrinter::escape(text), L"\\\"\\\\\\t\\b\\f\\n\\r\\u0001\\u001f\x7f/\u00e9\U0001F600");
    // The explicit length of 5 carries the text past its embedded zero, which would otherwise end
    // it after "a".
    EXPECT_EQ(CJsonPrinter::escape(String::fromWide(std::wstring(L"a\0b\x0b\x1b", 5))), "a\\u0000b\\u000b\\u001b");
    // Half a surrogate pair, which a file's UTF-8 would lose.
    EXPECT_EQ(CJsonPrinter::escape(String::fromWide(L"\xD800"
                                                    L"a\xDC00\xD83D\xDE00\xDBFF")),
              L"\\ud800a\\udc00\U0001F600\\udbff");

    const auto map = createObject<CVariantMap>();
    map->set("s", createObject<CVariantString>(text).get());
    EXPECT_EQ(createObject<CJsonParser>()->parseText(print(map.get(), false))->toString(),
              "Key: s\nValue: " + text + "\n");
}

TEST(JsonPrinter, DoublesKeepSixDigitsAndWhatJsonCannotHoldIsNull) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Six significant digits remain, so 1.23456789 becomes 1.23457, and exponents have at least
    // three digits, as in 2e+006. A whole value such as 100.0 loses its decimal point.
    const std::pair<double, const char*> doubles[] = {
        {100.0, "100"},          {0.1, "0.1"},        {2.5, "2.5"},
        {2e6, "2e+006"},         {0.00001, "1e-005"}, {-1.5e-300, "-1.5e-300"},
        {1.23456789, "1.23457"}, {kNaN, "null"},      {kInfinity, "null"},
        {-kInfinity, "null"},
    };
    for (const auto& [value, text] : doubles) {
        const auto array = createObject<CVariantArray>();
        array->add(createObject<CVariantDouble>(value).get());
        EXPECT_EQ(print(array.get(), false), "[" + String(text) + "]") << value;
    }

    const auto map = createObject<CVariantMap>();
    // A member set to a null pointer keeps its key and prints as null, just as a null root does.
    map->set("absent", nullptr);
    map->set("i32", createObject<CVariantInt32>(INT32_MIN).get());
    map->set("i64", createObject<CVariantInt64>(INT64_MIN).get());
    map->set("u64", createObject<CVariantUInt64>(UINT64_MAX).get());
    EXPECT_EQ(print(map.get(), false), "{\"absent\":null,\"i32\":-2147483648,\"i64\":-9223372036854775808,\"u64\":-1}");
    EXPECT_EQ(print(nullptr, false), "null");
}

TEST(JsonPrinter, TheParserReadsBackWhatItWrites) {
    const auto sample = makeSample();
    const auto inner = createObject<CVariantMap>();
    inner->setDouble("whole", 100.0);
    inner->setDouble("half", -0.5);
    inner->set("text", createObject<CVariantString>(String(L"\u4e2d \"\U0001F600\"\r\n")).get());
    sample->set("inner", inner.get());
    for (const bool pretty : {false, true}) {
        const P<IVariant> back = createObject<CJsonParser>()->parseText(print(sample.get(), pretty));
        auto* map = dynamic_cast<CVariantMap*>(back.get());
        ASSERT_TRUE(map);
        // The double 100.0 was printed as 100, so the parser makes an integer of it and getInt64
        // finds it.
        EXPECT_EQ(map->getMap("inner", nullptr)->getInt64("whole", 0), 100);
        // The sample holds this same inner map, so the change reaches it too. The double is put
        // back below, or the pretty pass would start from an integer.
        inner->setInt64("whole", 100);
        EXPECT_EQ(print(map, pretty), print(sample.get(), pretty));
        inner->setDouble("whole", 100.0);
    }
}

} // namespace
} // namespace tavo
