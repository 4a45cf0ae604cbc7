#include "core/object/CObject.h"
#include "data/system/ISystem.h"

// test_system_guest.dll: a library with its own copy of the base library, and so its own system object.
namespace tavo {
namespace {

class CTickWorker : public CObject, public virtual IWorker {
public:
    explicit CTickWorker(void (*onTick)()) : onTick_(onTick) {}

    void work() override { onTick_(); }
    int64_t getLastWorkTime() const override { return 0; }
    int getInterval() const override { return 0; }
    void addManager(IWorkerManager*) override {}
    void removeManager(IWorkerManager*) override {}

private:
    void (*const onTick_)();
};

} // namespace

// Makes the library's system object on the calling thread, which then calls `onTick` on every tick until the library
// is unloaded.
extern "C" __declspec(dllexport) void startGuestSystem(void (*onTick)()) {
    getSystem()->addOwnedWorker(createObject<CTickWorker>(onTick).get());
}

} // namespace tavo
