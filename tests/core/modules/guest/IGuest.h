#pragma once

#include "core/error/Errors.h"
#include "core/object/IComparable.h"
#include "core/thread/IMutex.h"

namespace tavo {

// What the test program asks of test_guest.dll, which has its own copy of the library.
class IGuest : public virtual IBase {
public:
    using Trace = void (*)(const char* event);

    virtual void throwEndOfEnum() = 0;
    // The description of the CParseError that `action` throws.
    virtual String catchParseError(void (*action)()) = 0;
    virtual const IComparable* castToComparable(const IBase* object) = 0;
    virtual String copyText(std::string_view utf8) = 0;
    virtual bool equalsText(const String& text, const wchar_t* expected) = 0;
    virtual const IBase* getOwnMutexFactory() = 0;
    virtual void startAndJoinThread() = 0;

    // Makes some singletons, which report their lives to `trace` until the module is gone.
    virtual void traceSingletons(Trace trace) = 0;
    virtual void holdUntilUnloaded(IBase* object) = 0;
    // Leaves a thread inside a singleton's creator for good.
    virtual void blockRegistry() = 0;
};

// Goes through the singletons behind strings, errors, mutexes and thread-local storage of the calling module.
inline bool libraryWorks() {
    const CMutexLock lock(createMutex());
    const CError error(String() + L"wide " + String::fromUTF8("text"));
    return std::string_view(error.what()) == "wide text" && String(nullString).isNull();
}

} // namespace tavo
