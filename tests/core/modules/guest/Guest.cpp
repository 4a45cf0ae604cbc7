#include <cstdlib>

#include "core/object/CGlobalObjFactory.h"
#include "core/object/Cast.h"
#include "core/thread/ISignal.h"
#include "core/thread/IThreadManager.h"
#include "tests/core/modules/guest/IGuest.h"
#include "tests/support/Probe.h"

namespace tavo {
namespace {

constinit IGuest::Trace trace = [](const char*) {};
constinit bool workedBeforeInitialisers = false;

void traceIfLibraryWorks(const char* event) {
    trace(libraryWorks() ? event : "broken");
}

P<CProbe> createTraced(const char* name) {
    return createObject<CProbe>([name] { traceIfLibraryWorks(name); });
}

P<CProbe> createInner() {
    return createTraced("inner");
}

P<CProbe> createOuter() {
    getSingleton<createInner>();
    return createTraced("outer");
}

P<CProbe> createNewest() {
    return createTraced("newest");
}

// Its destructor asks for a singleton that is gone by then.
P<CProbe> createOldest() {
    return createObject<CProbe>([] {
        trace("oldest");
        getSingleton<createNewest>();
    });
}

P<CProbe> createHolder() {
    return createObject<CProbe>();
}

P<CProbe> createNever() {
    getSingleton<createHolder>()->run();
    getSignalFactory()->createSignal()->wait(ISignal::kForever);
    return nullptr;
}

P<CProbe> createForStatic() {
    return createObject<CProbe>([] { trace("made by a static"); });
}

const CProbe ordinaryStatic([] { getSingleton<createForStatic>(); });

// A reserved priority runs this before the registry's own initialiser, and so its exit handler after the teardown.
#ifndef __clang__ // clang neither knows the warning nor gives it
#pragma GCC diagnostic ignored "-Wprio-ctor-dtor"
#endif
[[gnu::constructor(100)]] void beforeInitialisers() {
    workedBeforeInitialisers = libraryWorks();
    std::atexit([] { traceIfLibraryWorks("after teardown"); });
}

class CGuest : public CObject, public virtual IGuest {
public:
    void throwEndOfEnum() override { throw CEndOfEnumError(this); }

    String catchParseError(void (*action)()) override {
        try {
            action();
        } catch (const CParseError& error) {
            return error.getDescription();
        }
        return nullString;
    }

    const IComparable* castToComparable(const IBase* object) override { return cast<IComparable>(object); }
    String copyText(std::string_view utf8) override { return String::fromUTF8(utf8); }
    bool equalsText(const String& text, const wchar_t* expected) override { return String(expected) == text; }
    const IBase* getOwnMutexFactory() override { return getMutexFactory().get(); }

    void startAndJoinThread() override {
        getThreadManager()->createThread({this, &CGuest::useLibraryAndThrow, true})->join(IThread::kNoTimeLimit);
    }

    void traceSingletons(Trace newTrace) override {
        trace = newTrace;
        trace(workedBeforeInitialisers ? "before initialisers" : "broken");
        getSingleton<createOldest>();
        getSingleton<createOuter>();
        getSingleton<createNewest>();
    }

    void holdUntilUnloaded(IBase* object) override {
        getSingleton<createHolder>()->onDestroy = [held = P<IBase>(object)] {};
    }

    void blockRegistry() override {
        const P<ISignal> blocked = getSignalFactory()->createSignal();
        getSingleton<createHolder>()->onRun = [blocked] { blocked->set(); };
        getThreadManager()->createThread({this, &CGuest::askForNever, true});
        blocked->wait(ISignal::kForever);
    }

private:
    void useLibraryAndThrow() {
        libraryWorks();
        throwEndOfEnum();
    }

    void askForNever() { getSingleton<createNever>(); }
};

} // namespace

extern "C" __declspec(dllexport) IGuest* createGuest() {
    return createObject<CGuest>().detach();
}

} // namespace tavo
