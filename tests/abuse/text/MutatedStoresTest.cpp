/*
 * Damages JSON and XML stores by seeded mutations and expects each text either to be refused with
 * an ordinary error or to be read into values that survive being written and read again. Both
 * tests pick an original by the index of the case, mutate it, load it and flatten the store into
 * text with describe. They then write the store, load the result into a second one and compare the
 * two descriptions. The JSON test also drives the parser and the printer directly, without a
 * store.
 */
#include <string>
#include <vector>

#include "data/collections/Enumerations.h"
#include "data/memory/IMemoryBlock.h"
#include "data/store/CJsonParser.h"
#include "data/store/CJsonPrinter.h"
#include "data/store/CJsonValueStore.h"
#include "data/store/CXmlValueStore.h"
#include "tests/support/AbuseCase.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"
#include "tests/support/Mutation.h"
#include "tests/support/ScratchFolder.h"

namespace tavo {
namespace {

using namespace std::string_view_literals;

// The sample in UTF-16 needs its sv suffix, or its first zero byte would end it. Its digit 1 is
// spelled \x31 because \0 followed by a plain 1 would be read as a single octal escape.
const std::string_view kJsonTexts[] = {
    R"({"a": 1, "b": [1, 2.5, -3e10, true, false, null, NULL], "c": {"d": "\u00e9\n\"x\"", "e": {}}, "f": ""})",
    R"([{"x": 1e999, "y": -1e-999}, "\ud800", "\ud83d\ude00", 0.00001, -0, 12345678901234567890123, 5e1, 5.000001])",
    "\xEF\xBB\xBF{\"bom\": \"\xC3\xA9\", \"n\": [[[[]]]], \"t\": true}",
    "\xFF\xFE{\0\"\0a\0\"\0:\0 \0\x31\0}\0"sv,
    "text first {\"a\": \"b\"} and after",
    "{}",
};

// What steers a parser of JSON: its punctuation, escapes, numbers at the limits, and the marks of the encodings.
const std::string_view kJsonWords[] = {"{"sv,        "}"sv,       "["sv,
                                       "]"sv,        "\""sv,      ":"sv,
                                       ","sv,        "\\"sv,      "\\u"sv,
                                       "\\ud800"sv,  "\\udc00"sv, "\\u00"sv,
                                       "1e99999"sv,  "-"sv,       "0."sv,
                                       ".5"sv,       "1e"sv,      "9223372036854775808"sv,
                                       "true"sv,     "nul"sv,     "\xEF\xBB\xBF"sv,
                                       "\xFF\xFE"sv, "\x00"sv,    "\xC3"sv};

const std::string_view kXmlTexts[] = {
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<valuestore a=\"1\" b=\"x &amp; &lt;y&gt; &#233;\" "
    "c=\"true\" __L__1=\"-5\" two__32__words=\"2.5\">\n  <sub d=\"9223372036854775807\">\n    <deeper e=\"QUJD\" />\n"
    "  </sub>\n  <sub2 />\n</valuestore>\n",
    "<valuestore><!-- a comment --><a x='1'><![CDATA[text]]></a><b y=\"&#x10FFFF;\"/>text<?pi?></valuestore>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE valuestore><valuestore n=\"\xE9\"/>",
    "<valuestore>\n<a><b><c><d z=\"\t\n\"/></c></b></a>\n</valuestore>",
};

// Beside markup, these hold pieces that upset the encoding: a byte order mark that may land
// mid-text, a declaration of UTF-16 over single bytes, and the first byte of a UTF-8 pair without
// its second. The suffix keeps "\x00" a word of one byte, where a plain literal would give an
// empty one.
const std::string_view kXmlWords[] = {"<"sv,
                                      ">"sv,
                                      "/>"sv,
                                      "</"sv,
                                      "<!--"sv,
                                      "-->"sv,
                                      "<![CDATA["sv,
                                      "]]>"sv,
                                      "&amp;"sv,
                                      "&#x10FFFF;"sv,
                                      "&#0;"sv,
                                      "&"sv,
                                      "\""sv,
                                      "'"sv,
                                      "="sv,
                                      "<?xml"sv,
                                      "?>"sv,
                                      "<!DOCTYPE"sv,
                                      "__L__"sv,
                                      "__32__"sv,
                                      "<a>"sv,
                                      "\xEF\xBB\xBF"sv,
                                      "encoding=\"UTF-16\""sv,
                                      "\x00"sv,
                                      "\xC3"sv};

