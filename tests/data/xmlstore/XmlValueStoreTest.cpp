/*
 * Runs the XML value store against real files in a scratch folder. The tests open a store with
 * open(), change it, and then compare the bytes on disk or open the file again to see what a fresh
 * store reads. A change reaches the file at once, also when it is made through a sub-store, so the
 * file can be checked right after a single setter. Hand-written files supply texts that the store
 * would not write itself, and malformed ones must end in a CParseError that names the file and the
 * line.
 */
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "data/collections/Enumerations.h"
#include "data/memory/ByteText.h"
#include "data/memory/IMemoryBlock.h"
#include "data/store/CXmlValueStore.h"
#include "data/uri/CURI.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnixTools.h"
#include "tests/support/ValueSamples.h"

namespace tavo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace std::literals;

// The UTF-8 byte order mark, three bytes long. The store puts it in front of what it writes, so
// expected contents start with it.
constexpr char kMark[] = "\xef\xbb\xbf";

// The factory gives null for a URI that it does not serve and throws CParseError for a file that
// does not parse, so a test that expects success can use the result directly.
P<IValueStore> open(const P<IURI>& uri, int mode = StoreMode::kReadWrite) {
    return createObject<CXmlValueStoreFactory>()->createValueStore(uri.get(), mode);
}

// Builds a file in which the element at depth n opens on line n, because each opening tag ends its
// line. The line in a parse error therefore tells the depth at which reading stopped. The closing
// tags share the line after the last opening tag.
std::string nested(int depth) {
    std::string text = kMark;
    for (int i = 0; i < depth; ++i)
        text += "<a>\n";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST(XmlValueStore, TheFactoryServesXmlFilesOnly) {
    const ScratchFolder folder;
    const auto factory = createObject<CXmlValueStoreFactory>();
    const auto make = [&](const String& text) { return factory->createValueStore(createObject<CURI>(text).get(), 3); };
    // Neither the scheme nor the extension depends on upper or lower case.
    EXPECT_TRUE(make(folder.uri("Settings.XML")->toString().replace("file:", "FILE:")));
    // The extension is taken from the path alone; a query and a fragment after it do not hide it.
    EXPECT_TRUE(make(folder.uri("a.xml")->toString() + "?query#fragment"));
    EXPECT_FALSE(make(folder.uri("a.json")->toString()));
    EXPECT_FALSE(make(folder.uri("a.txt")->toString()));
    // A bare name has no scheme, and the next URI has the right extension under another scheme.
    // Both must fail, since either condition alone is not enough.
    EXPECT_FALSE(make("a.xml"));
    EXPECT_FALSE(make("registry:HKEY_CURRENT_USER/a.xml"));
    EXPECT_FALSE(factory->createValueStore(nullptr, 3));
    EXPECT_FALSE(folder.exists("Settings.XML")) << "opening writes nothing";
}

TEST(XmlValueStore, WritesTheFileAtEveryChange) {
    const ScratchFolder folder;
    const auto store = open(folder.uri("s.xml"));
    EXPECT_THAT(readStrings(store->getValueNames()), IsEmpty());
    // In read mode a missing child gives null and is not created, so looking for it leaves no file
    // behind either.
    EXPECT_FALSE(store->getSubStore("missing", StoreMode::kRead));
    EXPECT_FALSE(folder.exists("s.xml"));

    store->setInt("x", 5);
    EXPECT_EQ(folder.read("s.xml"), std::string(kMark) + "<valuestore x=\"5\" />\n");
    store->setInt("width", 640);
    // The sub-store is a temporary, yet its value must be in the file below: it writes through its
    // root and needs no flush.
    store->getSubStore("main window", StoreMode::kReadWrite)->setBool("1st", true);
    store->setInt("x", 6);
    // Setting x again changes it in place, so it stays in front of width. In the child's names the
    // space becomes __32__, its decimal code, and __L__ stands before the digit that an XML name
    // cannot start with.
    EXPECT_EQ(folder.read("s.xml"), std::string(kMark) +
                                        "<valuestore x=\"6\" width=\"640\">\n"
                                        "\t<main__32__window __L__1st=\"true\" />\n"
                                        "</valuestore>\n");
    EXPECT_THAT(readStrings(store->getValueNames()), ElementsAre("x", "width"));
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("main window"));

    // Overwriting the file shows whether the next call writes: had removing an unknown name been
    // skipped as no change, this text would still be there.
    folder.write("s.xml", "changed behind the store's back");
    store->removeValue("never set");
    // Skips the three bytes of the mark and compares the 16 characters up to the value 6.
    EXPECT_EQ(folder.read("s.xml").substr(3, 16), "<valuestore x=\"6") << "a removal writes in any case";
    store->removeSubStore("main window");
    EXPECT_FALSE(store->hasSubStore("main window"));
    // Removing a child that is already gone is no error and leaves the same contents.
    store->removeSubStore("main window");
    EXPECT_EQ(folder.read("s.xml"), std::string(kMark) + "<valuestore x=\"6\" width=\"640\" />\n");
}

