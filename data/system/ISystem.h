#pragma once

#include <cstdint>

#include "core/object/PFrail.h"
#include "core/text/String.h"
#include "data/collections/IArray.h"
#include "data/system/IWorker.h"
#include "data/uri/IURI.h"

namespace tavo {

class CHardwareId;
class IFileInformation;
class IFileProgressListener;
class IFileTimes;
class IProcessorInformation;

// Work handed to the system object's thread; see ISystem::queueAction().
class IAction : public virtual IBase {
public:
    virtual void run() = 0;
};

// One link of the system object's list of idle callbacks (ISystem::getIdleCallbackList()). Whoever links a node in
// makes it with new and may unlink and delete it again, from inside its own callback too; the system deletes the
// nodes that are still linked when it dies.
struct IdleCallbackNode {
    // Held while the node lives when strong.
    PFrail<IBase> owner;
    // Called with `userData`, on the system's thread with the system lock held.
    void (*callback)(void* userData) = nullptr;
    void* userData = nullptr;
    IdleCallbackNode* next = nullptr;
};

// What Windows says of its version.
struct OSVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t buildNumber = 0;
    int32_t platformId = 0; // 2 is NT
    int32_t servicePackMajor = 0;
    int32_t servicePackMinor = 0;
    bool isNT = false;
    String name;
};

// Bytes.
struct MemoryStatus {
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
};

// The process-wide hub of the operating system's services: paths, files and folders, information on the machine, the
// message loop of the thread that made it, its timer and workers, and the sub systems through which unrelated parts
// find each other.
//
// The thread that first asks for it (getSystem()) owns its hidden windows: its timer, workers and queued actions run
// only while that thread dispatches window messages, in runMessageLoop() or in any other loop. Operations that say no
// more may be called on any thread.
class ISystem : public virtual IWorkerManager {
public:
    // Bits of setThreadExecutionState().
    enum ExecutionState : int {
        kContinuous = 0x2,
        kDisplayRequired = 0x4,
        kSystemRequired = 0x8,
    };

    // Kinds of getSpecialFolder(). Both document kinds are the one folder.
    enum SpecialFolder : int {
        kDocuments = 0,
        kMusic = 1,
        kVideos = 2,
        kPictures = 3,
        kPersonal = 4,
        kStartup = 5,
        kCommonPictures = 6,
        kCommonVideos = 7,
        kCommonMusic = 8,
        kProfile = 9,
        kNetwork = 10,
        kComputer = 11,
    };

    // What the machine is, asked of Windows at every call. From here to getProcessorCount(), none throws.
    virtual int32_t getCurrentProcessId() const = 0;
    // Product, edition, service pack, build and bitness, as "Microsoft Windows 7 Professional Service Pack 1 (build
    // 7601), 64-bit"; before Windows 2000, a text that says the version is unsupported.
    virtual String getOSName() const = 0;
    // Minor 3 on Windows 8.1, which tells 6.2 to programs that do not declare themselves fit for it.
    virtual OSVersion getOSVersion() const = 0;
    // All 0 when Windows does not tell.
    virtual MemoryStatus getMemoryStatus() const = 0;
    virtual int32_t getProcessorCount() const = 0;
    virtual P<IProcessorInformation> getProcessorInformation() const = 0;
    // The head of the idle-callback list, which its users link without a lock on the system's thread. The callbacks
    // run in list order each time the message loop finds the queue empty, and after a timer tick that did something.
    virtual IdleCallbackNode** getIdleCallbackList() = 0;
    // Asks the shell to open it, as a double click would; a URI of another scheme goes as its text. Nothing is
    // reported, whatever the shell makes of it.
    virtual void openURI(const IURI* uri) = 0;

    // Sub systems are objects registered under a type name, case ignored; the system holds a reference to each. An
    // empty type throws CInvalidArgError when adding, and stands for every type elsewhere.
    virtual void addSubSystem(const String& type, IBase* object) = 0;
    // Removes the object's first entry under the type (under each type, for the empty one).
    virtual bool removeSubSystem(const String& type, IBase* object) = 0;
    // The earliest registered under the type. Throws CNoSuchObjectError when there is none.
    virtual P<IBase> getSubSystem(const String& type) const = 0;
    // The same, or null.
    virtual P<IBase> findSubSystem(const String& type) const = 0;
    // In the order registered.
    virtual P<IEnum> getSubSystems(const String& type) const = 0;

