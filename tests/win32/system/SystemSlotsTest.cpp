#include <gtest/gtest.h>

#include "data/filesystem/IFileInformation.h"
#include "data/filesystem/IFileProgressListener.h"
#include "data/filesystem/IFileTimes.h"
#include "data/system/ISystem.h"
#include "data/uri/CURI.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Slots.h"

// A host built elsewhere reaches the system object through declarations of its own, made from the table of the
// interface's slots; they must find each operation where the header puts it.
namespace tavo {

// Outside the anonymous namespace: there the compiler would know that no class derives from these, and take calls
// through them for unreachable.
namespace foreign {

class IWorker : public virtual IBase {
public:
    virtual void work() = 0;
    virtual int64_t getLastWorkTime() const = 0;
    virtual int getInterval() const = 0;
    virtual void addManager(tavo::IWorkerManager* manager) = 0;
    virtual void removeManager(tavo::IWorkerManager* manager) = 0;
};

class IWorkerManager : public virtual IWorker {
public:
    virtual void addWorker(tavo::IWorker* worker) = 0;
    virtual void addOwnedWorker(tavo::IWorker* worker) = 0;
    virtual void removeWorker(tavo::IWorker* worker) = 0;
    virtual void workerIntervalChanged(tavo::IWorker* worker) = 0;
};

// In the order of the table.
class ISystem : public virtual IWorkerManager {
public:
    virtual int32_t getCurrentProcessId() const = 0;
    virtual String getOSName() const = 0;
    virtual OSVersion getOSVersion() const = 0;
    virtual MemoryStatus getMemoryStatus() const = 0;
    virtual int32_t getProcessorCount() const = 0;
    virtual P<IProcessorInformation> getProcessorInformation() const = 0;
    virtual IdleCallbackNode** getIdleCallbackList() = 0;
    virtual void openURI(const IURI* uri) = 0;
    virtual void addSubSystem(const String& type, IBase* object) = 0;
    virtual bool removeSubSystem(const String& type, IBase* object) = 0;
    virtual P<IBase> getSubSystem(const String& type) const = 0;
    virtual P<IBase> findSubSystem(const String& type) const = 0;
    virtual P<IEnum> getSubSystems(const String& type) const = 0;
    virtual P<IURI> getApplicationURI() const = 0;
    virtual P<IURI> getAssociatedApplication(const IURI* file) const = 0;
    virtual P<IURI> getLocalAppDataFolder() const = 0;
    virtual P<IURI> getDesktopFolder() const = 0;
    virtual P<IURI> getCurrentFolder() const = 0;
    virtual String getUserName() const = 0;
    virtual P<IURI> getSpecialFolder(int kind) const = 0;
    virtual P<IURI> getShellSpecialFolder(int kind) const = 0;
    virtual P<IURI> getWindowsFolder() const = 0;
    virtual P<IURI> getTempFolder() const = 0;
    virtual P<IURI> createTemporaryFile(const String& prefix, const String& suffix) = 0;
    virtual void deleteTemporaryFiles() = 0;
    virtual P<IURI> createUniqueFile(const IURI* folder, const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createTemporaryFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(const IURI* folder, const String& prefix, const String& suffix) = 0;
    virtual String getLineSeparator() const = 0;
    virtual bool fileExists(const IURI* uri) const = 0;
    virtual bool folderExists(const IURI* uri) const = 0;
    virtual int64_t getFileSize(const IURI* uri) const = 0;
    virtual P<IFileInformation> getFileInformation(const IURI* uri) const = 0;
    virtual void moveFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                                      IFileProgressListener* listener) = 0;
    virtual void moveFile(const IURI* source, const IURI* target, bool overwrite) = 0;
    virtual void moveFolder(const IURI* source, const IURI* target, bool overwrite) = 0;
    virtual void copyFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                                      IFileProgressListener* listener) = 0;
    virtual void copyFile(const IURI* source, const IURI* target, bool overwrite) = 0;
    virtual P<IURI> copyFileIntoFolder(const IURI* folder, const IURI* file, IFileProgressListener* listener) = 0;
    virtual bool deleteFile(const IURI* uri) = 0;
    virtual bool deleteFileUndoable(const IURI* uri) = 0;
    virtual bool deleteFolder(const IURI* uri) = 0;
    virtual bool deleteFolderRecursive(const IURI* uri) = 0;
    virtual bool deleteFolderUndoable(const IURI* uri) = 0;
    virtual bool createFolder(const IURI* uri, bool failIfExists) = 0;
    virtual void runMessageLoop() = 0;
    virtual void processNextMessage() = 0;
    virtual void queueAction(IAction* action) = 0;
    virtual void quit() = 0;
    virtual bool isQuitting() const = 0;
    virtual void setExitValue(int value) = 0;
    virtual int getExitValue() const = 0;
    virtual String uriToPath(const IURI* uri, bool keepNonFile) const = 0;
    virtual P<IURI> pathToURI(const String& path) const = 0;
    virtual bool hasTouchInput() const = 0;
    virtual void setMessageWindowEnabled(bool enabled) = 0;
    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual P<IArray> getDisplayAdapters() const = 0;
    virtual P<IEnum> getNetworkAdapters() const = 0;
    virtual P<IFileTimes> getFileTimes(const IURI* uri) const = 0;
    virtual String makeValidFileName(const String& name, const String& replacement) const = 0;
    virtual String makeValidRelativePath(const String& path, const String& replacement, bool keepDriveColon) const = 0;
    virtual bool setThreadExecutionState(int flags) = 0;
    virtual P<IURI> rebaseURI(const IURI* uri, const IURI* oldBase, const IURI* newBase) const = 0;
    virtual P<CHardwareId> getHardwareId() const = 0;
};

// A host's own listener of the system's copies, as the table of its two slots has it.
class IFileProgressListener : public virtual IBase {
public:
    virtual bool onProgress(int64_t done, int64_t total) = 0;
    virtual bool onFileProgress(const String& name, int64_t position, int64_t size) = 0;
};

} // namespace foreign