TEST(XmlValueStore, EscapesNamesThatWouldNotBeXml) {
    // Each pair is a name and its key in the file, checked in both directions. A hyphen needs
    // __L__ at the front only, so \"a-1\" stays as it is, and letters beyond ASCII are kept.
    const std::pair<const wchar_t*, const wchar_t*> names[] = {
        {L"2nd try", L"__L__2nd__32__try"}, {L"-x", L"__L__-x"}, {L"a-1", L"a-1"}, {L"\u540d\u524d", L"\u540d\u524d"}};
    for (const auto& [name, key] : names) {
        EXPECT_EQ(CXmlValueStore::escapeKey(name), key);
        EXPECT_EQ(CXmlValueStore::unescapeKey(key), name);
    }
    // Unescaping takes the marks wherever they stand: __L__ vanishes from the middle and __32__
    // becomes a space, although escaping would not put __L__ there.
    EXPECT_EQ(CXmlValueStore::unescapeKey("a__L__b__32__"), "ab ");

    const ScratchFolder folder;
    const auto store = open(folder.uri("n.xml"));
    store->setString("2nd try", "v");
    EXPECT_THAT(folder.read("n.xml"), testing::HasSubstr("__L__2nd__32__try=\"v\""));
    EXPECT_THAT(readStrings(open(folder.uri("n.xml"))->getValueNames()), ElementsAre("2nd try"));

    // Names that the file could not give back are refused before anything changes.
    const std::string before = folder.read("n.xml");
    for (const wchar_t* name : {L"", L"a/b", L"a\"b", L".a", L"\ufeffa", L"a=b"}) {
        EXPECT_THROW(store->setInt(name, 1), CInvalidArgError) << String(name).toStdString();
        EXPECT_THROW(store->getSubStore(name, StoreMode::kReadWrite), CInvalidArgError);
        // Reading is milder than writing: a name that cannot exist is simply not found, where the
        // setters and a sub-store opened for writing throw.
        EXPECT_FALSE(store->getSubStore(name, StoreMode::kRead));
        EXPECT_FALSE(store->hasValue(name));
    }
    EXPECT_EQ(folder.read("n.xml"), before);
    EXPECT_THAT(readStrings(store->getValueNames()), ElementsAre("2nd try"));
}

