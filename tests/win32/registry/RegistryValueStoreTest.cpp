#include <windows.h>

#include <shlwapi.h>

#include <atomic>
#include <climits>
#include <functional>
#include <variant>
#include <vector>

#include "data/collections/Enumerations.h"
#include "data/memory/IMemoryBlock.h"
#include "data/store/CXmlValueStore.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/AsIfOnWindows.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/MemoryBlocks.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ValueSamples.h"
#include "win32/system/CRegistryValueStore.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

std::string bytesOf(std::wstring_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)};
}

// A key of its own below HKEY_CURRENT_USER for each test, removed at the end. Wine gives its process ids again, so a
// key that a crashed run left behind goes first.
class RegistryValueStoreTest : public testing::Test {
protected:
    RegistryValueStoreTest() {
        static std::atomic<int> count = 0;
        const std::string number = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(count++);
        path_ = L"Software\\tavo-tests\\" + String::fromUTF8(number).toWide();
        uriText_ = "registry:HKEY_CURRENT_USER/Software/tavo-tests/" + number;
        SHDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
    }
    ~RegistryValueStoreTest() override { SHDeleteKeyW(HKEY_CURRENT_USER, path_.c_str()); }

    P<IValueStore> open(const std::string& below = "", int mode = StoreMode::kReadWrite) const {
        const auto uri = createObject<CURI>(String::fromUTF8(uriText_ + below));
        return createObject<CRegistryValueStoreFactory>()->createValueStore(uri.get(), mode);
    }

    std::wstring keyPath(const std::wstring& below = L"") const { return path_ + below; }

