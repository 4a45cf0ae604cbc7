#include "data/uri/IPathes.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/VolumeBroadcast.h"

// Volume listeners, told of drives that arrive and leave.
namespace tavo::win32 {

CFileSystem::WindowSubscription::~WindowSubscription() {
    if (window)
        window->removeMessageListener(listener);
}

void CFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    addListenerEntry(listener, false);
}

void CFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    addListenerEntry(listener, true);
}

void CFileSystem::addListenerEntry(IFileSystemVolumeListener* listener, bool owned) {
    const CMutexLock lock(mutex_);
    // The window comes first: when it cannot be made, the listener is not added.
    if (!messageWindow_.window) {
        const P<CMessageWindow> window = makeMessageWindow();
        window->addMessageListener(this);
        messageWindow_.listener = this;
        messageWindow_.window = window;
    }
    if (owned)
        volumeListeners_.addStrong(listener);
    else
        volumeListeners_.add(listener);
}

void CFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    const CMutexLock lock(mutex_);
    volumeListeners_.remove(listener);
}

void CFileSystem::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DEVICECHANGE)
        return;
    {
        const CMutexLock lock(mutex_);
        if (volumeListeners_.isEmpty())
            return;
    }
    const VolumeBroadcast broadcast = readVolumeBroadcast(wParam, lParam);
    for (const String& root : broadcast.roots)
        notifyVolumeChange(root, broadcast.mounted);
}

bool CFileSystem::notifyVolumeChange(const String& rootPath, bool mounted) {
    if (rootPath.isEmpty())
        return false;
    const P<IURI> root = uriFromPath(rootPath);
    if (!root)
        return false;

    // The listeners are called without the lock, so that they may add or remove listeners, or wait for a thread
    // that does; the walk takes it only to read the list.
    std::vector<P<IFileSystemVolumeListener>> listeners;
    {
        const CMutexLock lock(mutex_);
        for (int i = volumeListeners_.getCount() - 1; i >= 0; --i)
            listeners.emplace_back(volumeListeners_.getAt(i).get());
    }
    const auto isListening = [this](const IFileSystemVolumeListener* listener) {
        const CMutexLock lock(mutex_);
        for (int i = 0; i < volumeListeners_.getCount(); ++i) {
            if (volumeListeners_.getAt(i).get() == listener)
                return true;
        }
        return false;
    };
    for (const P<IFileSystemVolumeListener>& listener : listeners) {
        if (!listener || !isListening(listener.get()))
            continue;
        if (mounted)
            listener->onVolumeMounted(this, root.get());
        else
            listener->onVolumeUnmounted(this, root.get());
    }
    return true;
}

} // namespace tavo::win32