// Reads a hand-written file to pin down three cases for each getter: a missing value gives the
// default, an empty one counts as found, and a text that is not of the type either throws or has a
// fixed meaning.
TEST(XmlValueStore, GettersReadTheTextsOfTheFile) {
    const ScratchFolder folder;
    const auto uri =
        folder.write("g.xml", std::string(kMark) +
                                  "<settings empty=\"\" yes=\"TRUE\" one=\"1\" bad=\"12x\" notnumber=\"1e9x\" "
                                  "b64=\"AAEC/w==\" name=\"&#x263A; &amp;\" control=\"a&#x01;z\">\n"
                                  "\t<twice a=\"1\" />\n\t<twice a=\"2\" />\n</settings>\n");
    const auto store = open(uri);
    bool found = false;
    // An empty text is a value, so it reads as 0 and not as the default 7. The found flag is what
    // tells it from a missing one.
    EXPECT_EQ(store->getInt("empty", 7, &found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getInt("missing", 7, &found), 7);
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getInt64("empty", 7), 0);
    EXPECT_EQ(store->getDouble("empty", 7), 0);
    EXPECT_EQ(store->getDouble("missing", 0.1234567), 0.1234567) << "the default is given back unrounded";
    EXPECT_EQ(store->getDouble("one", 0), 1);
    // The comparison is exact: \"TRUE\" and \"1\" read as false. The default of true does not come
    // through, because the value exists.
    EXPECT_FALSE(store->getBool("yes", true)) << "only \"true\" is true";
    EXPECT_FALSE(store->getBool("one", true));
    EXPECT_TRUE(store->getBool("missing", true, &found));
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getString("name", "", &found), L"\u263a &");
    EXPECT_EQ(store->getString("control", ""), L"a\x01z") << "what the store wrote before it refused it";
    // The number has to use up the whole text. \"12x\" does not read as 12, nor \"1e9x\" as 1e9.
    EXPECT_THAT([&] { store->getInt("bad", 0); }, throwsError<CParseError>("Error parsing integer."));
    EXPECT_THAT([&] { store->getInt64("bad", 0); }, throwsError<CParseError>("Error parsing integer."));
    EXPECT_THAT([&] { store->getDouble("notnumber", 0); },
                throwsError<CParseError>("Error parsing floating point value."));

    const P<IMemoryBlock> fallback = blockOf("default");
    // The length 4 is needed because the first byte is zero; without it the expected string would
    // end before it began.
    EXPECT_EQ(contentOf(store->getBinary("b64", fallback.get(), &found)), std::string("\0\1\2\xff", 4));
    EXPECT_TRUE(found);
    // Unlike the numbers, an empty binary value gives the fallback block itself, while found is
    // still true. The caller has to look at the flag to tell this from a missing value.
    EXPECT_EQ(store->getBinary("empty", fallback.get(), &found), fallback);
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getBinary("missing", fallback.get(), &found), fallback);
    EXPECT_FALSE(found);
    EXPECT_FALSE(store->getBinary("missing", nullptr));

    // Children of the same name are listed as often as they occur, but access by name reaches the
    // first one, where a is 1.
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("twice", "twice"));
    EXPECT_EQ(store->getSubStore("twice", StoreMode::kRead)->getInt("a", 0), 1);

    // One setter rewrites the whole file, so this also shows what happens to the parts that were
    // merely read: the control character goes out again as a reference.
    store->setInt("new", 1);
    EXPECT_THAT(folder.read("g.xml"), testing::StartsWith(std::string(kMark) + "<settings empty=\"\""))
        << "the root keeps the name it was read with";
    EXPECT_THAT(folder.read("g.xml"), testing::HasSubstr(" control=\"a&#x01;z\""));
}

TEST(XmlValueStore, TheOperationsOfOtherStoresAreNotImplemented) {
    const ScratchFolder folder;
    const auto store = open(folder.uri("x.xml"));
    // The messages are checked for the method's name, so that a caller can see from the error
    // which operation the store lacks.
    EXPECT_THAT([&] { store->load(nullptr); }, throwsError<CMethodNotImplementedError>(testing::HasSubstr("::load")));
    EXPECT_THAT([&] { store->store(nullptr); }, throwsError<CMethodNotImplementedError>(testing::HasSubstr("::store")));
    EXPECT_THAT([&] { store->assignTo(store.get()); },
                throwsError<CMethodNotImplementedError>(testing::HasSubstr("CXmlValueStore::assignTo")));
    EXPECT_THROW(store->setBinaryBlock("b", blockOf("x").get()), CMethodNotImplementedError);
    EXPECT_FALSE(folder.exists("x.xml"));
}

// The names that only this store holds: markup is escaped in the file, and an XML name cannot hold quotes.
const ValueSample kOwnSamples[] = {
    {"markup", L"<a href=\"x\">&amp; &#x41; &#65; &#x"},
    {"\u540d\u524d key", L"a name beyond ASCII"},
};

// Must pass the same samples and the same binary flag as expectSamples(), or the check would look
// for values that were never written.
void writeSamples(IValueStore& store) {
    writeValueSamples(store, kOwnSamples, WithBinary::yes);
}

void expectSamples(IValueStore& store) {
    expectValueSamples(store, kOwnSamples, WithBinary::yes);
}

TEST(XmlValueStore, EveryValueComesBackFromTheFile) {
    const ScratchFolder folder;
    // The inner block ends the writing store before the file is opened again, so the values
    // checked below can come from nowhere but the file.
    const auto uri = folder.uri("table.xml");
    {
        const auto store = open(uri);
        writeSamples(*store);
        // The same samples go two levels down as well, since nested elements pass through the same
        // escaping as attributes of the root.
        writeSamples(*store->getSubStore("nested", StoreMode::kWrite)->getSubStore("deeper", StoreMode::kWrite));
        store->flush();
    }
    const auto store = open(uri, StoreMode::kRead);
    expectSamples(*store);
    expectSamples(*store->getSubStore("nested", StoreMode::kRead)->getSubStore("deeper", StoreMode::kRead));
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("nested"));
}