    // Where things are. A folder's URI ends with "/"; the folder operations answer null where Windows knows none.
    // The program file of the process.
    virtual P<IURI> getApplicationURI() const = 0;
    // The program that opens the file; null when there is none.
    virtual P<IURI> getAssociatedApplication(const IURI* file) const = 0;
    virtual P<IURI> getLocalAppDataFolder() const = 0;
    virtual P<IURI> getDesktopFolder() const = 0;
    // This one and the last two throw the system's error when Windows tells no folder.
    virtual P<IURI> getCurrentFolder() const = 0;
    // DOMAIN\user where Windows tells the domain.
    virtual String getUserName() const = 0;
    // A SpecialFolder, or the documents for any other kind; a "shellid" URI for a folder without a path.
    virtual P<IURI> getSpecialFolder(int kind) const = 0;
    // The same, as "shellid" URIs, for the kinds below kNetwork.
    virtual P<IURI> getShellSpecialFolder(int kind) const = 0;
    virtual P<IURI> getWindowsFolder() const = 0;
    virtual P<IURI> getTempFolder() const = 0;

    // Unique names: prefix, eight hexadecimal digits and suffix. The item is made at once and exclusively, so no
    // other thread or process gets the name; CFileNotFoundError or CError when none can be made. A folder named
    // without its final "/" is still the folder. Temporary files are remembered for deleteTemporaryFiles(), which
    // throws for one that cannot go, and keeps it, with the others, for the next try.
    virtual P<IURI> createTemporaryFile(const String& prefix, const String& suffix) = 0;
    virtual void deleteTemporaryFiles() = 0;
    // Makes the folder first when it is missing.
    virtual P<IURI> createUniqueFile(const IURI* folder, const String& prefix, const String& suffix) = 0;
    // Not remembered.
    virtual P<IURI> createTemporaryFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix) = 0;
    // "\r\n".
    virtual String getLineSeparator() const = 0;

    // Files and folders. "file" URIs are served from the disk, all others by the file-system manager, whose errors
    // pass through. These two never throw for a missing item; a folder may be named with or without its final "/".
    virtual bool fileExists(const IURI* uri) const = 0;
    virtual bool folderExists(const IURI* uri) const = 0;
    // In bytes. Throws CFileNotFoundError for a missing file, and for a name with "*" or "?".
    virtual int64_t getFileSize(const IURI* uri) const = 0;
    virtual P<IFileInformation> getFileInformation(const IURI* uri) const = 0;
    // On the disk a move is a rename. With overwrite, an item of the same kind at the target is replaced, and stays
    // as it was when the move fails; a failure throws CFileError, a missing source CFileNotFoundError. The listener
    // hears (0, size) before and (size, size) after a move on the disk; its answers are not used there.
    virtual void moveFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                                      IFileProgressListener* listener) = 0;
    virtual void moveFile(const IURI* source, const IURI* target, bool overwrite) = 0;
    // Throws CFileError before anything changes when the two are the same folder or one holds the other.
    virtual void moveFolder(const IURI* source, const IURI* target, bool overwrite) = 0;
    // A copy that the listener stopped returns normally.
    virtual void copyFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                                      IFileProgressListener* listener) = 0;
    virtual void copyFile(const IURI* source, const IURI* target, bool overwrite) = 0;
    // Copies an item of another scheme into the folder, which is made when missing, under a name that no file there
    // has yet, and answers the new file's URI. Null when the item has no file object, or when the listener stopped
    // the copy (what was written then stays). A URI of the scheme "file" is answered as it is, and nothing is copied.
    virtual P<IURI> copyFileIntoFolder(const IURI* folder, const IURI* file, IFileProgressListener* listener) = 0;
    // False when there was nothing to delete: for an empty URI, one of the current folder (file:, file:///C:) and one
    // with "*" or "?" for the recycle bin. A read-only file goes too. A folder's links and junctions are removed, not
    // followed. Other failures throw CError.
    virtual bool deleteFile(const IURI* uri) = 0;
    // To the recycle bin.
    virtual bool deleteFileUndoable(const IURI* uri) = 0;
    // Only an empty folder.
    virtual bool deleteFolder(const IURI* uri) = 0;
    virtual bool deleteFolderRecursive(const IURI* uri) = 0;
    // To the recycle bin, with all it holds.
    virtual bool deleteFolderUndoable(const IURI* uri) = 0;
    // Makes every missing level; true when the folder is there afterwards, false for the root of a missing drive.
    // Throws CError when a file has the name, and with failIfExists when the folder exists.
    virtual bool createFolder(const IURI* uri, bool failIfExists) = 0;

    // On the system's thread only. Dispatches the thread's messages until quit() has been called. While the queue is
    // empty it runs the idle callbacks and then tells the work-loop listeners, the oldest first, before it waits. An
    // exception of a handler, callback, listener, worker or action ends the loop and reaches the caller.
    virtual void runMessageLoop() = 0;
    // On the system's thread only. Waits for one message and dispatches it; exceptions as in runMessageLoop().
    virtual void processNextMessage() = 0;
    // Runs the action on a later timer tick, on the system's thread; actions run in the order queued. The system
    // holds a reference until then. While the message window is disabled actions wait, and the system's death drops
    // them unrun.
    virtual void queueAction(IAction* action) = 0;
    // Ends runMessageLoop() after its current step, from any thread. There is no way back.
    virtual void quit() = 0;
    virtual bool isQuitting() const = 0;
    // Kept for the caller; the system does not use it.
    virtual void setExitValue(int value) = 0;
    virtual int getExitValue() const = 0;
    // As IPathes::uriToPath() and IPathes::pathToURI().
    virtual String uriToPath(const IURI* uri, bool keepNonFile) const = 0;
    virtual P<IURI> pathToURI(const String& path) const = 0;
    virtual bool hasTouchInput() const = 0;
    // On the system's thread only. Disabling destroys the hidden windows, so no timer tick runs; enabling makes them
    // anew. Enabled to begin with.
    virtual void setMessageWindowEnabled(bool enabled) = 0;
    // On the system's thread. The plain form holds no reference: remove the listener before it dies.
    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    // Removes the first entry; false when there is none.
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;
    // IDisplayInformation of each display device attached to the desktop, in Windows' order.
    virtual P<IArray> getDisplayAdapters() const = 0;
    // INetworkAdapterInformation of each Ethernet or wireless adapter, in Windows' order; none when Windows cannot
    // tell. Throws COutOfmemoryException when there is no memory for Windows' answer.
    virtual P<IEnum> getNetworkAdapters() const = 0;
    // As they are now; all 0 for a file that cannot be opened for reading beside its other readers.
    virtual P<IFileTimes> getFileTimes(const IURI* uri) const = 0;
    // Replaces the characters that Windows refuses in a name (the controls, DEL and <>:"/\\|?*) by the replacement,
    // which may be empty, or, for the null string, by "%" and the hexadecimal code. Length, reserved names and final
    // dots are left as they are.
    virtual String makeValidFileName(const String& name, const String& replacement) const = 0;
    // The same, with "/" allowed, and with keepDriveColon the colon of "C:/x" or "/C:/x".
    virtual String makeValidRelativePath(const String& path, const String& replacement, bool keepDriveColon) const = 0;
    // Keeps the machine or the display awake, for the calling thread; `flags` holds ExecutionState bits, and others
    // are ignored. False when Windows refuses.
    virtual bool setThreadExecutionState(int flags) = 0;
    // The URI at the same place below newBase as it is below oldBase; a relative one is taken as below it already.
    // Onto a "file" folder from another scheme, names are made valid with "_" and two hexadecimal digits for each
    // refused character. Null when it cannot be done: for an empty URI, for bases that are not absolute folder URIs,
    // or for a URI that oldBase cannot make relative. Never throws.
    virtual P<IURI> rebaseURI(const IURI* uri, const IURI* oldBase, const IURI* newBase) const = 0;
    // Made of the first two network adapters in their sorted order and of the processor. Throws as
    // getNetworkAdapters() does.
    virtual P<CHardwareId> getHardwareId() const = 0;
};

// Defined in win32/system. The first call makes the system object, with its windows, on the calling thread; a failure
// to make them is thrown, and the next call tries again.
P<ISystem> createSystem();
P<ISystem>& getSystem();

// ISystem::pathToURI() of the system object.
P<IURI> pathToURI(const String& path);

} // namespace tavo
