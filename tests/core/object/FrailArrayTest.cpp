#include <map>
#include <string>

#include <gmock/gmock.h>

#include "core/object/TFrailArray.h"
#include "tests/support/Probe.h"

namespace tavo {

TEST(FrailArray, TellsEachRemainingListenerOnceNewestFirst) {
    const struct {
        char remover;
        std::string removed, told;
    } cases[] = {
        {'d', "", "dcba"},   {'c', "c", "dcba"}, {'d', "a", "dcb"},
        {'b', "dc", "dcba"}, {'d', "db", "dca"}, {'d', "abcd", "d"},
    };
    for (const auto& test : cases) {
        TFrailArray<CProbe> list;
        std::map<char, CProbe*> listeners;
        std::string told;
        for (const char name : {'a', 'b', 'c', 'd'}) {
            const auto listener = createObject<CProbe>();
            listener->onRun = [&, name] {
                for (const char other : name == test.remover ? test.removed : "")
                    EXPECT_TRUE(list.remove(listeners[other]));
                told += name;
            };
            list.addStrong(listeners[name] = listener.get());
        }
        list.notify([](CProbe& listener) { listener.run(); });
        EXPECT_EQ(told, test.told) << test.remover << " removes " << test.removed;
    }
}

TEST(FrailArray, KeepsAListenerAliveOnlyWhileStrongOrBeingTold) {
    int deaths = 0;
    TFrailArray<CProbe> list;
    P<CProbe> frail = createCountedProbe(deaths);
    CProbe* const address = frail.get();
    list.add(address);
    frail->onDestroy = [&] { deaths += list.remove(address); };
    list.addStrong(createCountedProbe(deaths).get());
    frail = nullptr;
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(list.getCount(), 1);
    EXPECT_FALSE(list.remove(createObject<CProbe>().get()));

    list.notify([&](CProbe& listener) {
        list.remove(&listener);
        EXPECT_EQ(deaths, 1);
    });
    EXPECT_EQ(deaths, 2);
}

TEST(FrailArray, IsEmptyToListenersThatDieWithIt) {
    int seen = -1;
    {
        TFrailArray<CProbe> list;
        list.addStrong(createObject<CProbe>([&] { seen = list.getCount(); }).get());
    }
    EXPECT_EQ(seen, 0);
}

} // namespace tavo