    void setRaw(const wchar_t* name, DWORD type, std::string_view bytes, const std::wstring& below = L"") const {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath(below).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                 static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // The type and the bytes of a value, or type REG_NONE and nothing.
    std::pair<DWORD, std::string> getRaw(const wchar_t* name, const std::wstring& below = L"") const {
        DWORD type = REG_NONE;
        std::string bytes(4096, '\0');
        DWORD size = static_cast<DWORD>(bytes.size());
        if (RegGetValueW(HKEY_CURRENT_USER, keyPath(below).c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                         bytes.data(), &size) != ERROR_SUCCESS)
            return {REG_NONE, {}};
        bytes.resize(size);
        return {type, bytes};
    }

    bool keyExists(const std::wstring& below) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath(below).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

private:
    std::wstring path_;
    std::string uriText_;
};

TEST(RegistryPaths, SplitAtTheFirstSlash) {
    const std::tuple<const char*, const char*, const wchar_t*> cases[] = {
        {"HKEY_USERS", "HKEY_USERS", L""},
        {"HKEY_CURRENT_USER/Software/A B/C", "HKEY_CURRENT_USER", L"Software\\A B\\C"},
        {"/HKEY_CURRENT_USER", "", L"HKEY_CURRENT_USER"},
        {"X/", "X", L""},
    };
    for (const auto& [path, base, key] : cases) {
        const RegistryPath split = splitRegistryPath(path);
        EXPECT_EQ(split.baseKey, base) << path;
        EXPECT_EQ(split.keyPath, key) << path;
    }
    EXPECT_EQ(findBaseKey("HKEY_LOCAL_MACHINE"), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(findBaseKey("HKEY_CLASSES_ROOT"), HKEY_CLASSES_ROOT);
    EXPECT_THAT([] { findBaseKey("hkey_users"); }, throwsError<CError>("Unknown registry base key: hkey_users"));
}

TEST(RegistryPaths, TextsDropOnlyTheirTerminator) {
    const std::pair<std::string, std::wstring> cases[] = {
        {bytesOf({L"ab\0", 3}), L"ab"},          {bytesOf(L"ab"), L"ab"},       {bytesOf({L"ab\0\0", 4}), {L"ab\0", 3}},
        {bytesOf({L"a\0b\0", 4}), {L"a\0b", 3}}, {bytesOf(L"ab") + 'x', L"ab"}, {"", L""},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(registryText(bytes.data(), bytes.size()).toWide(), text) << testing::PrintToString(bytes);
}

TEST_F(RegistryValueStoreTest, TheFactoryServesRegistryURIsOnly) {
    const auto factory = createObject<CRegistryValueStoreFactory>();
    const auto make = [&](const char* text) { return factory->createValueStore(createObject<CURI>(text).get(), 1); };
    const auto user = make("registry:HKEY_CURRENT_USER");
    EXPECT_TRUE(user->hasSubStore("Software")) << "the base key itself";
    EXPECT_THAT(readStrings(user->getSubStoreNames()), testing::Contains(String("Software")));
    EXPECT_TRUE(make("Registry:HKEY_CURRENT_USER/Software"));
    EXPECT_FALSE(make("file:///C:/HKEY_CURRENT_USER"));
    EXPECT_FALSE(make("HKEY_CURRENT_USER/Software"));
    EXPECT_THAT([&] { make("registry:hkey_current_user/Software"); },
                throwsError<CError>("Unknown registry base key: hkey_current_user"));
    EXPECT_THAT([&] { make("registry:/HKEY_CURRENT_USER"); }, throwsError<CError>("Unknown registry base key: "));
    EXPECT_THAT([&] { make("registry:"); }, throwsError<CError>("Unknown registry base key: "));
}

TEST_F(RegistryValueStoreTest, TheWriteBitCreatesKeysAndAMissingKeyGivesDefaults) {
    const auto missing = open("/A/B/C", StoreMode::kRead);
    ASSERT_TRUE(missing) << "a store even without its key";
    bool found = true;
    EXPECT_EQ(missing->getInt("any", 7, &found), 7);
    EXPECT_FALSE(found);
    EXPECT_EQ(missing->getString("any", "d", &found), "d");
    EXPECT_FALSE(missing->getBinary("any", nullptr, &found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(missing->hasValue("any"));
    EXPECT_FALSE(missing->hasSubStore("any"));
    EXPECT_FALSE(missing->getSubStore("any", StoreMode::kReadWrite));
    EXPECT_THAT(readStrings(missing->getValueNames()), IsEmpty());
    EXPECT_THAT(readStrings(missing->getSubStoreNames()), IsEmpty());
    EXPECT_THAT([&] { missing->setInt("x", 1); }, throwsError<CError>(HasSubstr("ccess")));
    EXPECT_THROW(missing->removeValue("x"), CFileNotFoundError);
    EXPECT_THROW(missing->removeSubStore("x"), CFileNotFoundError);
    EXPECT_FALSE(keyExists(L"\\A"));

    open("/A/B/C")->setInt("x", 1);
    EXPECT_EQ(getRaw(L"x", L"\\A\\B\\C").first, static_cast<DWORD>(REG_DWORD));
    EXPECT_FALSE(missing->hasValue("x")) << "a store never opens its key again";
    EXPECT_EQ(open("/A/B/C", StoreMode::kRead)->getInt("x", 0), 1);
    const auto writer = open("/A/B/C", StoreMode::kWrite);
    writer->setInt("y", 2);
    EXPECT_THAT([&] { writer->getInt("x", 0); }, throwsError<CError>(HasSubstr("ccess"))) << "no right to read";

    const auto a = open("/A", StoreMode::kRead);
    EXPECT_FALSE(a->getSubStore("D", StoreMode::kRead));
    EXPECT_FALSE(keyExists(L"\\A\\D"));
    a->getSubStore("D", StoreMode::kWrite)->setString("s", "t");
    EXPECT_EQ(open("/A/D", StoreMode::kRead)->getString("s", ""), "t");
    EXPECT_THAT(readStrings(a->getSubStoreNames()), UnorderedElementsAre("B", "D"));
}

TEST_F(RegistryValueStoreTest, EachKindOfValueHasItsType) {
    const auto store = open();
    store->setBool("bool", true);
    store->setInt("int", -2);
    store->setInt64("int64", INT64_MIN);
    store->setDouble("double", 0.1);
    store->setString("string", L"\u4e2d");
    store->setBinary("binary", "\0\1", 2);
    store->setBinaryBlock("block", blockOf("xyz").get());
    const double tenth = 0.1;
    const int64_t lowest = INT64_MIN;
    const int minusTwo = -2;
    EXPECT_EQ(getRaw(L"bool"), std::make_pair(DWORD{REG_DWORD}, std::string("\1\0\0\0", 4)));
    EXPECT_EQ(getRaw(L"int"),
              std::make_pair(DWORD{REG_DWORD}, std::string(reinterpret_cast<const char*>(&minusTwo), 4)));
    EXPECT_EQ(getRaw(L"int64"),
              std::make_pair(DWORD{REG_QWORD}, std::string(reinterpret_cast<const char*>(&lowest), 8)));
    EXPECT_EQ(getRaw(L"double"),
              std::make_pair(DWORD{REG_BINARY}, std::string(reinterpret_cast<const char*>(&tenth), 8)));
    EXPECT_EQ(getRaw(L"string"), std::make_pair(DWORD{REG_SZ}, bytesOf({L"\u4e2d\0", 2})));
    EXPECT_EQ(getRaw(L"binary"), std::make_pair(DWORD{REG_BINARY}, std::string("\0\1", 2)));
    EXPECT_EQ(getRaw(L"block"), std::make_pair(DWORD{REG_BINARY}, std::string("xyz")));

    EXPECT_EQ(store->getInt("bool", 0), 1);
    EXPECT_TRUE(store->getBool("int", false));
    EXPECT_EQ(store->getDouble("double", 0), 0.1);
    EXPECT_EQ(contentOf(store->getBinary("double", nullptr)), getRaw(L"double").second);
    bool found = true;
    EXPECT_EQ(store->getInt64("int", 5, &found), 5) << "a DWORD is no QWORD";
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getDouble("binary", 5, &found), 5) << "two bytes are no double";
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getString("int", "d"), "d");
    EXPECT_THAT(readStrings(store->getValueNames()),
                UnorderedElementsAre("bool", "int", "int64", "double", "string", "binary", "block"));
    EXPECT_THROW(store->setBinary("b", nullptr, 1), CInvalidArgError);
    EXPECT_THROW(store->setInt(String::fromWide({L"a\0b", 3}), 1), CInvalidArgError);
    EXPECT_FALSE(store->hasValue("a"));
}

TEST_F(RegistryValueStoreTest, TypedGettersWantTheirSizeExactly) {
    setRaw(L"long", REG_SZ, bytesOf(L"long text"));
    setRaw(L"two", REG_SZ, bytesOf({L"\0", 1}));
    setRaw(L"four", REG_SZ, bytesOf({L"a\0", 2}));
    setRaw(L"nothing", REG_SZ, "");
    setRaw(L"unended", REG_SZ, bytesOf(L"abc"));
    setRaw(L"expand", REG_EXPAND_SZ, bytesOf({L"%PATH%\0", 7}));
    const auto store = open("", StoreMode::kRead);
    EXPECT_THAT([&] { store->getInt("long", 0); }, throwsError<CError>(testing::_)) << "more data than four bytes";
    EXPECT_EQ(store->getInt("two", 9), 9);
    EXPECT_EQ(store->getInt("four", 9), 9);

    bool found = false;
    EXPECT_EQ(store->getString("two", "d", &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(store->getString("nothing", "d", &found), "d");
    EXPECT_FALSE(found);
    EXPECT_EQ(store->getString("unended", "d"), "abc") << "no character is lost";
    EXPECT_EQ(store->getString("expand", "d", &found), "d");
    EXPECT_FALSE(found);
}

// The value changes between the query of its size and the query of its bytes.
std::function<void()> betweenQueries;

LSTATUS WINAPI queryAndChange(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    static const auto original = reinterpret_cast<decltype(&RegQueryValueExW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegQueryValueExW")));
    const LSTATUS result = original(key, name, reserved, type, data, size);
    if (!data && size && betweenQueries)
        std::exchange(betweenQueries, nullptr)();
    return result;
}

TEST_F(RegistryValueStoreTest, AValueThatChangesBetweenTwoQueriesIsReadAsItIsThen) {
    const auto store = open();
    const ImportHook hook(kTestProgram, "RegQueryValueExW", queryAndChange);
    const auto change = [&](const wchar_t* name, std::function<void()> action) {
        setRaw(name, REG_SZ, bytesOf({L"a longer text\0", 14}));
        betweenQueries = std::move(action);
    };

    change(L"shrinks", [&] { setRaw(L"shrinks", REG_SZ, bytesOf({L"ab\0", 3})); });
    EXPECT_EQ(store->getString("shrinks", "d"), "ab");
    change(L"goes", [&] { RegDeleteKeyValueW(HKEY_CURRENT_USER, keyPath().c_str(), L"goes"); });
    bool found = true;
    EXPECT_EQ(store->getString("goes", "d", &found), "d");
    EXPECT_FALSE(found);
    change(L"turns", [&] { setRaw(L"turns", REG_BINARY, "12345678"); });
    EXPECT_EQ(store->getString("turns", "d"), "d");

    const ScratchFolder folder;
    const auto target = createObject<CXmlValueStoreFactory>()->createValueStore(folder.uri("t.xml").get(), 3);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, keyPath().c_str(), L"shrinks");
    RegDeleteKeyValueW(HKEY_CURRENT_USER, keyPath().c_str(), L"turns");
    change(L"copied", [&] { RegDeleteKeyValueW(HKEY_CURRENT_USER, keyPath().c_str(), L"copied"); });
    EXPECT_THAT([&] { store->assignTo(target.get()); },
                throwsError<CException>("CRegistryValueStore::assignTo failed with '2'"));
    EXPECT_FALSE(target->hasValue("copied")) << "no placeholder is copied";
}

TEST_F(RegistryValueStoreTest, RemovesValuesAndWholeKeys) {
    const auto store = open();
    store->setInt("x", 1);
    store->getSubStore("sub", StoreMode::kWrite)->getSubStore("deeper", StoreMode::kWrite)->setInt("y", 2);
    EXPECT_THROW(store->removeValue("missing"), CFileNotFoundError);
    store->removeValue("x");
    EXPECT_FALSE(store->hasValue("x"));

    EXPECT_THROW(store->removeSubStore(""), CInvalidArgError);
    EXPECT_TRUE(keyExists(L"\\sub\\deeper")) << "an empty name removes nothing";
    store->removeSubStore("sub");
    EXPECT_FALSE(keyExists(L"\\sub"));
    EXPECT_TRUE(keyExists(L""));
    EXPECT_THROW(store->removeSubStore("sub"), CFileNotFoundError);
    store->flush();
    store->reload();
    EXPECT_THROW(store->load(nullptr), CMethodNotImplementedError);
    EXPECT_THROW(store->store(nullptr), CMethodNotImplementedError);
}

std::vector<std::wstring> keysAskedFor;

// As Windows did before 2000, which made no missing parents.
LSTATUS WINAPI createWithoutParents(HKEY base, LPCWSTR path, DWORD reserved, LPWSTR keyClass, DWORD options,
                                    REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY key, LPDWORD disposition) {
    static const auto original = reinterpret_cast<decltype(&RegCreateKeyExW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegCreateKeyExW")));
    keysAskedFor.emplace_back(path);
    if (const size_t last = keysAskedFor.back().rfind(L'\\'); last != std::wstring::npos) {
        HKEY parent = nullptr;
        if (RegOpenKeyExW(base, keysAskedFor.back().substr(0, last).c_str(), 0, KEY_READ, &parent) != ERROR_SUCCESS)
            return ERROR_FILE_NOT_FOUND;
        RegCloseKey(parent);
    }
    return original(base, path, reserved, keyClass, options, access, security, key, disposition);
}

TEST_F(RegistryValueStoreTest, MakesTheMissingParentsOneByOneWhereWindowsDoesNot) {
    open("", StoreMode::kWrite);
    const ImportHook hook(kTestProgram, "RegCreateKeyExW", createWithoutParents);
    keysAskedFor.clear();
    open("/A/B", StoreMode::kWrite)->setInt("x", 1);
    EXPECT_THAT(keysAskedFor, ElementsAre(keyPath(L"\\A\\B"), keyPath(L"\\A"), keyPath(L"\\A\\B")));
    EXPECT_EQ(open("/A/B", StoreMode::kRead)->getInt("x", 0), 1);
}

std::vector<std::wstring> keysDeleted;

LSTATUS WINAPI deleteKeyAndTell(HKEY key, LPCWSTR name) {
    static const auto original = reinterpret_cast<decltype(&RegDeleteKeyW)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegDeleteKeyW")));
    keysDeleted.emplace_back(name);
    return original(key, name);
}

TEST_F(RegistryValueStoreTest, BeforeNTAKeyGoesThroughRegDeleteKey) {
    const auto store = open();
    store->getSubStore("leaf", StoreMode::kWrite);
    const AsIfOnWindows windows98(kTestProgram, kWindows98);
    const ImportHook hook(kTestProgram, "RegDeleteKeyW", deleteKeyAndTell);
    store->removeSubStore("leaf");
    EXPECT_THAT(keysDeleted, ElementsAre(L"leaf"));
    EXPECT_FALSE(keyExists(L"\\leaf"));
}

TEST_F(RegistryValueStoreTest, CopiesEveryValueAndKeyIntoAnotherStore) {
    const std::wstring from = L"\\source";
    setRaw(L"a sz", REG_SZ, bytesOf({L"text\0", 5}), from);
    setRaw(L"b expand", REG_EXPAND_SZ, bytesOf({L"%PATH%;x\0", 9}), from);
    setRaw(L"c dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4), from);
    setRaw(L"d big endian", REG_DWORD_BIG_ENDIAN, std::string("\x12\x34\x56\x78", 4), from);
    setRaw(L"e qword", REG_QWORD, std::string("\1\0\0\0\0\0\0\x80", 8), from);
    setRaw(L"f binary", REG_BINARY, std::string("\0\xff", 2), from);
    setRaw(L"g multi", REG_MULTI_SZ, bytesOf({L"a\0b\0\0", 5}), from);
    setRaw(L"h sz", REG_SZ, bytesOf({L"\0", 1}), from + L"\\k1\\k2");
    setRaw(L"i dword", REG_DWORD, std::string("\1\0\0\0", 4), from + L"\\k3");

    const auto copy = open("/copy");
    open("/absent", StoreMode::kRead)->assignTo(copy.get());
    EXPECT_THAT(readStrings(copy->getValueNames()), IsEmpty()) << "a source without its key holds nothing";
    const auto source = open("/source", StoreMode::kRead);
    source->assignTo(copy.get());

    const std::wstring to = L"\\copy";
    EXPECT_EQ(getRaw(L"a sz", to), std::make_pair(DWORD{REG_SZ}, bytesOf({L"text\0", 5})));
    EXPECT_EQ(getRaw(L"b expand", to), std::make_pair(DWORD{REG_SZ}, bytesOf({L"%PATH%;x\0", 9})));
    EXPECT_EQ(copy->getInt("c dword", 0), 0x12345678);
    EXPECT_EQ(getRaw(L"d big endian", to), std::make_pair(DWORD{REG_DWORD}, std::string("\x78\x56\x34\x12", 4)));
    EXPECT_EQ(copy->getInt64("e qword", 0), INT64_MIN + 1);
    EXPECT_EQ(getRaw(L"f binary", to), std::make_pair(DWORD{REG_BINARY}, std::string("\0\xff", 2)));
    EXPECT_FALSE(copy->hasValue("g multi"));
    EXPECT_EQ(getRaw(L"h sz", to + L"\\k1\\k2"), std::make_pair(DWORD{REG_SZ}, bytesOf({L"\0", 1})));
    EXPECT_EQ(copy->getSubStore("k3", StoreMode::kRead)->getInt("i dword", 0), 1);

    // A target without binary values stops at the first, and keeps what came before.
    const ScratchFolder folder;
    const auto xml = createObject<CXmlValueStoreFactory>()->createValueStore(folder.uri("t.xml").get(), 3);
    EXPECT_THROW(source->assignTo(xml.get()), CMethodNotImplementedError);
    EXPECT_EQ(xml->getString("a sz", ""), "text");
    EXPECT_FALSE(xml->hasSubStore("k1"));
    EXPECT_THROW(source->assignTo(nullptr), CInvalidArgError);
}

TEST_F(RegistryValueStoreTest, ACopyIntoItsOwnSubKeyEndsWithAnError) {
    const auto store = open();
    store->setInt("x", 1);
    EXPECT_THROW(store->assignTo(store->getSubStore("inside", StoreMode::kWrite).get()), CError);
    EXPECT_EQ(open("/inside/inside", StoreMode::kRead)->getInt("x", 0), 1);
}

TEST_F(RegistryValueStoreTest, ASubStoreOutlivesItsParent) {
    P<IValueStore> child;
    {
        const auto store = open();
        child = store->getSubStore("child", StoreMode::kReadWrite);
    }
    child->setInt("x", 3);
    EXPECT_EQ(open("/child", StoreMode::kRead)->getInt("x", 0), 3);
}

// The names that only this store holds.
const ValueSample kOwnSamples[] = {
    {"\u540d\u524d \"key\"", L"a name that needs escapes"},
};

void writeSamples(IValueStore& store) {
    writeValueSamples(store, kOwnSamples, WithBinary::yes);
}

void expectSamples(IValueStore& store) {
    expectValueSamples(store, kOwnSamples, WithBinary::yes);
}

TEST_F(RegistryValueStoreTest, EveryValueComesBackFromTheRegistry) {
    {
        const auto store = open("", StoreMode::kWrite);
        writeSamples(*store);
        writeSamples(*store->getSubStore("nested", StoreMode::kWrite)->getSubStore("deeper", StoreMode::kWrite));
        store->flush();
    }
    const auto store = open("", StoreMode::kRead);
    expectSamples(*store);
    expectSamples(*store->getSubStore("nested", StoreMode::kRead)->getSubStore("deeper", StoreMode::kRead));
    EXPECT_THAT(readStrings(store->getSubStoreNames()), ElementsAre("nested"));
}

} // namespace
} // namespace tavo::win32
