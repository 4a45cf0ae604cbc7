#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>

#include "core/object/P.h"

namespace tavo {

class IMutex;

// The recursive mutex under which singletons are made. It exists for as long as the module's code does.
P<IMutex>& getGlobalCreationMutex();

// The registry of one module's singletons: each is made on first use and released, newest first, when the module is
// unloaded. The host and the plug-in each link their own copy of this library, so each has its own.
//
// The registry and its holders are constants in static storage, with no constructor or destructor to run. It therefore
// answers before the module's static initialisers have run, and during and after its own teardown, when it makes a
// singleton anew.
//
// At exit a DLL's singletons go after the program's, when a 32-bit program has already withdrawn its unwind tables. The
// destructor of a host's object that such a singleton holds must therefore not throw, even to catch it itself.
class CGlobalObjFactory {
public:
    // The place of one singleton. Its address is the singleton's key.
    class IPtrHolder {
    public:
        // Empties the holder and releases the singleton.
        virtual void destroy() noexcept = 0;

    private:
        friend CGlobalObjFactory;
        std::atomic<bool> filled_ = false;
        IPtrHolder* older_ = nullptr;
    };

    template <class T>
    class CPtrHolderImpl final : public IPtrHolder {
    public:
        void fill(P<T> object) noexcept { new (cell_) P<T>(std::move(object)); }
        P<T>& getPtr() noexcept { return *std::launder(reinterpret_cast<P<T>*>(cell_)); }
        void destroy() noexcept override { const P<T> released = std::move(getPtr()); }

    private:
        alignas(P<T>) std::byte cell_[sizeof(P<T>)] = {};
    };

    static CGlobalObjFactory& getInstance() noexcept;

    // A creator may ask for other singletons. When it throws, the next request runs it again.
    template <class T>
    P<T>& getObject(CPtrHolderImpl<T>& key, P<T> (*creator)()) {
        if (!key.filled_.load(std::memory_order_acquire)) {
            const CreationLock lock;
            if (!key.filled_.load(std::memory_order_acquire)) {
                key.fill(creator());
                enter(key);
            }
        }
        return key.getPtr();
    }

    // Runs when the module is unloaded. Takes no lock: at the end of a process its owner may have been killed.
    void destroyAll() noexcept;

private:
    struct CreationLock {
        CreationLock();
        CreationLock(const CreationLock&) = delete;
        ~CreationLock();
    };

    void enter(IPtrHolder& holder) noexcept;

    std::atomic<IPtrHolder*> newest_ = nullptr;
};

// The whole body of an accessor: P<IPathes>& getPathes() { return getSingleton<createPathes>(); }
template <auto creator>
auto& getSingleton() {
    using T = std::remove_reference_t<decltype(*creator())>;
    static constinit CGlobalObjFactory::CPtrHolderImpl<T> key;
    return CGlobalObjFactory::getInstance().getObject(key, creator);
}

} // namespace tavo