namespace {

class CHostListener : public CObject, public virtual foreign::IFileProgressListener {
public:
    bool onProgress(int64_t done, int64_t total) override {
        calls.emplace_back(done, total);
        return true;
    }
    bool onFileProgress(const String&, int64_t, int64_t) override {
        calls.emplace_back(-1, -1);
        return true;
    }

    std::vector<std::pair<int64_t, int64_t>> calls;
};

String textOf(const P<IURI>& uri) {
    return uri ? uri->toString() : String("null");
}

TEST(SystemSlots, EveryOperationStandsWhereTheTableHasIt) {
#define SLOT(name) std::tuple(#name, slotOf(&foreign::ISystem::name), slotOf(&tavo::ISystem::name))
    const std::tuple<const char*, std::ptrdiff_t, std::ptrdiff_t> slots[] = {
        SLOT(work),
        SLOT(getLastWorkTime),
        SLOT(getInterval),
        SLOT(addManager),
        SLOT(removeManager),
        SLOT(addWorker),
        SLOT(addOwnedWorker),
        SLOT(removeWorker),
        SLOT(workerIntervalChanged),
        SLOT(getCurrentProcessId),
        SLOT(getOSName),
        SLOT(getOSVersion),
        SLOT(getMemoryStatus),
        SLOT(getProcessorCount),
        SLOT(getProcessorInformation),
        SLOT(getIdleCallbackList),
        SLOT(openURI),
        SLOT(addSubSystem),
        SLOT(removeSubSystem),
        SLOT(getSubSystem),
        SLOT(findSubSystem),
        SLOT(getSubSystems),
        SLOT(getApplicationURI),
        SLOT(getAssociatedApplication),
        SLOT(getLocalAppDataFolder),
        SLOT(getDesktopFolder),
        SLOT(getCurrentFolder),
        SLOT(getUserName),
        SLOT(getSpecialFolder),
        SLOT(getShellSpecialFolder),
        SLOT(getWindowsFolder),
        SLOT(getTempFolder),
        SLOT(createTemporaryFile),
        SLOT(deleteTemporaryFiles),
        SLOT(createUniqueFile),
        SLOT(createTemporaryFolder),
        SLOT(createUniqueFolder),
        SLOT(getLineSeparator),
        SLOT(fileExists),
        SLOT(folderExists),
        SLOT(getFileSize),
        SLOT(getFileInformation),
        SLOT(moveFileWithProgress),
        SLOT(moveFile),
        SLOT(moveFolder),
        SLOT(copyFileWithProgress),
        SLOT(copyFile),
        SLOT(copyFileIntoFolder),
        SLOT(deleteFile),
        SLOT(deleteFileUndoable),
        SLOT(deleteFolder),
        SLOT(deleteFolderRecursive),
        SLOT(deleteFolderUndoable),
        SLOT(createFolder),
        SLOT(runMessageLoop),
        SLOT(processNextMessage),
        SLOT(queueAction),
        SLOT(quit),
        SLOT(isQuitting),
        SLOT(setExitValue),
        SLOT(getExitValue),
        SLOT(uriToPath),
        SLOT(pathToURI),
        SLOT(hasTouchInput),
        SLOT(setMessageWindowEnabled),
        SLOT(addWorkLoopListener),
        SLOT(addOwnedWorkLoopListener),
        SLOT(removeWorkLoopListener),
        SLOT(getDisplayAdapters),
        SLOT(getNetworkAdapters),
        SLOT(getFileTimes),
        SLOT(makeValidFileName),
        SLOT(makeValidRelativePath),
        SLOT(setThreadExecutionState),
        SLOT(rebaseURI),
        SLOT(getHardwareId),
    };
#undef SLOT
    for (const auto& [name, declared, header] : slots)
        EXPECT_EQ(header, declared) << name;
}

// Through a pointer of the host's own declaration, the real object answers as through the header's.
TEST(SystemSlots, AHostWithItsOwnDeclarationsGetsTheSameAnswers) {
    tavo::ISystem& system = *getSystem();
    foreign::ISystem& seen = *reinterpret_cast<foreign::ISystem*>(&system);
    EXPECT_EQ(seen.getCurrentProcessId(), system.getCurrentProcessId());
    EXPECT_EQ(seen.getOSName(), system.getOSName());
    EXPECT_EQ(seen.getProcessorCount(), system.getProcessorCount());
    EXPECT_EQ(textOf(seen.getApplicationURI()), textOf(system.getApplicationURI()));
    EXPECT_EQ(textOf(seen.getDesktopFolder()), textOf(system.getDesktopFolder()));
    EXPECT_EQ(textOf(seen.getCurrentFolder()), textOf(system.getCurrentFolder()));
    EXPECT_EQ(seen.getUserName(), system.getUserName());
    for (const int kind : {tavo::ISystem::kDocuments, tavo::ISystem::kMusic, tavo::ISystem::kProfile}) {
        EXPECT_EQ(textOf(seen.getSpecialFolder(kind)), textOf(system.getSpecialFolder(kind))) << kind;
        EXPECT_EQ(textOf(seen.getShellSpecialFolder(kind)), textOf(system.getShellSpecialFolder(kind))) << kind;
    }
    EXPECT_EQ(textOf(seen.getWindowsFolder()), textOf(system.getWindowsFolder()));
    EXPECT_EQ(textOf(seen.getTempFolder()), textOf(system.getTempFolder()));
    EXPECT_EQ(seen.getLineSeparator(), system.getLineSeparator());
    EXPECT_EQ(seen.isQuitting(), system.isQuitting());
    EXPECT_EQ(seen.getExitValue(), system.getExitValue());
}

// The library calls the listener that a host made to its own declaration, by its two slots.
TEST(SystemSlots, AHostsOwnProgressListenerHearsTheSystemsMovesAndCopies) {
    const ScratchFolder folder;
    const P<IURI> source = folder.write("a.txt", "abc");
    const P<CHostListener> listener = createObject<CHostListener>();
    auto* declared =
        reinterpret_cast<tavo::IFileProgressListener*>(static_cast<foreign::IFileProgressListener*>(listener.get()));
    getSystem()->moveFileWithProgress(source.get(), folder.uri("b.txt").get(), false, declared);
    // Without a scheme the copy goes through the streams, which tell the listener.
    const P<IURI> schemeless = makeURIFromPath(nullString, folder.uri("c.txt")->getPath());
    getSystem()->copyFileWithProgress(folder.uri("b.txt").get(), schemeless.get(), false, declared);
    EXPECT_EQ(listener->calls, (std::vector<std::pair<int64_t, int64_t>>{{0, 3}, {3, 3}, {3, 3}}));
    EXPECT_EQ(folder.read("c.txt"), "abc");
}

} // namespace
} // namespace tavo
