#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/error/IStringLocalizer.h"
#include "core/text/CStringFormat.h"
#include "core/text/Placeholders.h"
#include "data/filesystem/IFileObject.h"
#include "data/filesystem/IFileProgressListener.h"
#include "data/filesystem/IFileSystemManager.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "win32/system/CFileTimes.h"
#include "win32/system/CSystem.h"
#include "win32/system/DiskItem.h"
#include "win32/system/FileImport.h"
#include "win32/system/FindHandle.h"
#include "win32/system/ItemGate.h"
#include "win32/system/PathRules.h"

// Simple file and folder operations on URIs. "file" URIs go to the system's own file system, all others to the
// file-system manager; moves on the disk are renames.
namespace tavo::win32 {
namespace {

constexpr const char* kFileScheme = "file";
// Of the numbered names that an import may try; a folder rarely holds more than a few of them.
constexpr int kMaxImportNames = 1000;
// Of the names beside a replaced item under which it waits for the move to succeed.
constexpr int kMaxAsideNames = 100;
constexpr uint32_t kImportNumbers = 100000;
constexpr DWORD kWaitForMoreMilliseconds = 250;

// A null URI is no file URI: the file-system manager answers for it, as for any URI it cannot serve.
bool isFileURI(const IURI* uri) {
    return uri && uri->isScheme(kFileScheme);
}

[[noreturn]] void throwMoveFailed(const char* key, const char* text, const IURI* source, const IURI* target) {
    throw CFileError(
        fillPlaceholders(localize(key, text), {{L"%SRC%", source->toString()}, {L"%DEST%", target->toString()}}));
}

[[noreturn]] void throwImportError(const char* text, const IURI* uri) {
    CStringFormat format(text);
    format << uri->toASCIIString();
    throw CError(format.getResult());
}

// Renames the item to a free name beside it, on the same volume.
// Renames the item to a free name beside it, on the same volume, through its own handle: an item swapped in for it
// meanwhile, a link among them, is not the one put aside.
std::optional<std::wstring> putAside(DiskItem& item, const std::wstring& path) {
    for (int number = 1; number <= kMaxAsideNames; ++number) {
        std::wstring aside = path + L".~old" + std::to_wstring(number);
        if (const DWORD code = item.renameTo(aside); code == ERROR_SUCCESS)
            return aside;
        else if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS)
            return std::nullopt;
    }
    return std::nullopt;
}

// The gate's path of a URI that a move is given; a URI that names no item of its own is a bad argument.
std::wstring requireItemPath(const IURI* uri) {
    std::optional<std::wstring> path = getItemPath(uri);
    if (!path)
        throw CInvalidArgError();
    return std::move(*path);
}

// Another spelling of the folder itself (another case, its short name): the move renames it in place, and must not
// take it for a target to be replaced.
bool isRenameInPlace(const std::wstring& source, const std::wstring& target) {
    return isSameItem(source, target) && getFullPath(source) != getFullPath(target);
}

// The reference of a name that resolves inside the folder, whatever characters the name holds.
P<IURI> makeChildURI(const IURI* folder, const String& name) {
    const P<IURI> reference = makeURIFromComponents(nullString, nullString, "./" + name);
    return createObject<CURI>(folder, reference.get());
}

} // namespace

String makeNumberedName(const String& name, uint32_t number) {
    const std::wstring text = name.toWide();
    const size_t firstDot = text.find(L'.');
    const size_t lastDot = text.rfind(L'.');
    const std::wstring stem = text.substr(0, firstDot);
    const std::wstring extension = lastDot == text.npos ? std::wstring() : text.substr(lastDot);
    return String::fromWide(stem + L'-' + std::to_wstring(number) + extension);
}

bool copyInBlocks(IInStream& in, IOutStream& out, const String& name, IFileProgressListener* listener) {
    std::vector<unsigned char> buffer(kImportBlockSize);
    while (!in.isEOF()) {
        const int count = in.read(buffer.data(), kImportBlockSize);
        if (count == 0) {
            Sleep(kWaitForMoreMilliseconds);
            continue;
        }
        if (listener && !listener->onFileProgress(name, in.getPosition(), in.getSize()))
            return false;
        out.write(buffer.data(), count);
    }
    return true;
}

bool CSystem::fileExists(const IURI* uri) const {
    return isFileURI(uri) ? pathes_->fileExists(uri) : getFileSystemManager()->fileExists(uri);
}

bool CSystem::folderExists(const IURI* uri) const {
    if (!isFileURI(uri))
        return getFileSystemManager()->folderExists(uri);
    std::wstring path;
    try {
        path = uriToPath(uri, false).toWide();
    } catch (const CError&) {
        return false; // no path names it
    }
    return !path.empty() && isFolderAtPath(path);
}

