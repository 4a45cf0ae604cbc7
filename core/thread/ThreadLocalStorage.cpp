#include "core/thread/ThreadLocalStorage.h"

#include "core/object/CGlobalObjFactory.h"

namespace tavo {

P<CThreadLocalStorage> createThreadLocalStorage() {
    return createObject<CThreadLocalStorage>();
}

CThreadLocalStorage* getThreadLocalStorage() {
    return getSingleton<createThreadLocalStorage>().get();
}

} // namespace tavo
