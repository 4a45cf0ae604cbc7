#include <windows.h>

#include <vector>

#include "core/object/Cast.h"
#include "data/uri/IPathes.h"
#include "tests/support/Matchers.h"
#include "tests/win32/system/Messages.h"
#include "win32/system/CSystem.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;

std::vector<const IBase*> collect(const P<IEnum>& elements) {
    std::vector<const IBase*> found;
    while (elements->hasMoreElements())
        found.push_back(elements->nextElement().get());
    return found;
}

class System : public testing::Test {
protected:
    ~System() override {
        system = nullptr;
        emptyQueue();
    }

    P<CSystem> system = createObject<CSystem>();
    P<IBase> first = createObject<CObject>();
    P<IBase> second = createObject<CObject>();
    P<IBase> other = createObject<CObject>();
};

TEST_F(System, FindsSubSystemsByTypeWithoutRegardToCase) {
    EXPECT_THAT([&] { system->getSubSystem("Codec"); },
                throwsError<CNoSuchObjectError>("No sub system of type Codec was found."));
    EXPECT_FALSE(system->findSubSystem("Codec"));

    system->addSubSystem("Codec", first.get());
    system->addSubSystem("CODEC", second.get());
    system->addSubSystem("Other", other.get());
    EXPECT_EQ(system->getSubSystem("codec"), first);
    EXPECT_THAT(collect(system->getSubSystems("Codec")), ElementsAre(first.get(), second.get()));
    // The empty type stands for all of them.
    EXPECT_THAT(collect(system->getSubSystems("")), ElementsAre(first.get(), second.get(), other.get()));

    EXPECT_TRUE(system->removeSubSystem("codec", first.get()));
    EXPECT_FALSE(system->removeSubSystem("codec", first.get()));
    EXPECT_EQ(system->getSubSystem("Codec"), second);
    system->addSubSystem("Other", second.get());
    EXPECT_TRUE(system->removeSubSystem("", second.get()));
    EXPECT_FALSE(system->findSubSystem("codec"));
    EXPECT_THAT(collect(system->getSubSystems("other")), ElementsAre(other.get()));

    EXPECT_THROW(system->addSubSystem("", first.get()), CInvalidArgError);
}

TEST_F(System, HoldsItsSubSystemsUntilRemovedOrDead) {
    int deaths = 0;
    system->addSubSystem("Probe", createObject<CTestAction>([] {}).get());
    auto held = createObject<CTestAction>([] {});
    held->onDestroy = [&] { ++deaths; };
    system->addSubSystem("Probe", held.get());
    held = nullptr;
    EXPECT_EQ(deaths, 0);
    system = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST_F(System, QuittingIsForGoodAndTheExitValueIsTheCallers) {
    EXPECT_FALSE(system->isQuitting());
    system->quit();
    EXPECT_TRUE(system->isQuitting());
    EXPECT_EQ(system->getExitValue(), 0);
    system->setExitValue(3);
    EXPECT_EQ(system->getExitValue(), 3);
    EXPECT_EQ(system->getLineSeparator(), "\r\n");
}

TEST_F(System, TranslatesExecutionStatesToWindowsBits) {
    const std::pair<int, uint32_t> cases[] = {
        {0x8 | 0x2, 0x80000001}, {0x1, 0}, {0x4, 0x2}, {0x8 | 0x4 | 0x2 | 0x1 | 0x10, 0x80000003}, {0, 0},
    };
    for (const auto& [flags, expected] : cases)
        EXPECT_EQ(toExecutionState(flags), expected) << flags;
    EXPECT_TRUE(system->setThreadExecutionState(ISystem::kContinuous));
}

TEST_F(System, ShowsNoErrorBoxes) {
    system = nullptr;
    SetErrorMode(0);
    system = createObject<CSystem>();
    EXPECT_EQ(SetErrorMode(0), static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

TEST_F(System, ConvertsPathsAsThePathServiceDoes) {
    const P<IURI> uri = system->pathToURI(R"(C:\a b\c.txt)");
    EXPECT_EQ(uri->toString(), "file:///C:/a%20b/c.txt");
    EXPECT_EQ(system->uriToPath(uri.get(), false), R"(C:\a b\c.txt)");
}

// The singleton owns windows on this thread, which would take messages from the other tests, so they go at once.
TEST(SystemSingleton, IsOneWindowsSystemThatAlsoConvertsPaths) {
    ISystem* const system = getSystem().get();
    EXPECT_EQ(getSystem().get(), system);
    system->setMessageWindowEnabled(false);
    EXPECT_TRUE(dynamic_cast<CSystem*>(system));
    EXPECT_TRUE(cast<IWin32System>(system));
    EXPECT_EQ(pathToURI(R"(\\srv\share\x)")->toString(), uriFromPath(R"(\\srv\share\x)")->toString());
}

} // namespace
} // namespace tavo::win32