int64_t CSystem::getFileSize(const IURI* uri) const {
    if (!isFileURI(uri))
        return getFileSystemManager()->getFileSize(uri);
    const std::wstring path = uriToPath(uri, false).toWide();
    // A search would answer for the first file that the pattern matches.
    if (hasWildcards(path))
        throw CFileNotFoundError(uri);
    WIN32_FIND_DATAW data;
    const FindHandle search(FindFirstFileW(path.c_str(), &data));
    if (!search)
        throw CFileNotFoundError(uri);
    return static_cast<int64_t>(uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow);
}

P<IFileInformation> CSystem::getFileInformation(const IURI* uri) const {
    return isFileURI(uri) ? fileSystem_->getFileInformation(uri) : getFileSystemManager()->getFileInformation(uri);
}

bool CSystem::moveOnDisk(const std::wstring& source, const std::wstring& target, bool overwrite, bool isFolder) {
    std::optional<std::wstring> replaced;
    try {
        if (!renameOnDisk(source, target, overwrite, isFolder, replaced))
            return false;
    } catch (const CError&) {
        return false; // an item that cannot be looked at, or a link that would not go
    }
    // The move is done: a failure to delete what it replaced is no failure to move, and is told as what it is.
    if (replaced) {
        const P<IURI> old = pathToURI(String::fromWide(*replaced));
        if (isFolder)
            fileSystem_->deleteFolderRecursive(old.get(), false);
        else
            fileSystem_->deleteFile(old.get(), false);
    }
    return true;
}

bool CSystem::renameOnDisk(const std::wstring& source, const std::wstring& target, bool overwrite, bool isFolder,
                           std::optional<std::wstring>& replaced) {
    // Only a file is moved as a file, and only a folder as a folder. Under Wine a Unix link opens as what it leads to,
    // and a rename through it would move that: such a link is not moved.
    if (const std::optional<DiskItem> from = DiskItem::open(source);
        !from || from->leadsToFolder() != isFolder || (from->kind() == ItemKind::kLink && from->isOpenedThroughLink()))
        return false;
    if (MoveFileW(source.c_str(), target.c_str()))
        return true;
    const DWORD code = GetLastError();
    if (!overwrite || (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS))
        return false;
    // Only a file, or a link to one, is replaced by a file; only a folder, or a link to one, by a folder.
    std::optional<DiskItem> to = DiskItem::open(target);
    if (!to || to->leadsToFolder() != isFolder)
        return false;
    if (to->kind() == ItemKind::kLink) {
        // The link is replaced, never what it leads to. A file takes its place in one rename; a folder cannot, and
        // the link, which holds nothing of its own, goes first.
        if (!isFolder) {
            // Windows replaces no file that is open, and under Wine the link's handle is its target's.
            to.reset();
            return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
        to->remove();
        return MoveFileW(source.c_str(), target.c_str());
    }
    // The old item goes only once the new one has taken its place, so that a failed move loses neither.
    const std::optional<std::wstring> aside = putAside(*to, target);
    to.reset();
    if (!aside)
        return false;
    if (!MoveFileW(source.c_str(), target.c_str())) {
        MoveFileW(aside->c_str(), target.c_str());
        return false;
    }
    replaced = aside;
    return true;
}

void CSystem::moveFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                                   IFileProgressListener* listener) {
    if (!isFileURI(source) || !isFileURI(target)) {
        getFileSystemManager()->moveFile(source, target, overwrite, relayProgress(listener).get());
        return;
    }
    const P<IFileProgressListener> held(listener);
    const std::wstring sourcePath = requireItemPath(source);
    const std::wstring targetPath = requireItemPath(target);
    const int64_t size = getFileSize(source);
    if (listener)
        listener->onProgress(0, size);
    // Only a file is moved as a file, and a folder takes the place of no file. The file itself, under any spelling,
    // is renamed in place and never taken for a target to be replaced.
    if (!moveOnDisk(sourcePath, targetPath, overwrite && !isSameItem(sourcePath, targetPath), false))
        throwMoveFailed("tavo.CSystem.MoveFileFailed", "Error moving file '%SRC%' to '%DEST%'.", source, target);
    if (listener)
        listener->onProgress(size, size);
}

void CSystem::moveFile(const IURI* source, const IURI* target, bool overwrite) {
    moveFileWithProgress(source, target, overwrite, nullptr);
}

void CSystem::moveFolder(const IURI* source, const IURI* target, bool overwrite) {
    if (!isFileURI(source) || !isFileURI(target)) {
        getFileSystemManager()->moveFolder(source, target, overwrite);
        return;
    }
    const std::wstring sourcePath = withoutFinalSeparator(requireItemPath(source));
    const std::wstring targetPath = withoutFinalSeparator(requireItemPath(target));
    // Replacing the target deletes it, which must never take the source along, nor the other way round. Only a
    // folder is moved as a folder, and it takes the place of no file.
    const bool renames = isRenameInPlace(sourcePath, targetPath);
    if ((overlapAsItems(sourcePath, targetPath) && !renames) ||
        !moveOnDisk(sourcePath, targetPath, overwrite && !renames, true))
        throwMoveFailed("tavo.CSystem.MoveFolderFailed", "Error moving folder '%SRC%' to '%DEST%'.", source, target);
}