// A text that XML cannot hold is tried as a value and as a name, one that it can as a value. Where `utf8` is given,
// the text is a UTF-8 string of those bytes.
struct CharCase {
    const char* what;
    // A view, not a pointer, so that a text can hold U+0000; the sample with it needs the sv
    // suffix to keep its length.
    std::wstring_view wide;
    std::string_view utf8 = {};
    bool held = false;

    // The wide text is used when there are no bytes. A surrogate encoded in UTF-8 can only be
    // given as bytes, because fromUTF8() is the conversion under test there.
    String text() const { return utf8.empty() ? String::fromWide(wide) : String::fromUTF8(utf8); }
};

// The position in this table gives a value its name, v0, v1 and so on, and the loops that write
// and read back rely on it. In the texts with a hexadecimal escape before a letter, z ends the
// escape, which a hex digit would extend.
const CharCase kCharCases[] = {
    {"U+0000", L"a\0z"sv},
    {"U+0001", L"a\x01z"},
    {"U+001F", L"a\x1fz"},
    {"U+FFFE", L"a\xfffez"},
    {"U+FFFF", L"a\xffffz"},
    {"a lone high surrogate", L"a\xd800z"},
    {"a lone low surrogate", L"a\xdc00z"},
    {"a pair the wrong way round", L"a\xdc00\xd800z"},
    {"a surrogate in a UTF-8 string", {}, "a\xed\xa0\x80z"},
    {"tab, LF and CR", L"a\tb\nc\r\nd\r", {}, true},
    {"beyond the BMP", L"a\U0001F600z", {}, true},
    {"U+007F to U+009F, U+FFFD", L"\x7f\x80\x9f\xfffd", {}, true},
    {"references as text", L"&#x1; &#0; &#xFFFE;", {}, true},
};

// Hexadecimal keeps line ends and spaces in a value from breaking the line format, and keeps the
// comparison free of console encodings.
std::string hexOf(const std::string& bytes) {
    return bytesToHex(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size())).toStdString();
}

// The attributes of the root, then the names of its children, as hexadecimal UTF-8, the way Python's own XML reader
// sees them.
constexpr char kStrictReader[] = R"(
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
for name, value in root.attrib.items():
    print(name.encode().hex(), value.encode().hex())
for child in root:
    print(child.tag.encode().hex())
)";

// Sends each sample through the store and collects in attributes what an independent reader should
// print. A refused text must leave no trace in the file, in the values or among the children; a
// text that can be held must come out of the file unchanged for both readers.
TEST(XmlValueStore, RefusesWhatXmlCannotHoldAndAStrictReaderReadsTheRest) {
    const ScratchFolder folder;
    const auto uri = folder.uri("c.xml");
    const auto store = open(uri);
    // What a name that loses its surrogates would find.
    store->setString("az", "kept");
    // A child of the same name, so that a sub-store name losing its surrogates would be noticed
    // like a value name.
    store->getSubStore("az", StoreMode::kWrite);
    std::string attributes = hexOf("az") + ' ' + hexOf("kept") + '\n';

    // The name is checked in each kind of setter and not just in setString(), so each one gets the
    // refused text as its name.
    const std::function<void(const String&)> setters[] = {
        [&](const String& name) { store->setString(name, "v"); },
        [&](const String& name) { store->setInt(name, 1); },
        [&](const String& name) { store->setInt64(name, 1); },
        [&](const String& name) { store->setBool(name, true); },
        [&](const String& name) { store->setDouble(name, 1); },
        [&](const String& name) { store->setBinary(name, "x", 1); },
        [&](const String& name) { store->getSubStore(name, StoreMode::kWrite); },
    };
    for (size_t index = 0; index < std::size(kCharCases); ++index) {
        const CharCase& sample = kCharCases[index];
        SCOPED_TRACE(sample.what);
        const String name = String::fromUTF8("v" + std::to_string(index)), text = sample.text();
        if (sample.held) {
            store->setString(name, text);
            attributes += hexOf(name.toStdString()) + ' ' + hexOf(text.toStdString()) + '\n';
            continue;
        }
        // Taken anew for each refused sample, because the samples that are held add to the file in
        // between.
        const std::string before = folder.read("c.xml");
        EXPECT_THROW(store->setString(name, text), CInvalidArgError);
        for (const auto& set : setters)
            EXPECT_THROW(set(text), CInvalidArgError);
        EXPECT_EQ(folder.read("c.xml"), before);
        EXPECT_FALSE(store->hasValue(name));
        EXPECT_FALSE(store->hasValue(text));
        EXPECT_FALSE(store->getSubStore(text, StoreMode::kRead));
    }
    EXPECT_EQ(readStrings(store->getSubStoreNames()), std::vector<String>{"az"});

    folder.write("reader.py", kStrictReader);
    // An XML reader turns a literal tab or line end inside an attribute into a space. The output
    // therefore matches only if the store wrote these characters as references.
    EXPECT_EQ(runUnix(folder, "/usr/bin/python3 reader.py c.xml"), attributes + hexOf("az") + '\n');
    const auto reopened = open(uri, StoreMode::kRead);
    for (size_t index = 0; index < std::size(kCharCases); ++index) {
        if (kCharCases[index].held) {
            EXPECT_EQ(reopened->getString(String::fromUTF8("v" + std::to_string(index)), "").toWide(),
                      kCharCases[index].text().toWide())
                << kCharCases[index].what;
        }
    }
}

