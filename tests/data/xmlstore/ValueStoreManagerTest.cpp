/*
 * Tests how a store manager finds a store for a URI: it asks its factories in the order they were
 * added, takes the first store that is not null and gives null if there is none. Scripted
 * factories log each request, so the tests can check who was asked and in what order. The rest
 * covers the standard set of factories, a factory that throws, and stores that are used after
 * their factory was removed.
 */
#include <functional>
#include <string>
#include <thread>

#include "data/store/CJsonValueStore.h"
#include "data/store/CValueStoreManager.h"
#include "data/store/CXmlValueStore.h"
#include "data/uri/CURI.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/system/CRegistryValueStore.h"

namespace tavo {
namespace {

using Answer = std::function<P<IValueStore>()>;

// Writes its letter into a log whenever it is asked.
class CScriptedFactory : public CObject, public virtual IValueStoreFactory {
public:
    CScriptedFactory(std::string& log, char letter, Answer answer)
        : log_(log), letter_(letter), answer_(std::move(answer)) {}

    // Ignores the URI, so the script alone decides. An empty answer means null, which passes the
    // request on; calling an empty std::function would throw instead.
    P<IValueStore> createValueStore(const IURI*, int) override {
        log_ += letter_;
        return answer_ ? answer_() : nullptr;
    }

private:
    // Held by reference, so the log must outlive the factory; the tests declare it before the
    // manager that holds them.
    std::string& log_;
    char letter_;
    Answer answer_;
};

P<IURI> uri(const String& text) {
    return createObject<CURI>(text);
}

TEST(ValueStoreManager, TheStandardManagerGivesEachKindOfURIItsStore) {
    const ScratchFolder folder;
    const P<IValueStoreManager> manager = createValueStoreManager();
    const auto storeFor = [&](const String& text) { return manager->createValueStore(uri(text).get(), 1); };
    // The scheme decides before the extension does: a registry URI ending in ".xml" still gets a
    // registry store. Both are matched without regard to case.
    EXPECT_TRUE(dynamic_cast<win32::CRegistryValueStore*>(storeFor("registry:HKEY_CURRENT_USER/a.xml").get()));
    EXPECT_TRUE(dynamic_cast<win32::CRegistryValueStore*>(storeFor("REGISTRY:HKEY_CURRENT_USER/a.json").get()));
    EXPECT_TRUE(dynamic_cast<CXmlValueStore*>(
        storeFor(folder.uri("Settings.XML")->toString().replace("file:", "FILE:")).get()));
    EXPECT_TRUE(dynamic_cast<CJsonValueStore*>(storeFor(folder.uri("a.json")->toString()).get()));
    EXPECT_FALSE(storeFor(folder.uri("a.txt")->toString()));
    // Without a scheme the name is not taken for a file, even with a known extension.
    EXPECT_FALSE(storeFor("a.xml"));
    EXPECT_EQ(getValueStoreManager(), getValueStoreManager());
}

TEST(ValueStoreManager, AsksItsFactoriesInTurnUntilOneServes) {
    std::string log;
    const P<IValueStoreManager> manager = createObject<CValueStoreManager>();
    const P<IURI> any = uri("x:y");
    EXPECT_FALSE(manager->createValueStore(any.get(), 3));

    const ScratchFolder folder;
    // Returns a real store whatever was asked for, so "x:y" needs no meaning of its own.
    const auto served = [&] { return createObject<CXmlValueStore>(CURI(folder.uri("s.xml").get()), 3); };
    const auto a = createObject<CScriptedFactory>(log, 'a', nullptr);
    const auto b = createObject<CScriptedFactory>(log, 'b', served);
    const auto c = createObject<CScriptedFactory>(log, 'c', nullptr);
    for (const auto& factory : {a, b, c, a})
        manager->addFactory(factory.get());
    EXPECT_TRUE(manager->createValueStore(any.get(), 3));
    // The search ended at "b", so neither "c" nor the second "a" was asked.
    EXPECT_EQ(log, "ab");

    manager->removeFactory(b.get());
    log.clear();
    EXPECT_FALSE(manager->createValueStore(any.get(), 3));
    EXPECT_EQ(log, "aca") << "a factory added twice is asked twice";
    // Removes the first of the two entries for "a" and leaves the later one, hence "ca" and not
    // "c".
    manager->removeFactory(a.get());
    log.clear();
    manager->createValueStore(any.get(), 3);
    EXPECT_EQ(log, "ca");
    EXPECT_THROW(manager->addFactory(nullptr), CInvalidArgError);
}

TEST(ValueStoreManager, AFactoryThatFailsStopsTheSearchAndReleasesTheLock) {
    std::string log;
    const P<IValueStoreManager> manager = createObject<CValueStoreManager>();
    manager->addFactory(
        createObject<CScriptedFactory>(log, 'a', []() -> P<IValueStore> { throw CParseError("broken"); }).get());
    manager->addFactory(createObject<CScriptedFactory>(log, 'b', nullptr).get());
    const P<IURI> any = uri("x:y");
    // The exception reaches the caller unchanged and "b" is never asked; a failure does not count
    // as a refusal.
    EXPECT_THAT([&] { manager->createValueStore(any.get(), 3); }, throwsError<CParseError>("broken"));
    EXPECT_EQ(log, "a");

    // Another thread would wait for ever if the lock had stayed taken.
    std::string other;
    // The same thread could pass a recursive lock that was still held, so the second call comes
    // from a new one. The exception is caught inside because one that left the thread function
    // would end the process, and join() makes it safe to read the result.
    std::thread([&] {
        try {
            manager->createValueStore(any.get(), 3);
        } catch (const CParseError&) {
            other = "thrown";
        }
    }).join();
    EXPECT_EQ(other, "thrown");
}

TEST(ValueStoreManager, StoresOutliveTheFactoryThatMadeThem) {
    const ScratchFolder folder;
    const P<IValueStoreManager> manager = createObject<CValueStoreManager>();
    const auto xml = createObject<CXmlValueStoreFactory>();
    manager->addFactory(xml.get());
    const P<IURI> file = folder.uri("kept.xml");
    const P<IValueStore> store = manager->createValueStore(file.get(), 3);
    manager->removeFactory(xml.get());
    EXPECT_FALSE(manager->createValueStore(file.get(), 3));
    store->setInt("x", 1);
    // A second store on the same file sees the value while the first is still open, so the write
    // did not wait for the store to be released.
    EXPECT_EQ(xml->createValueStore(file.get(), 1)->getInt("x", 0), 1);
}

} // namespace
} // namespace tavo