void CSystem::copyFileWithProgress(const IURI* source, const IURI* target, bool overwrite,
                                   IFileProgressListener* listener) {
    const P<IProgressListener> progress = relayProgress(listener);
    if (isFileURI(source) && isFileURI(target))
        fileSystem_->copyFile(source, target, overwrite, progress.get());
    else
        getFileSystemManager()->copyFile(source, target, overwrite, progress.get());
}

void CSystem::copyFile(const IURI* source, const IURI* target, bool overwrite) {
    copyFileWithProgress(source, target, overwrite, nullptr);
}

P<IURI> CSystem::copyFileIntoFolder(const IURI* folder, const IURI* file, IFileProgressListener* listener) {
    if (!folder || !file)
        throw CInvalidArgError(folder ? "file" : "folder", "copyFileIntoFolder", this);
    // Exactly "file": a local file needs no copy.
    if (file->getScheme() == kFileScheme)
        return makeURICopy(file);
    const P<IFileProgressListener> held(listener);
    std::mt19937 generator(static_cast<uint32_t>(getTimeManager()->getCurrentTimeMillis()));
    createFolder(folder, false);
    const P<IFileObject> fileObject = getFileSystemManager()->getFileObject(file);
    if (!fileObject)
        return nullptr;
    const String name = makeValidFileName(fileObject->getName(), "_");

    // Inside the folder, also when it is named without its final "/".
    const P<IURI> base = folder->isDirectory() ? makeURICopy(folder) : makeURIFromString(folder->toString() + "/");
    P<IURI> target = makeChildURI(base.get(), name);
    for (int tries = 0; fileExists(target.get()); ++tries) {
        if (tries == kMaxImportNames)
            throw CFileError(fillPlaceholders(
                localize("tavo.CSystem.CopyFileIntoFolder.NoFreeName", "No free name for '%FILE%' in '%DIR%'."),
                {{L"%FILE%", name}, {L"%DIR%", base->toString()}}));
        target = makeChildURI(base.get(), makeNumberedName(name, (generator() >> 1) % kImportNumbers));
    }

    const P<IInStream> in = getStreamManager()->tryOpenInStream(file, ShareMode::Read);
    if (!in)
        throwImportError("could not open in stream for local filecopy: uri: %s", file);
    const P<IOutStream> out =
        getStreamManager()->tryOpenOutStream(target.get(), ShareMode::None, OpenMode::CreateAlways, false);
    if (!out)
        throwImportError("could not open target out stream for local filecopy: uri: %s", target.get());
    const bool completed = copyInBlocks(*in, *out, name, listener);
    in->close();
    out->close();
    return completed ? target : nullptr;
}

bool CSystem::deleteFile(const IURI* uri) {
    if (!uri || uri->isEmpty())
        return false;
    return isFileURI(uri) ? fileSystem_->deleteFile(uri, false) : getFileSystemManager()->deleteFile(uri, false);
}

bool CSystem::deleteFileUndoable(const IURI* uri) {
    return isFileURI(uri) ? fileSystem_->deleteFile(uri, true) : getFileSystemManager()->deleteFile(uri, true);
}

bool CSystem::deleteFolder(const IURI* uri) {
    if (!uri || uri->isEmpty())
        return false;
    return isFileURI(uri) ? fileSystem_->deleteFolder(uri, false) : getFileSystemManager()->deleteFolder(uri, false);
}

bool CSystem::deleteFolderRecursive(const IURI* uri) {
    if (!uri || uri->isEmpty())
        return false;
    return isFileURI(uri) ? fileSystem_->deleteFolderRecursive(uri, false)
                          : getFileSystemManager()->deleteFolderRecursive(uri, false);
}

bool CSystem::deleteFolderUndoable(const IURI* uri) {
    return isFileURI(uri) ? fileSystem_->deleteFolder(uri, true) : getFileSystemManager()->deleteFolder(uri, true);
}

bool CSystem::createFolder(const IURI* uri, bool failIfExists) {
    return isFileURI(uri) ? fileSystem_->createFolder(uri, failIfExists)
                          : getFileSystemManager()->createFolder(uri, failIfExists);
}

P<IFileTimes> CSystem::getFileTimes(const IURI* uri) const {
    if (!uri)
        throw CInvalidArgError("uri", "getFileTimes", this);
    return makeFileTimes(uri);
}

} // namespace tavo::win32