// A store of many values, most of its bytes their texts, where damage mostly leaves the file readable.
std::string manyValues(bool json) {
    std::string text = json ? "{" : "<valuestore";
    for (int value = 0; value < 24; ++value) {
        const std::string name = "value" + std::to_string(value);
        // Every third value is a number, of either sign: value 0 gives -50000 and value 9 gives
        // 71271 - 50000 = 21271. Both formats quote it, so a getter of numbers has text to
        // convert.
        const std::string content = value % 3 == 0 ? std::to_string(value * 7919 - 50000) : "text of the value " + name;
        // JSON needs a comma before every value but the first, while each XML attribute just
        // follows a space.
        text += json ? (value ? ", \"" : "\"") + name + "\": \"" + content + "\"" : " " + name + "=\"" + content + "\"";
    }
    return text + (json ? ", \"sub\": {\"a\": 1, \"b\": [1, 2]}}" : ">\n\t<sub a=\"1\" b=\"two\" />\n</valuestore>\n");
}

// Every name, value and sub store, read with every getter; the order of names is the store's own.
void describe(IValueStore& store, std::string& out, int depth = 0) {
    for (const P<IConstEnum> names = store.getValueNames(); names->hasMoreElements();) {
        const String name = nextString(names);
        // Tells a value that really is "-" from the default: the first prints as "name=-", a
        // missing one as "name=- (none)".
        bool found = false;
        out += std::string(depth, ' ') + name.toStdString() + "=" + store.getString(name, "-", &found).toStdString();
        out += found ? "\n" : " (none)\n";
        // The plus turns each lambda into a plain function pointer, which gives the list one
        // element type. The values read are dropped, as these calls are made only to see that
        // nothing but a CException comes out of them.
        for (const auto& get : {+[](IValueStore&s, const String&n) { s.getInt(n, 0); },
                                +[](IValueStore&s, const String&n) { s.getInt64(n, 0); },
                                +[](IValueStore&s, const String&n) { s.getBool(n, false); },
                                +[](IValueStore&s, const String&n) { s.getDouble(n, 0); },
                                +[](IValueStore&s, const String&n) { s.getBinary(n, nullptr); }}) {
            try {
                get(store, name);
            } catch (const CException&) { // a number that does not parse; JSON keeps no binary values
            }
        }
    }
    for (const P<IConstEnum> names = store.getSubStoreNames(); names->hasMoreElements();) {
        const String name = nextString(names);
        out += std::string(depth, ' ') + name.toStdString() + ":\n";
        // A sub store that comes back null still has its name in the text. Each level indents by
        // one more space, so the same names at different depths describe differently.
        if (const P<IValueStore> sub = store.getSubStore(name, StoreMode::kRead))
            describe(*sub, out, depth + 1);
    }
}

std::string describe(IValueStore& store) {
    std::string out;
    describe(store, out);
    return out;
}

