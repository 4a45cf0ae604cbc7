/*
 * Exercises CJsonValueStore from both sides: through getters, setters and sub stores on the tree
 * in memory, and through flush, reload and load, which move that tree to and from a file or
 * stream. Setters change memory only; a flush brings the tree to the file, provided that the store
 * was opened with the write bit. Most file tests therefore write, flush and open the same URI
 * again to see what really arrived. The last ones let Python read the output and supply input, so
 * that agreement does not rest on this parser and printer alone.
 */
#include <climits>
#include <limits>
#include <vector>

#include "data/collections/Enumerations.h"
#include "data/store/CJsonParser.h"
#include "data/store/CJsonValueStore.h"
#include "data/stream/StringStreams.h"
#include "data/uri/CURI.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnixTools.h"
#include "tests/support/ValueSamples.h"

namespace tavo {
namespace {

using testing::ElementsAre;

constexpr int kRead = StoreMode::kRead;
constexpr int kWrite = StoreMode::kWrite;
constexpr int kReadWrite = StoreMode::kReadWrite;

// Each call makes a separate store, so opening a URI a second time shows what was flushed to the
// file and not what another store still holds in memory.
P<IValueStore> open(const P<IURI>& uri, int mode = kReadWrite) {
    return createObject<CJsonValueStoreFactory>()->createValueStore(uri.get(), mode);
}

// Such a store starts from an empty map and has no URI, which suits tests that need no file.
P<IValueStore> makeMemoryStore() {
    return createObject<CJsonValueStore>(createObject<CVariantMap>().get());
}

TEST(JsonValueStore, TheFactoryServesJsonFilesOnly) {
    const auto factory = createObject<CJsonValueStoreFactory>();
    const auto make = [&](const char* text) {
        return factory->createValueStore(createObject<CURI>(String(text)).get(), 3);
    };
    // Scheme and extension match in either case, a query or fragment after the path does not hide
    // the extension, and the file need not exist.
    EXPECT_TRUE(make("FILE:///W:/absent/a.JSON"));
    EXPECT_TRUE(make("file:///W:/absent/a.json?query#fragment"));
    // A URI that the factory does not serve, or a null one, gives a null store and no exception.
    // The registry URI shows that the extension alone is not enough.
    EXPECT_FALSE(make("file:///W:/a.xml"));
    EXPECT_FALSE(make("a.json"));
    EXPECT_FALSE(make("registry:/HKEY_CURRENT_USER/a.json"));
    EXPECT_FALSE(factory->createValueStore(nullptr, 3));
}

TEST(JsonValueStore, AFlushWritesUtf8WithoutAMarkAndOnlyWithTheWriteBit) {
    const ScratchFolder folder;
    const auto uri = folder.uri("new.json");
    const auto store = open(uri);
    // A missing file opens as an empty store; the first flush creates it.
    EXPECT_TRUE(readStrings(store->getValueNames()).empty());
    store->setInt(L"n\u00e9", 1);
    store->flush();
    EXPECT_EQ(folder.read("new.json"), "{\n\t\"n\xC3\xA9\": 1\n}");

    // A store opened for reading still accepts changes in memory, but its flush leaves the file
    // alone.
    const auto reader = open(uri, kRead);
    reader->setInt("other", 2);
    reader->flush();
    EXPECT_EQ(folder.read("new.json"), "{\n\t\"n\xC3\xA9\": 1\n}");
    EXPECT_EQ(reader->getInt(L"n\u00e9", 0), 1);

    const auto writer = open(uri, kWrite);
    EXPECT_FALSE(writer->hasValue(L"n\u00e9")) << "a writer never reads";
    writer->setBool("b", true);
    // Without the read bit a reload fetches nothing, so "b" survives it. The flush then replaces
    // the whole file, and the member written earlier is gone.
    writer->reload();
    writer->flush();
    EXPECT_EQ(folder.read("new.json"), "{\n\t\"b\": true\n}");
}

TEST(JsonValueStore, ReadsNumbersAcrossKinds) {
    const auto store = makeMemoryStore();
    store->load(createObject<CStringInStream>(
                    "{\"whole\": 100, \"max\": 2147483647, \"min\": -2147483648, \"neg\": -5, \"wide\": 4294967296, "
                    "\"low\": -4294967297, \"half\": 0.5, \"text\": \"7\"}")
                    .get());
    // The 9 is the default passed to getInt and so marks the names that must not be found. Cut
    // down to 32 bits, 4294967296 would give 0 and -4294967297 would give -1; both must be refused
    // instead. Likewise 0.5 is not rounded and the text "7" is not converted.
    const std::pair<const char*, int> ints[] = {{"whole", 100}, {"max", INT_MAX}, {"min", INT_MIN}, {"neg", -5},
                                                {"wide", 9},    {"low", 9},       {"half", 9},      {"text", 9}};
    for (const auto& [name, expected] : ints) {
        bool found = false;
        EXPECT_EQ(store->getInt(name, 9, &found), expected) << name;
        EXPECT_EQ(found, expected != 9) << name;
    }
    // Whole numbers also read as doubles, but not the other way round when a fraction would be
    // lost.
    EXPECT_EQ(store->getDouble("whole", 0.25), 100.0);
    EXPECT_EQ(store->getDouble("half", 0.25), 0.5);
    EXPECT_EQ(store->getDouble("text", 0.25), 0.25);
    EXPECT_EQ(store->getInt64("low", 0), -4294967297);
    EXPECT_EQ(store->getInt64("half", 3), 3);
    EXPECT_EQ(store->getString("neg", "default"), "default");
}

TEST(JsonValueStore, BooleansAlsoReadTheWordTrue) {
    const auto store = makeMemoryStore();
    store->setString("yes", "yes");
    store->setString("true", "true");
    store->setString("True", "True");
    store->setInt("one", 1);
    store->setBool("false", false);
    bool found = false;
    // A string counts as found whatever it says, and only the exact word "true" makes it true.
    // That is why "yes" gives false although the default is true.
    EXPECT_FALSE(store->getBool("yes", true, &found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(store->getBool("true", false));
    EXPECT_FALSE(store->getBool("True", true));
    // An integer is no boolean: the default comes back and found is cleared, although it was true
    // before the call.
    EXPECT_TRUE(store->getBool("one", true, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(store->getBool("false", true));
    EXPECT_TRUE(store->getBool("absent", true));
}

TEST(JsonValueStore, SubStoresShareTheTreeAndReachTheFileWithTheirParent) {
    const ScratchFolder folder;
    const auto uri = folder.uri("tree.json");
    const auto store = open(uri);
    store->setInt("number", 5);
    store->setString("text", "t");
    // With kRead a plain value stays in place and the result is null. With kReadWrite, as below,
    // the value gives way to an empty sub store.
    EXPECT_FALSE(store->getSubStore("number", kRead));
    EXPECT_EQ(store->getInt("number", 0), 5);
    const auto replaced = store->getSubStore("number", kReadWrite);
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(store->hasSubStore("number"));

    // An absent name is created even with kRead, since there is no value to lose.
    const auto child = store->getSubStore("child", kRead);
    ASSERT_TRUE(child);
    // The store for "grand" is gone after this statement, yet its leaf remains, because sub stores
    // write into the tree of their parent.
    child->getSubStore("grand", kRead)->setString("leaf", "x");
    // Flushing a sub store writes no file; that takes a flush of the store that was opened on the
    // URI.
    child->flush();
    EXPECT_FALSE(folder.exists("tree.json"));
    EXPECT_TRUE(store->hasValue("child"));
    // Sub stores are listed among the values too, so "child" and "number" appear in both lists.
    EXPECT_THAT(readStrings(store->getValueNames()), ElementsAre("child", "number", "text"));
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("child", "number"));

    store->flush();
    const auto again = open(uri, kRead);
    EXPECT_EQ(again->getSubStore("child", kRead)->getSubStore("grand", kRead)->getString("leaf", ""), "x");
    again->removeSubStore("child");
    again->removeValue("text");
    // Removing an absent name does nothing and does not throw.
    again->removeValue("absent");
    EXPECT_THAT(readStrings(again->getValueNames()), ElementsAre("number"));
}

TEST(JsonValueStore, ALoadOrReloadThatFailsLeavesStoreAndFileAsTheyWere) {
    const ScratchFolder folder;
    const auto uri = folder.write("kept.json", "{\"n\": 1}");
    const auto store = open(uri);
    // Memory now holds 2 and the file 1, so a reload that took effect by mistake would show.
    store->setInt("n", 2);
    // In turn: an object without its end, a missing colon, a misspelled word, stray control bytes
    // with a zero among them, and brackets nested far too deep. The length of 10 keeps the zero
    // and the brace after it in the string.
    const std::string damaged[] = {"{\"n\": 1", "{\"n\" 1}", "{\"n\": tru}", std::string("\x01\x02{\"n\": \x00}", 10),
                                   std::string(100000, '[')};
    for (const std::string& bytes : damaged) {
        folder.write("kept.json", bytes);
        // Opening, reloading and loading from a stream must all throw, and none may alter the
        // store's tree or the damaged bytes on disk. A new tree may replace the old one only after
        // parsing has succeeded.
        EXPECT_THROW(open(uri), CError);
        EXPECT_THROW(store->reload(), CError);
        EXPECT_THROW(store->load(createObject<CByteVectorStream>(bytes).get()), CError);
        EXPECT_EQ(store->getInt("n", 0), 2);
        EXPECT_EQ(folder.read("kept.json"), bytes);
    }
    // The failed loads have not cut the store's tie to its file either, so this flush still
    // reaches it.
    store->flush();
    EXPECT_EQ(folder.read("kept.json"), "{\n\t\"n\": 2\n}");
}

TEST(JsonValueStore, LoadingAStreamForgetsTheFile) {
    const ScratchFolder folder;
    const auto uri = folder.write("file.json", "[1, 2]");
    const auto store = open(uri);
    // A root that is valid JSON but no object is not an error; the store is just empty.
    EXPECT_TRUE(readStrings(store->getValueNames()).empty()) << "an array is no store";
    // Text before the first brace is skipped. Once this load succeeds the store no longer belongs
    // to its file, so the flush and reload below touch neither the file nor the loaded value.
    store->load(createObject<CStringInStream>("text first {\"a\": \"b\"}").get());
    EXPECT_EQ(store->getString("a", ""), "b");
    store->flush();
    store->reload();
    EXPECT_EQ(folder.read("file.json"), "[1, 2]");
    EXPECT_EQ(store->getString("a", ""), "b");

    const auto out = createObject<CByteVectorStream>();
    auto* json = dynamic_cast<CJsonValueStore*>(store.get());
    json->setPretty(false);
    store->store(out.get());
    EXPECT_EQ(std::string(out->bytes.begin(), out->bytes.end()), "{\"a\":\"b\"}");
}

TEST(JsonValueStore, AFlushThatCannotOpenItsFileThrows) {
    const ScratchFolder folder;
    // Opening succeeds although the folder is missing; the error comes only when the flush tries
    // to create the file.
    const auto store = open(folder.uri("no folder/a.json"));
    store->setInt("n", 1);
    EXPECT_THROW(store->flush(), CFileNotFoundError);
}

TEST(JsonValueStore, SubStoresNestNoDeeperThanAFileIsRead) {
    const ScratchFolder folder;
    const auto uri = folder.uri("deep.json");
    const auto root = open(uri);
    P<IValueStore> store = root;
    // The root is level 1, so the loop makes kMaxDepth - 1 sub stores and ends on the deepest
    // level allowed. With a limit of 3 it would run twice and stop at a/a.
    for (int depth = 1; depth < CJsonParser::kMaxDepth; ++depth)
        store = store->getSubStore("a", kRead);
    store->setInt("x", 1);
    EXPECT_THROW(store->getSubStore("a", kRead), CError);
    // The depth must be checked before the old value is dropped: "x" still reads 1 afterwards, and
    // the refused "a" has left no member behind.
    EXPECT_THROW(store->getSubStore("x", kReadWrite), CError) << "nor in place of a value";
    EXPECT_EQ(store->getInt("x", 0), 1);
    EXPECT_FALSE(store->hasValue("a"));
    root->flush();

    // The deepest tree that can be built must also load again, otherwise a store could write a
    // file that it cannot open.
    store = open(uri, kRead);
    for (int depth = 1; depth < CJsonParser::kMaxDepth; ++depth)
        store = store->getSubStore("a", kRead);
    EXPECT_EQ(store->getInt("x", 0), 1);
}

TEST(JsonValueStore, BinaryValuesAreNotImplemented) {
    const auto store = makeMemoryStore();
    const char byte = 0;
    // Gives true only for a CException with this description and a null name. Handlers are tried
    // in order, so CMethodNotImplementedError is sorted out first, and a call that throws nothing
    // gives false as well.
    const auto notImplemented = [](const auto& call) {
        try {
            call();
        } catch (const CMethodNotImplementedError&) {
            return false;
        } catch (const CException& error) {
            return error.getDescription() == "Not implemented" && error.getName().isNull();
        }
        return false;
    };
    EXPECT_TRUE(notImplemented([&] { store->setBinary("b", &byte, 1); }));
    EXPECT_TRUE(notImplemented([&] { store->setBinaryBlock("b", nullptr); }));
    EXPECT_TRUE(notImplemented([&] { store->getBinary("b", nullptr); }));
}

// Gives no sub stores.
class CFlatStore : public CJsonValueStore {
public:
    CFlatStore() : CJsonValueStore(createObject<CVariantMap>().get()) {}
    // Leaves assignTo without a place for nested members, which is how the test below provokes its
    // error.
    P<IValueStore> getSubStore(const String&, int) override { return nullptr; }
};

TEST(JsonValueStore, AssignsEveryValueThatTheTargetCanHold) {
    const auto source = makeMemoryStore();
    source->load(createObject<CStringInStream>(
                     "{\"i\": -9223372036854775808, \"d\": 0.5, \"s\": \"\xE4\xB8\xAD\", \"b\": false, \"a\": [1], "
                     "\"z\": null, \"m\": {\"n\": {\"x\": 1}}}")
                     .get());
    const auto target = makeMemoryStore();
    target->setInt("kept", 1);
    source->assignTo(target.get());
    // The array "a" and the null "z" are left out without an error, while "kept", which the source
    // lacks, stays in the target.
    EXPECT_THAT(readStrings(target->getValueNames()), ElementsAre("b", "d", "i", "kept", "m", "s"));
    EXPECT_EQ(target->getInt64("i", 0), INT64_MIN);
    EXPECT_EQ(target->getDouble("d", 0), 0.5);
    EXPECT_EQ(target->getString("s", ""), L"\u4e2d");
    EXPECT_TRUE(target->hasValue("b"));
    EXPECT_EQ(target->getSubStore("m", kRead)->getSubStore("n", kRead)->getInt("x", 0), 1);

    // Source and target share one tree here, so the target grows inside the very member being
    // copied. The copy must still come to an end, with the former content of "m" now also found
    // under m/m.
    source->assignTo(source->getSubStore("m", kRead).get());
    EXPECT_TRUE(source->getSubStore("m", kRead)->getSubStore("m", kRead)->hasSubStore("n"));
    // The source has the map "m", but this target returns null for a sub store, so assignTo throws
    // and does not drop the map silently.
    EXPECT_THROW(source->assignTo(createObject<CFlatStore>().get()), CError);
    EXPECT_THROW(source->assignTo(nullptr), CInvalidArgError);
}

// The names that only this store holds.
const ValueSample kOwnSamples[] = {
    {"\u540d\u524d \"key\"", L"a name that needs escapes"},
    {"controls \x01 \x1f", L"\x01\x02\x0b\x1b\x1f\x7f"},
};

// Strict readers refuse a whole file for one character out of place.
void expectPythonReads(const ScratchFolder& folder, const char* name) {
    // The file name follows the quoted script and arrives as sys.argv[1]. Python's reader rejects
    // raw control characters in strings and a byte order mark, which a more lenient parser could
    // let pass.
    EXPECT_NO_THROW(runUnix(folder, std::string("/usr/bin/python3 -c 'import json, sys; "
                                                "json.load(open(sys.argv[1], encoding=\"utf-8\"))' ") +
                                        name));
}

// Writing and checking go through the same samples, so the two helpers must change together.
// Binary samples are left out because this store refuses them.
void writeSamples(IValueStore& store) {
    writeValueSamples(store, kOwnSamples, WithBinary::no);
}

void expectSamples(IValueStore& store) {
    expectValueSamples(store, kOwnSamples, WithBinary::no);
}

TEST(JsonValueStore, EveryValueComesBackFromTheFile) {
    const ScratchFolder folder;
    const auto uri = folder.uri("table.json");
    {
        // The block ends the writing store before the file is opened again, so the checks below
        // can only see what was flushed.
        const auto store = open(uri);
        writeSamples(*store);
        writeSamples(*store->getSubStore("nested", kReadWrite)->getSubStore("deeper", kReadWrite));
        store->setDouble("whole", 100.0);
        store->setString("half a pair", String::fromWide(L"\xD800"));
        store->flush();
    }
    expectPythonReads(folder, "table.json");
    const auto store = open(uri, kRead);
    expectSamples(*store);
    EXPECT_EQ(store->getString("half a pair", "").toWide(), L"\xD800");
    EXPECT_EQ(store->getDouble("whole", 0), 100.0);
    // The double went out as 100 and therefore reads back through both getters.
    EXPECT_EQ(store->getInt("whole", 0), 100);
    expectSamples(*store->getSubStore("nested", kRead)->getSubStore("deeper", kRead));
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("nested"));
}

const char* const kPythonTable = R"(
import json, sys
table = {
    "int64 max": 9223372036854775807, "int64 min": -9223372036854775808, "exact": 9007199254740993,
    "pi": 3.141592653589793, "tiny": 5e-324, "largest": 1.7976931348623157e308, "half": 0.5, "whole": 100.0,
    "text": "caf\u00e9 \u4e2d\u6587 \U0001F600 \"q\" \\ / \r\n\t\b\f\x01", "empty": "", "yes": True, "no": False,
    "nothing": None, "list": [1, "two", [3.5]], "nested": {"deep": {"x": -1}}, "\u540d": "name",
}
)";

TEST(JsonValueStore, ReadsWhatPythonWritesAndPythonReadsOurs) {
    const ScratchFolder folder;
    folder.write("table.py", kPythonTable);
    runUnix(folder, "/usr/bin/python3 -c 'from table import *; json.dump(table, open(\"ascii.json\", \"w\"))'");
    runUnix(folder,
            "/usr/bin/python3 -c 'from table import *; "
            "json.dump(table, open(\"utf8.json\", \"w\", encoding=\"utf-8\"), ensure_ascii=False, indent=2)'");
    for (const char* name : {"ascii.json", "utf8.json"}) {
        SCOPED_TRACE(name);
        const auto store = open(folder.uri(name), kRead);
        EXPECT_EQ(store->getInt64("int64 max", 0), INT64_MAX);
        EXPECT_EQ(store->getInt64("int64 min", 0), INT64_MIN);
        // This is 2^53 + 1, which a double cannot hold, so integers must be read without passing
        // through one.
        EXPECT_EQ(store->getInt64("exact", 0), 9007199254740993);
        EXPECT_EQ(store->getDouble("pi", 0), 3.141592653589793);
        // The smallest positive double; it must not be rounded to zero.
        EXPECT_EQ(store->getDouble("tiny", 0), 5e-324);
        EXPECT_EQ(store->getDouble("largest", 0), 1.7976931348623157e308);
        EXPECT_EQ(store->getDouble("half", 0), 0.5);
        // Python writes 100.0 with its decimal point, so getInt must also accept a double whose
        // value is whole.
        EXPECT_EQ(store->getInt("whole", 0), 100);
        EXPECT_EQ(store->getString("text", ""), L"caf\u00e9 \u4e2d\u6587 \U0001F600 \"q\" \\ / \r\n\t\b\f\x01");
        // An empty string is a value of its own and does not bring back the default.
        EXPECT_EQ(store->getString("empty", "default"), "");
        EXPECT_TRUE(store->getBool("yes", false));
        EXPECT_FALSE(store->getBool("no", true));
        // Null and list members have no typed getter here, but their names still count as present.
        EXPECT_TRUE(store->hasValue("nothing"));
        EXPECT_TRUE(store->hasValue("list"));
        EXPECT_EQ(store->getSubStore("nested", kRead)->getSubStore("deep", kRead)->getInt("x", 0), -1);
        EXPECT_EQ(store->getString(L"\u540d", ""), "name");
    }

    const auto ours = open(folder.uri("ours.json"));
    writeSamples(*ours);
    writeSamples(*ours->getSubStore("nested", kReadWrite));
    ours->setDouble("whole", 100.0);
    ours->setDouble("nan", std::numeric_limits<double>::quiet_NaN());
    ours->flush();
    // The table repeats what writeSamples stores, and the whole object is compared, so a sample
    // added or changed there must be matched here. NaN is expected as None because it is printed
    // as null. On a difference sys.exit gets a text, which makes Python end with a failure status.
    const char* const check = R"(
import json, sys
ours = json.load(open("ours.json", encoding="utf-8"))
table = {
    "int64 max": 9223372036854775807, "int64 min": -9223372036854775808, "int max": 2147483647,
    "int min": -2147483648, "zero": 0, "true": True, "false": False, "half": 0.5, "small": -2.5e-10, "empty": "",
    "cjk": "\u4e2d\u6587\u30c6\u30ad\u30b9\u30c8", "emoji": "\U0001F600 \U0001F44D", "quotes": "\"quoted\" 'single'",
    "line breaks": "one\r\ntwo\nthree\r", "outer blanks": "  padded \t ", "backslashes": "C:\\folder\\file / \\u0041",
    "\u540d\u524d \"key\"": "a name that needs escapes", "controls \x01 \x1f": "\x01\x02\x0b\x1b\x1f\x7f",
}
expected = dict(table, nested=table, whole=100, nan=None)
if ours != expected:
    sys.exit(repr(ours))
)";
    folder.write("check.py", check);
    EXPECT_NO_THROW(runUnix(folder, "/usr/bin/python3 check.py"));
}

} // namespace
} // namespace tavo
