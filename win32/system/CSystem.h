#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/thread/IMutex.h"
#include "data/collections/CPartitionedBucket.h"
#include "data/filesystem/IFileSystem.h"
#include "data/uri/IPathes.h"
#include "win32/system/CWindowTimer.h"
#include "win32/system/CWorkerManager.h"
#include "win32/system/FolderQueries.h"
#include "win32/system/IWin32System.h"

namespace tavo::win32 {

// The system object of Windows, and the process's root worker manager: its hidden window's timer drives the workers,
// the queued actions and the idle callbacks on the thread that made it.
//
// A table of contents: the operations are defined by topic, in CSystem.cpp (construction, sub systems, quitting,
// paths), CSystemMessageLoop.cpp (the loop, the timer tick, actions and listeners), CSystemWorkers.cpp (workers and
// the hidden windows), CSystemFiles.cpp, CSystemNames.cpp, CSystemFolders.cpp, CSystemInformation.cpp and
// CSystemShell.cpp.
//
// The system lock guards the workers, the actions, the sub systems, the quit flag, the exit value and the windows.
// The listener, handler and idle-callback lists are the system's thread's alone.
class CSystem : public CWorkerManager, public virtual IWin32System, public CWindowTimer::ITimerListener {
public:
    // Makes the hidden windows on the calling thread; throws CError when Windows makes none.
    CSystem();
    ~CSystem() override;

    int32_t getCurrentProcessId() const override;
    String getOSName() const override;
    OSVersion getOSVersion() const override;
    MemoryStatus getMemoryStatus() const override;
    int32_t getProcessorCount() const override;
    P<IProcessorInformation> getProcessorInformation() const override;
    IdleCallbackNode** getIdleCallbackList() override;
    void openURI(const IURI* uri) override;
    void addSubSystem(const String& type, IBase* object) override;
    bool removeSubSystem(const String& type, IBase* object) override;
    P<IBase> getSubSystem(const String& type) const override;
    P<IBase> findSubSystem(const String& type) const override;
    P<IEnum> getSubSystems(const String& type) const override;
    P<IURI> getApplicationURI() const override;
    P<IURI> getAssociatedApplication(const IURI* file) const override;
    P<IURI> getLocalAppDataFolder() const override;
    P<IURI> getDesktopFolder() const override;
    P<IURI> getCurrentFolder() const override;
    String getUserName() const override;
    P<IURI> getSpecialFolder(int kind) const override;
    P<IURI> getShellSpecialFolder(int kind) const override;
    P<IURI> getWindowsFolder() const override;
    P<IURI> getTempFolder() const override;
    P<IURI> createTemporaryFile(const String& prefix, const String& suffix) override;
    void deleteTemporaryFiles() override;
    P<IURI> createUniqueFile(const IURI* folder, const String& prefix, const String& suffix) override;
    P<IURI> createTemporaryFolder(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix) override;
    String getLineSeparator() const override;
    bool fileExists(const IURI* uri) const override;
    bool folderExists(const IURI* uri) const override;
    int64_t getFileSize(const IURI* uri) const override;
    P<IFileInformation> getFileInformation(const IURI* uri) const override;
    void moveFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                              IFileProgressListener* listener) override;
    void moveFile(const IURI* source, const IURI* target, bool overwrite) override;
    void moveFolder(const IURI* source, const IURI* target, bool overwrite) override;
    void copyFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                              IFileProgressListener* listener) override;
    void copyFile(const IURI* source, const IURI* target, bool overwrite) override;
    P<IURI> copyFileIntoFolder(const IURI* folder, const IURI* file, IFileProgressListener* listener) override;
    bool deleteFile(const IURI* uri) override;
    bool deleteFileUndoable(const IURI* uri) override;
    bool deleteFolder(const IURI* uri) override;
    bool deleteFolderRecursive(const IURI* uri) override;
    bool deleteFolderUndoable(const IURI* uri) override;
    bool createFolder(const IURI* uri, bool failIfExists) override;
    void runMessageLoop() override;
    void processNextMessage() override;
    void queueAction(IAction* action) override;
    void quit() override;
    bool isQuitting() const override;
    void setExitValue(int value) override;
    int getExitValue() const override;
    String uriToPath(const IURI* uri, bool keepNonFile) const override;
    P<IURI> pathToURI(const String& path) const override;
    bool hasTouchInput() const override;
    void setMessageWindowEnabled(bool enabled) override;
    void addWorkLoopListener(IWorkLoopListener* listener) override;
    void addOwnedWorkLoopListener(IWorkLoopListener* listener) override;
    bool removeWorkLoopListener(IWorkLoopListener* listener) override;
    P<IArray> getDisplayAdapters() const override;
    P<IEnum> getNetworkAdapters() const override;
    P<IFileTimes> getFileTimes(const IURI* uri) const override;
    String makeValidFileName(const String& name, const String& replacement) const override;
    String makeValidRelativePath(const String& path, const String& replacement, bool keepDriveColon) const override;
    bool setThreadExecutionState(int flags) override;
    P<IURI> rebaseURI(const IURI* uri, const IURI* oldBase, const IURI* newBase) const override;
    P<CHardwareId> getHardwareId() const override;

    // The worker list, under the system lock. A change of interval reaches the timer only through
    // workerIntervalChanged(), or when the window is enabled again.
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void workerIntervalChanged(IWorker* worker) override;
    // The timer tick: the workers, the newest first; then every message that waits for the thread, for all its
    // windows; then the queued actions; then, when a message or an action was handled, the idle callbacks.
    void work() override;

    int getDllVersion(const String& dllName) const override;
    int getShell32Version() override;
    int getShlwapiVersion() override;
    int getComctl32Version() override;
    bool isShell32VersionAtLeast(int major, int minor) override;
    bool isShlwapiVersionAtLeast(int major, int minor) override;
    bool isComctl32VersionAtLeast(int major, int minor) override;
    _ITEMIDLIST* splitIDList(const _ITEMIDLIST* list, _ITEMIDLIST** lastItem) const override;
    void* bindToParent(const _ITEMIDLIST* list, const _GUID& interfaceId, _ITEMIDLIST** lastItem) const override;
    void* bindToFolder(const _ITEMIDLIST* list, const _GUID& interfaceId) const override;
    void* getUIObjectOf(const _ITEMIDLIST* list, const _GUID& interfaceId, HWND__* owner) const override;
    _ITEMIDLIST* resolveShellLink(const _ITEMIDLIST* list, bool fallbackToItem) const override;
    IShellFolder* getDesktopShellFolder() const override;
    String getPathFromIDList(const _ITEMIDLIST* list, bool resolveLink) const override;
    P<IURI> getURIFromIDList(const _ITEMIDLIST* list, bool resolveLink) const override;
    _ITEMIDLIST* copyIDList(const _ITEMIDLIST* list) const override;
    void freeShellMemory(void* memory) const override;
    void* allocShellMemory(size_t size) const override;
    bool isWindowsNT() const override;
    bool isWindows98OrLater() const override;
    bool isWindowsMEOrLater() const override;
    bool isWindows2000OrLater() const override;
    bool isWindowsXPFamily() const override;
    bool isWindowsXPOrLater() const override;
    bool isWindowsVistaOrLater() const override;
    bool isWindows7OrLater() const override;
    bool isWindows8OrLater() const override;
    P<IURI> getSpecialFolderURI(int csidl) const override;
    bool isRecycleBin(const IURI* uri) const override;

    // Runs the timer tick.
    void onTimer(CWindowTimer* timer) override;

    // Offers a message that the loop retrieved to the handlers, the newest first; true when one consumed it.
    virtual bool dispatchMessage(MSG* message);
    // On the system's thread. The system holds no reference: remove the handler before it dies.
    void addMessageHandler(IWin32SystemMessageHandler* handler);
    bool removeMessageHandler(IWin32SystemMessageHandler* handler);
    // Milliseconds between timer ticks; 0 while the window is disabled.
    int getTimerInterval() const;