TEST(MutatedStores, JsonParsesOrFailsAndPrintsWhatItParsesAgain) {
    const int count = abuseCount(3000, 100'000);
    const std::string json = manyValues(true);
    // Counts the texts that got through parser and printer without an error; the loading by the
    // store further down is not counted.
    int parsed = 0;
    runAbuseCases(count, [&](int index, uint32_t seed) {
        // Even cases damage the large generated store, odd ones take the short samples in turn:
        // case 1 takes the first, case 3 the second, and case 13 is back at the first, as 13 / 2 %
        // 6 is 0.
        const std::string_view original = index % 2 ? kJsonTexts[index / 2 % std::size(kJsonTexts)] : json;
        const Mutation mutation = mutate(original, seed, kJsonWords);
        const std::string what = "seed " + std::to_string(seed) + ": " + mutation.recipe;
        const AbuseCase current(what);

        // The printer keeps six digits of a double, so a text settles once it has been printed.
        parsed += expectOnlyErrors(what, [&] {
            const P<IVariant> root = createObject<CJsonParser>()->parseText(String::fromUTF8(mutation.bytes));
            for (const bool pretty : {false, true}) {
                const auto reprint = [&](const String& text) {
                    return createObject<CJsonPrinter>(pretty)->print(
                        createObject<CJsonParser>()->parseText(text).get());
                };
                // This is the second printing, made from the parsed first one, when the digits
                // have already been cut. The third, below, must equal it.
                const String settled = reprint(createObject<CJsonPrinter>(pretty)->print(root.get()));
                String again;
                EXPECT_TRUE(expectOnlyErrors(what, [&] { again = reprint(settled); }))
                    << what << "\nprinted as " << settled.toStdString();
                // Compared in UTF-16 units, which can hold even half a surrogate pair, as UTF-8
                // cannot.
                EXPECT_EQ(again.toWide(), settled.toWide()) << what;
            }
        });

        // The store reads bytes, which may name their own encoding.
        const auto store = createObject<CJsonValueStore>(createObject<CVariantMap>().get());
        if (expectOnlyErrors(what, [&] { store->load(createObject<CByteVectorStream>(mutation.bytes).get()); })) {
            // Taken before the store is written, so that it tells what was loaded. Comparing
            // descriptions instead of bytes leaves the writer free to lay out the text
            // differently.
            const std::string described = describe(*store);
            const auto out = createObject<CByteVectorStream>();
            store->store(out.get());
            const auto again = createObject<CJsonValueStore>(createObject<CVariantMap>().get());
            // The stream just written to is also the one read from. What the store wrote itself
            // must load, so an error that was fine for the damaged text is a failure here.
            EXPECT_TRUE(expectOnlyErrors(what, [&] { again->load(out.get()); })) << what;
            EXPECT_EQ(describe(*again), described) << what;
        }
    });
    std::printf("Of %d damaged JSON texts, %d parsed.\n", count, parsed);
}

TEST(MutatedStores, XmlFilesOpenOrFailAndAreWrittenAsTheyWereRead) {
    const ScratchFolder folder;
    const auto factory = createObject<CXmlValueStoreFactory>();
    const P<IURI> uri = folder.uri("s.xml");
    const int count = abuseCount(1000, 100'000);
    const std::string xml = manyValues(false);
    int opened = 0;
    runAbuseCases(count, [&](int index, uint32_t seed) {
        const std::string_view original = index % 2 ? kXmlTexts[index / 2 % std::size(kXmlTexts)] : xml;
        const Mutation mutation = mutate(original, seed, kXmlWords);
        const std::string what = "seed " + std::to_string(seed) + ": " + mutation.recipe;
        const AbuseCase current(what);
        folder.write("s.xml", mutation.bytes);

        P<IValueStore> store;
        // A refused file ends the case, as there is nothing to write back. Writing is asked for at
        // once because the change below needs it.
        if (!expectOnlyErrors(what, [&] { store = factory->createValueStore(uri.get(), StoreMode::kReadWrite); }))
            return;
        ++opened;
        const std::string described = describe(*store);
        // A change writes the whole file, and taking it back leaves what was read.
        expectOnlyErrors(what, [&] {
            // None of the originals has a value of this name; otherwise removing it would take
            // away something that was read. An error in this step does not end the case, and the
            // file must still describe as before.
            store->setString("written", "1");
            store->removeValue("written");
        });
        // Lets go of the writing store first, so that the next one is opened from the file with no
        // writer held here.
        store = nullptr;
        P<IValueStore> again;
        EXPECT_TRUE(expectOnlyErrors(what, [&] { again = factory->createValueStore(uri.get(), StoreMode::kRead); }))
            << what << "\nwritten as " << folder.read("s.xml");
        // Null if the file did not open again, which the expectation above has reported without
        // stopping the case.
        if (again) {
            EXPECT_EQ(describe(*again), described) << what << "\nwritten as " << folder.read("s.xml");
        }
    });
    std::printf("Of %d damaged XML files, %d opened.\n", count, opened);
}

} // namespace
} // namespace tavo