// NaN keeps its sign; the infinities are equal to themselves.
testing::Matcher<double> isDouble(double expected) {
    // NanSensitiveDoubleEq takes any two NaNs as equal, whatever their sign, so the sign bit is
    // compared separately.
    return testing::AllOf(testing::NanSensitiveDoubleEq(expected),
                          testing::ResultOf([](double value) { return std::signbit(value); }, std::signbit(expected)));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(XmlValueStore, NaNAndTheInfinitiesComeBackInTheTextsOfTheCRuntime) {
    const ScratchFolder folder;
    const auto uri = folder.uri("d.xml");
    const std::pair<double, const char*> written[] = {
        {kNaN, "1.#QNAN"}, {-kNaN, "-1.#IND"}, {kInfinity, "1.#INF"}, {-kInfinity, "-1.#INF"}};
    std::string file = std::string(kMark) + "<valuestore";
    for (size_t index = 0; index < std::size(written); ++index) {
        // Opens the file anew for each value, so the texts written before are read and written
        // again on the way: n0 goes through three more rounds before the comparison.
        open(uri)->setDouble(String::fromUTF8("n" + std::to_string(index)), written[index].first);
        file += " n" + std::to_string(index) + "=\"" + written[index].second + '"';
    }
    file += " />\n";
    EXPECT_EQ(folder.read("d.xml"), file) << "stored files and peers know these texts";
    const auto store = open(uri);
    for (size_t index = 0; index < std::size(written); ++index) {
        const String name = String::fromUTF8("n" + std::to_string(index));
        const double value = store->getDouble(name, 0);
        EXPECT_THAT(value, isDouble(written[index].first)) << written[index].second;
        // Stores the value just read. A negative NaN has to come back from \"-1.#IND\" with its
        // sign, or it would be written as \"1.#QNAN\" here.
        store->setDouble(name, value);
    }
    EXPECT_EQ(folder.read("d.xml"), file) << "what was read is written as before";

    // As the C runtime writes them on Windows, also for a signalling NaN, which Wine makes quiet.
    const std::pair<const char*, double> stored[] = {
        {"1.#QNAN", kNaN},     {"-1.#QNAN", -kNaN},     {"+1.#QNAN", kNaN},     {"1.#SNAN", kNaN},
        {"-1.#SNAN", -kNaN},   {"1.#IND", kNaN},        {"-1.#IND", -kNaN},     {"+1.#IND", kNaN},
        {"1.#INF", kInfinity}, {"-1.#INF", -kInfinity}, {"+1.#INF", kInfinity},
    };
    file = std::string(kMark) + "<valuestore";
    for (size_t index = 0; index < std::size(stored); ++index)
        file += " n" + std::to_string(index) + "=\"" + stored[index].first + '"';
    // Near misses that must throw and not read as a number: lower case, a doubled sign, a
    // character too many, and a text without its leading 1.
    file += " lower=\"1.#inf\" twice=\"--1.#INF\" more=\"1.#INF0\" bare=\"#INF\" />";
    const auto old = open(folder.write("old.xml", file));
    for (size_t index = 0; index < std::size(stored); ++index)
        EXPECT_THAT(old->getDouble(String::fromUTF8("n" + std::to_string(index)), 0), isDouble(stored[index].second))
            << stored[index].first;
    for (const char* name : {"lower", "twice", "more", "bare"})
        EXPECT_THAT([&] { old->getDouble(name, 0); }, throwsError<CParseError>("Error parsing floating point value."))
            << name;
}

TEST(XmlValueStore, AFileThatDoesNotParseMakesNoStore) {
    const ScratchFolder folder;
    // Gives back the description of the parse error, or an empty text if the file opened, which
    // then fails the caller's comparison. The file name is the same each time, so the messages
    // differ in the line alone.
    const auto fails = [&](std::string_view bytes) {
        const auto uri = folder.write("name.xml", bytes);
        std::string description;
        try {
            open(uri);
        } catch (const CParseError& error) {
            description = error.getDescription().toStdString();
        }
        EXPECT_EQ(folder.read("name.xml"), bytes) << "the file stays as it was";
        return description;
    };
    // The opening quote is missing on the third line, and that line is named although the elements
    // around it are sound.
    EXPECT_EQ(fails("<valuestore>\n\t<a x=\"1\" />\n\t<b x=1\" />\n</valuestore>\n"),
              "XML Parse Error in file 'name.xml', line 3.");
    // With nothing but white space there is no element to point at, and the line is given as a
    // question mark.
    EXPECT_EQ(fails(""), "XML Parse Error in file 'name.xml', line ?.");
    EXPECT_EQ(fails(" \r\n\t"), "XML Parse Error in file 'name.xml', line ?.");
    EXPECT_EQ(fails(std::string(kMark) + "<valuestore a=\"1\">\n\t<b c=\"2"),
              "XML Parse Error in file 'name.xml', line 2.");
    EXPECT_EQ(fails(std::string(kMark) + "<valuestore a=\"1\" \xf0"), "XML Parse Error in file 'name.xml', line 1.");
    EXPECT_EQ(fails(nested(513)), "XML Parse Error in file 'name.xml', line 513.");
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_EQ(fails(deep), "XML Parse Error in file 'name.xml', line 1.");
    // TinyXML reads these as markup of a kind it does not know, and finds no store in them.
    EXPECT_EQ(fails(std::string(kMark) + std::string(100000, '<')), "XML Parse Error in file 'name.xml', line ?.");
    EXPECT_EQ(fails("<"), "XML Parse Error in file 'name.xml', line ?.");
    EXPECT_EQ(fails("<?xml version=\"1.0\"?>\n<!-- settings -->\n"), "XML Parse Error in file 'name.xml', line ?.");

    folder.write("name.xml", nested(512));
    EXPECT_TRUE(open(folder.uri("name.xml"))) << "as deep as is allowed";
}

TEST(XmlValueStore, ReadsUTF8WhateverTheDeclarationSaysAndRefusesOtherBytes) {
    const ScratchFolder folder;
    // The bytes C3 A9 are one character in UTF-8 but would be two in the declared encoding. &#233;
    // is the same character, E9 in hexadecimal, so both values must read alike.
    const auto uri = folder.write("s.xml",
                                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                  "<valuestore e=\"&#233;\" u=\"\xc3\xa9\" n=\"1\" />");
    // Writes the file once before the check, so the characters have to survive being read, written
    // and read again.
    open(uri)->setString("n", "2");
    const auto store = open(uri);
    EXPECT_EQ(store->getString("e", "").toWide(), L"\u00e9");
    EXPECT_EQ(store->getString("u", "").toWide(), L"\u00e9");
    EXPECT_EQ(store->getString("n", ""), "2");

    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<valuestore n=\"\xe9\" />";
    folder.write("s.xml", latin1);
    EXPECT_THAT([&] { open(uri); }, throwsError<CParseError>("XML Parse Error in file 's.xml', line 2."));
    EXPECT_EQ(folder.read("s.xml"), latin1);
}

TEST(XmlValueStore, AFileTooLargeForTheParserIsRefusedUnread) {
    const ScratchFolder folder;
    folder.write("huge.xml", "");
    // 3 GiB is more than a signed 32-bit size can hold. The shift is done in 64 bits, since 3 <<
    // 30 does not fit in an int.
    std::filesystem::resize_file(folder.path("huge.xml"), int64_t{3} << 30);
    EXPECT_THAT([&] { open(folder.uri("huge.xml")); }, throwsError<CParseError>(testing::HasSubstr("'huge.xml'")));
}

TEST(XmlValueStore, AReloadThatFailsLeavesTheStoreAsItWas) {
    const ScratchFolder folder;
    const auto uri = folder.uri("r.xml");
    const auto store = open(uri);
    store->setInt("kept", 1);
    const auto child = store->getSubStore("child", StoreMode::kWrite);

    // The element broken is never closed, so the file fails after its root has been read. The
    // store must not have given up its old tree by then.
    folder.write("r.xml", "<valuestore kept=\"1\"><broken></valuestore>");
    EXPECT_THROW(store->reload(), CParseError);
    EXPECT_EQ(store->getInt("kept", 0), 1);
    // The child was opened before the failed reload and still belongs to the tree in use.
    child->setInt("still", 2);
    EXPECT_EQ(open(uri)->getSubStore("child", StoreMode::kRead)->getInt("still", 0), 2)
        << "the next write puts back the whole store";

    // A reload that succeeds replaces the tree and does not merge: kept is gone, and sub-stores
    // opened earlier lose their elements.
    folder.write("r.xml", "<valuestore other=\"3\" />");
    store->reload();
    EXPECT_EQ(store->getInt("other", 0), 3);
    EXPECT_FALSE(store->hasValue("kept"));
    EXPECT_THROW(child->setInt("x", 1), CInvalidObjectStateError) << "its element went with the old file";

    std::filesystem::remove(folder.path("r.xml"));
    store->reload();
    EXPECT_EQ(store->getInt("other", 0), 3) << "a missing file leaves the store as it is";
}

TEST(XmlValueStore, ASubStoreOfARemovedElementIsNoLongerUsable) {
    const ScratchFolder folder;
    const auto store = open(folder.uri("v.xml"));
    const auto a = store->getSubStore("a", StoreMode::kWrite);
    // The handle is two levels below a, and again is a second handle to a itself. Removing a must
    // reach both, not just the handle that was opened first.
    const auto below = a->getSubStore("b", StoreMode::kWrite)->getSubStore("c", StoreMode::kWrite);
    const auto sibling = store->getSubStore("d", StoreMode::kWrite);
    const auto again = store->getSubStore("a", StoreMode::kRead);
    store->removeSubStore("a");
    for (const auto& gone : {a, below, again}) {
        EXPECT_THROW(gone->getInt("x", 0), CInvalidObjectStateError);
        EXPECT_THROW(gone->getSubStore("x", StoreMode::kWrite), CInvalidObjectStateError);
    }
    // A sub-store beside the removed one goes on working and writing to the file.
    sibling->setInt("x", 1);
    EXPECT_EQ(open(folder.uri("v.xml"))->getSubStore("d", StoreMode::kRead)->getInt("x", 0), 1);
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("d"));
}

