#pragma once

#include "core/thread/ISignal.h"
#include "core/thread/IThreadManager.h"
#include "tests/support/Probe.h"

namespace tavo {

inline P<ISignal> createSignal() {
    return getSignalFactory()->createSignal();
}

inline P<IThread> startThread(std::function<void()> routine, const P<CProbe>& object = createObject<CProbe>()) {
    object->onRun = std::move(routine);
    return getThreadManager()->createThread({object.get(), &CProbe::run, true});
}

inline void onAnotherThread(std::function<void()> routine) {
    startThread(std::move(routine))->join(IThread::kNoTimeLimit);
}

} // namespace tavo