private:
    enum class Peeked { kNothing, kMessage, kQuit };

    // Releases the system lock for the rest of a block.
    class [[nodiscard]] CUnlocked {
    public:
        explicit CUnlocked(IMutex& lock) : lock_(lock) { lock_.unlock(); }
        CUnlocked(const CUnlocked&) = delete;
        ~CUnlocked() { lock_.lock(); }

    private:
        IMutex& lock_;
    };

    void getMessageStep();
    // Takes one message, if one waits, and dispatches it. A WM_QUIT stays in the queue with `repostQuit`.
    Peeked peekMessageStep(bool repostQuit);
    void runIdleCallbacks();
    void tellWorkLoopListeners();

    void createWindows();
    void destroyWindows();

    // Renames an item; with `overwrite`, over one of the same kind. False when it failed, with both as they were.
    bool moveOnDisk(const std::wstring& source, const std::wstring& target, bool overwrite, bool isFolder);
    // The rename itself; `replaced` is the name under which the item it replaced waits to be deleted.
    bool renameOnDisk(const std::wstring& source, const std::wstring& target, bool overwrite, bool isFolder,
                      std::optional<std::wstring>& replaced);

    // The library's version, asked the first time only.
    int cachedDllVersion(std::atomic<int>& cache, const char* dllName) const;

    const P<IPathes> pathes_;
    // Serves the "file" URIs of the file operations; the file-system manager serves the others.
    const P<IFileSystem> fileSystem_;
    const P<IMutex> lock_;
    P<CMessageWindow> messageWindow_;
    P<CWindowTimer> windowTimer_;
    TFrailArray<IWin32SystemMessageHandler> messageHandlers_;
    TFrailArray<IWorkLoopListener> workLoopListeners_;
    const P<CPartitionedBucket> subSystems_ = createObject<CPartitionedBucket>();
    bool quitting_ = false;
    int exitValue_ = 0;
    std::deque<P<IAction>> actionQueue_;
    const String lineSeparator_ = "\r\n";
    IdleCallbackNode* idleCallbacks_ = nullptr;
    // -1 until asked.
    std::atomic<int> shell32Version_ = -1;
    std::atomic<int> shlwapiVersion_ = -1;
    std::atomic<int> comctl32Version_ = -1;

    // Temporary files (CSystemNames.cpp). Any thread may make them, so their list has a lock of its own.
    std::mutex temporaryFilesLock_;
    std::vector<P<IURI>> temporaryFiles_;

    // Folders and the user (CSystemFolders.cpp), found as the system is made.
    const P<IURI> applicationURI_ = findApplicationURI(*pathes_);
    const GetUserNameExFunction getUserNameEx_ = findGetUserNameEx();
};

// The bits that SetThreadExecutionState() takes for those of ISystem::setThreadExecutionState().
uint32_t toExecutionState(int flags);
// The timer's period for a worker interval.
int toTimerInterval(int workerInterval);

} // namespace tavo::win32
