#include "win32/system/CSystem.h"

#include <mmsystem.h>

#include <cstdlib>
#include <utility>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/object/CGlobalObjFactory.h"
#include "win32/system/SystemFileSystem.h"

namespace tavo::win32 {
namespace {

// The process shows no boxes for missing media or files that cannot be opened; callers get the error instead.
constexpr UINT kErrorMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

constexpr struct {
    int flag;
    EXECUTION_STATE state;
} kExecutionStates[] = {
    {ISystem::kSystemRequired, ES_SYSTEM_REQUIRED},
    {ISystem::kDisplayRequired, ES_DISPLAY_REQUIRED},
    {ISystem::kContinuous, ES_CONTINUOUS},
};

// The bucket's name of all partitions.
String toPartition(const String& type) {
    return type.isEmpty() ? nullString : type;
}

} // namespace

CSystem::CSystem() : pathes_(getPathes()), fileSystem_(createSystemFileSystem()), lock_(createMutex()) {
    SetErrorMode(kErrorMode);
    createWindows();
    std::srand(timeGetTime());
}

CSystem::~CSystem() {
    {
        const CMutexLock locked(lock_);
        destroyWindows();
        removeAllWorkers();
        workLoopListeners_.clear();
    }
    for (IdleCallbackNode* node = std::exchange(idleCallbacks_, nullptr); node;)
        delete std::exchange(node, node->next);
}

void CSystem::addSubSystem(const String& type, IBase* object) {
    if (type.isEmpty())
        throw CInvalidArgError("type (empty: the name of all types)", "addSubSystem", this);
    const CMutexLock locked(lock_);
    subSystems_->add(type, object);
}

bool CSystem::removeSubSystem(const String& type, IBase* object) {
    const CMutexLock locked(lock_);
    return subSystems_->remove(toPartition(type), object);
}

P<IBase> CSystem::getSubSystem(const String& type) const {
    P<IBase> found = findSubSystem(type);
    if (!found)
        throw CNoSuchObjectError(
            localize("tavo.win32.CSystem.NoSuchSubSystem", "No sub system of type %TYPE% was found.")
                .replace("%TYPE%", type));
    return found;
}

P<IBase> CSystem::findSubSystem(const String& type) const {
    const CMutexLock locked(lock_);
    const P<IEnum> found = subSystems_->getEnum(toPartition(type));
    return found->hasMoreElements() ? found->nextElement() : nullptr;
}

P<IEnum> CSystem::getSubSystems(const String& type) const {
    const CMutexLock locked(lock_);
    return subSystems_->getEnum(toPartition(type));
}

String CSystem::getLineSeparator() const {
    return lineSeparator_;
}

void CSystem::quit() {
    // Wakes a loop that waits, on the system's thread, so that it sees the flag.
    constexpr UINT kQuitMessage = 0x54D;
    const CMutexLock locked(lock_);
    quitting_ = true;
    if (messageWindow_)
        messageWindow_->postMessage(kQuitMessage, 0, 0);
}

bool CSystem::isQuitting() const {
    const CMutexLock locked(lock_);
    return quitting_;
}

void CSystem::setExitValue(int value) {
    const CMutexLock locked(lock_);
    exitValue_ = value;
}

int CSystem::getExitValue() const {
    const CMutexLock locked(lock_);
    return exitValue_;
}

String CSystem::uriToPath(const IURI* uri, bool keepNonFile) const {
    return pathes_->uriToPath(uri, keepNonFile);
}

P<IURI> CSystem::pathToURI(const String& path) const {
    return pathes_->pathToURI(path);
}

bool CSystem::setThreadExecutionState(int flags) {
    return SetThreadExecutionState(toExecutionState(flags)) != 0;
}

uint32_t toExecutionState(int flags) {
    EXECUTION_STATE state = 0;
    for (const auto& [flag, bits] : kExecutionStates) {
        if (flags & flag)
            state |= bits;
    }
    return state;
}

} // namespace tavo::win32

namespace tavo {

P<ISystem> createSystem() {
    return createObject<win32::CSystem>();
}

P<ISystem>& getSystem() {
    return getSingleton<createSystem>();
}

P<IURI> pathToURI(const String& path) {
    return getSystem()->pathToURI(path);
}

} // namespace tavo