TEST(XmlValueStore, SubStoresNestNoDeeperThanAFileIsRead) {
    const ScratchFolder folder;
    P<IValueStore> store = open(folder.uri("deep.xml"));
    // The root counts as depth 1, so the loop adds kMaxDepth - 1 children and ends exactly at the
    // limit. One more is refused, as the file could not be read again.
    for (int depth = 1; depth < CXmlValueStore::kMaxDepth; ++depth)
        store = store->getSubStore("a", StoreMode::kWrite);
    EXPECT_THROW(store->getSubStore("a", StoreMode::kWrite), CError);
    // The refused child leaves the store usable; this write puts the deepest permitted file on
    // disk, which is then opened to show that both limits agree.
    store->setInt("x", 1);
    store = open(folder.uri("deep.xml"));
    for (int depth = 1; depth < CXmlValueStore::kMaxDepth; ++depth)
        store = store->getSubStore("a", StoreMode::kRead);
    EXPECT_EQ(store->getInt("x", 0), 1);
}

TEST(XmlValueStore, ASubStoreKeepsItsRootAlive) {
    const ScratchFolder folder;
    P<IValueStore> leaf;
    {
        const auto store = open(folder.uri("k.xml"));
        // The root and the store between are let go at the end of the block, so the leaf alone has
        // to keep alive what it needs to write the file.
        leaf = store->getSubStore("a", StoreMode::kWrite)->getSubStore("b", StoreMode::kWrite);
    }
    leaf->setString("x", "y");
    EXPECT_EQ(open(folder.uri("k.xml"))->getSubStore("a", 1)->getSubStore("b", 1)->getString("x", ""), "y");
}

} // namespace
} // namespace tavo
