#include <windows.h>

#include <shellapi.h>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/error/Win32Error.h"
#include "core/object/P.h"
#include "core/text/CStringFormat.h"
#include "core/text/Placeholders.h"
#include "core/thread/KernelHandle.h"
#include "data/filesystem/ItemGate.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "win32/files/CFileSystem.h"
#include "win32/files/FileOperations.h"
#include "win32/system/DiskItem.h"
#include "win32/system/ItemGate.h"
#include "win32/system/PathRules.h"
#include "win32/system/UnixSide.h"
#include "win32/system/WindowsVersion.h"

// The operations that change the disk: copy, delete and make folders.
namespace tavo::win32 {
namespace {

constexpr const char* kFileScheme = "file";
constexpr FILEOP_FLAGS kUndoableDeleteFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;

bool namesNoFile(const IURI* uri) {
    return uri->isEmpty() || uri->isDirectory();
}

[[noreturn]] void throwCopyFailed(const IURI* source, const IURI* target, DWORD code) {
    throw CFileError(fillPlaceholders(
        localize("tavo.CFileSystem.CopyFileFailed", "Error copying file '%SRC%' to '%DEST%' (%MSG%)."),
        {{L"%SRC%", source->toString()}, {L"%DEST%", target->toString()}, {L"%MSG%", getSystemErrorText(code)}}));
}

[[noreturn]] void throwDeleteFailed(const char* key, const char* text, std::wstring_view placeholder,
                                    const String& item, const String& message) {
    throw CError(fillPlaceholders(localize(key, text), {{placeholder, item}, {L"%MSG%", message}}));
}

[[noreturn]] void throwShellDeleteFailed(const String& item, const String& message) {
    throwDeleteFailed("tavo.CFileSystem.shellDeleteUndoable", "Error deleting the file '%FILE%' (%MSG%).", L"%FILE%",
                      item, message);
}

// The shell follows links and odd names, and deletes for good where the recycle bin cannot take a tree.
[[noreturn]] void throwNotForTheBin(const String& folder, const String& entry) {
    throw CFileError(fillPlaceholders(
        localize("tavo.CFileSystem.shellDeleteUndoable.NotForTheBin",
                 "Error deleting the folder '%FOLDER%': '%FILE%' is a link or has a name that Windows cannot hold, "
                 "which the recycle bin would not take alone."),
        {{L"%FOLDER%", folder}, {L"%FILE%", entry}}));
}

[[noreturn]] void throwHoldsLinks(const String& folder) {
    throw CFileError(localize("tavo.CFileSystem.shellDeleteUndoable.HoldsLinks",
                              "Error deleting the folder '%FOLDER%': it holds a link, which the recycle bin would not "
                              "take alone.")
                         .replace("%FOLDER%", folder));
}

[[noreturn]] void throwCreateFailed(const String& folder, DWORD code) {
    throw CError(
        fillPlaceholders(localize("tavo.CFileSystem.CreateFolderFailed", "Error creating the folder '%DIR%' (%MSG%)."),
                         {{L"%DIR%", folder}, {L"%MSG%", getSystemErrorText(code)}}));
}

[[noreturn]] void throwFolderIsFile(const String& folder) {
    throw CError(localize("tavo.CFileSystem.CreateFolderFailed.FolderIsFile",
                          "Error creating the folder '%DIR%' - given uri is not a folder.")
                     .replace("%DIR%", folder));
}

String describeShellResult(int result) {
    CStringFormat format("shell error %d");
    format.doInt(result, true);
    return format.getResult();
}

} // namespace

DWORD CALLBACK copyProgressRoutine(LARGE_INTEGER totalSize, LARGE_INTEGER totalTransferred, LARGE_INTEGER,
                                   LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE, void* data) {
    auto* progress = static_cast<CopyProgress*>(data);
    if (!progress || !progress->listener)
        return PROGRESS_CONTINUE;
    try {
        const P<IProgressListener> listener(progress->listener);
        return listener->onProgress(totalTransferred.QuadPart, totalSize.QuadPart) ? PROGRESS_CONTINUE
                                                                                   : PROGRESS_CANCEL;
    } catch (...) {
        progress->error = std::current_exception();
        return PROGRESS_CANCEL;
    }
}

std::optional<std::string> toShellNameList(std::wstring_view path, UINT codePage) {
    const int length = static_cast<int>(path.size());
    BOOL defaulted = FALSE;
    const int size =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, path.data(), length, nullptr, 0, nullptr, &defaulted);
    if (length > 0 && size == 0)
        return std::nullopt;
    std::string names(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, path.data(), length, names.data(), size, nullptr, &defaulted);
    if (defaulted || names.find_first_of("*?") != names.npos)
        return std::nullopt;
    names += '\0'; // and the string's own
    return names;
}

void CFileSystem::copyFile(const IURI* source, const IURI* target, bool overwrite, IProgressListener* progress) {
    if (namesNoFile(source) || namesNoFile(target))
        throw CInvalidArgError();
    if (!source->isScheme(kFileScheme) || !target->isScheme(kFileScheme))
        throwNotImplemented("CFileSystem::copyFile");
    const std::optional<std::wstring> sourceItem = getItemPath(source);
    const std::optional<std::wstring> targetItem = getItemPath(target);
    if (!sourceItem || !targetItem)
        throw CInvalidArgError();
    const std::wstring& sourcePath = *sourceItem;
    const std::wstring& targetPath = *targetItem;
    // A file never takes the place of a folder, nor a folder that of a file.
    if (isFolderAtPath(sourcePath) || isFolderAtPath(targetPath))
        throwCopyFailed(source, target, ERROR_ACCESS_DENIED);
    // Under another spelling Windows might empty the file before it read it.
    if (overwrite && isSameItem(sourcePath, targetPath))
        throwCopyFailed(source, target, ERROR_SHARING_VIOLATION);

    if (!progress) {
        if (!CopyFileW(sourcePath.c_str(), targetPath.c_str(), !overwrite))
            throwCopyFailed(source, target, GetLastError());
        return;
    }
    const P<IProgressListener> listener(progress);
    CopyProgress context{listener.get(), nullptr};
    const DWORD flags = COPY_FILE_ALLOW_DECRYPTED_DESTINATION | (overwrite ? 0 : COPY_FILE_FAIL_IF_EXISTS);
    if (CopyFileExW(sourcePath.c_str(), targetPath.c_str(), copyProgressRoutine, &context, &cancelCopy_, flags))
        return;
    const DWORD code = GetLastError();
    if (context.error)
        std::rethrow_exception(context.error);
    // Stopped by the listener, or by the destructor; Windows has removed what it had written.
    if (code != ERROR_REQUEST_ABORTED)
        throwCopyFailed(source, target, code);
}

bool CFileSystem::deleteFile(const IURI* uri, bool undoable) {
    return deleteItem(uri, undoable, &CFileSystem::deleteFileByPath);
}

bool CFileSystem::deleteFolder(const IURI* uri, bool undoable) {
    return deleteItem(uri, undoable, &CFileSystem::deleteFolderByPath);
}

bool CFileSystem::deleteFolderRecursive(const IURI* uri, bool undoable) {
    return deleteItem(uri, undoable, &CFileSystem::deleteFolderTree);
}

bool CFileSystem::deleteItem(const IURI* uri, bool undoable, bool (CFileSystem::*deleteByPath)(const String&)) {
    // Another file system's URIs are not this one's to delete; those without a scheme are.
    if (uri->isEmpty() || (uri->hasScheme() && !uri->isScheme(kFileScheme)))
        return false;
    const std::optional<std::wstring> path = getItemPath(uri);
    if (!path)
        return false;
    if (undoable)
        return shellDeleteUndoable(*path, uri, deleteByPath == &CFileSystem::deleteFileByPath);
    return (this->*deleteByPath)(String::fromWide(*path));
}

bool CFileSystem::deleteFileByPath(const String& path) {
    std::optional<DiskItem> item = DiskItem::open(path.toWide());
    // A folder, or a link to one, is no file to delete.
    if (!item || item->leadsToFolder())
        return false;
    item->remove();
    return true;
}

bool CFileSystem::deleteFolderByPath(const String& path) {
    std::optional<DiskItem> item = DiskItem::open(path.toWide());
    if (!item || !item->leadsToFolder())
        return false;
    // An empty folder, or a link alone.
    item->remove();
    return true;
}

bool CFileSystem::deleteFolderTree(const String& path) {
    std::optional<DiskItem> item = DiskItem::open(path.toWide());
    if (!item || !item->leadsToFolder())
        return false;
    if (item->kind() == ItemKind::kLink)
        item->remove();
    else
        removeTree(std::move(*item));
    return true;
}

bool CFileSystem::shellDeleteUndoable(const std::wstring& named, const IURI* uri, bool isFileDeletion) {
    // The shell wants a full path, and deletes the folder that a final separator leads into.
    const std::wstring path = withoutFinalSeparator(getFullPath(named));
    const String item = pathes_->uriToPath(uri, true);
    {
        std::optional<DiskItem> found = DiskItem::open(path);
        if (!found || found->leadsToFolder() == isFileDeletion)
            return false;
        // The shell may take what a link leads to for the item: the link goes alone, if not to the recycle bin.
        if (found->kind() == ItemKind::kLink) {
            found->remove();
            return true;
        }
        // The shell walks a tree itself, follows its links and its odd names, and deletes for good where the recycle
        // bin cannot take the tree: it is given only a tree that holds neither.
        if (found->kind() == ItemKind::kFolder) {
            // Wine does not list a Unix link that leads nowhere.
            if (holdsUnixLinks(found->path(), fileIndexOf(found->information())))
                throwHoldsLinks(item);
            walkTree(
                std::move(*found),
                [&](DiskItem& each, size_t) {
                    if (each.kind() == ItemKind::kLink)
                        throwNotForTheBin(item, String::fromWide(each.path()));
                },
                [&](const DiskItem& folder, const DiskEntry& entry) {
                    throwNotForTheBin(item, String::fromWide(folder.path() + L'\\' + entry.name));
                });
        }
    }

    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.fFlags = kUndoableDeleteFlags;
    int result = 0;
    if (isWindowsNT()) {
        const std::wstring names = path + L'\0'; // and the string's own
        operation.pFrom = names.c_str();
        result = SHFileOperationW(&operation);
    } else {
        const std::optional<std::string> names = toShellNameList(path, CP_ACP);
        if (!names)
            throwShellDeleteFailed(item, getSystemErrorText(ERROR_NO_UNICODE_TRANSLATION));
        SHFILEOPSTRUCTA ansiOperation{};
        ansiOperation.wFunc = operation.wFunc;
        ansiOperation.fFlags = operation.fFlags;
        ansiOperation.pFrom = names->c_str();
        result = SHFileOperationA(&ansiOperation);
    }

    // The shell's answer alone does not say where the item is.
    if (isItemAtPath(withLongPrefix(path)))
        throwShellDeleteFailed(item, describeShellResult(result));
    return result == 0;
}

bool CFileSystem::createFolder(const IURI* uri, bool failIfExists) {
    String text = uri->toString();
    if (!text->endsWithLatin1("/") && !text->endsWithLatin1("\\"))
        text += "/";
    const P<IURI> folderURI = makeURIFromString(text);
    const String folderText = folderURI->toString();
    const std::wstring path = pathes_->uriToPath(folderURI.get(), false).toWide();

    // Named as a folder, a file would seem to be missing.
    if (isFileAtPath(withoutFinalSeparator(path)))
        throwFolderIsFile(uri->toString());
    if (isFolderAtPath(path)) {
        if (!failIfExists)
            return true;
        throw CError(fillPlaceholders(
            localize("tavo.CFileSystem.CreateFolderFailed.FolderExists", "Error creating the folder '%DIR%' (%MSG%)."),
            {{L"%DIR%", uri->toString()}, {L"%MSG%", getSystemErrorText(ERROR_ALREADY_EXISTS)}}));
    }

    const size_t first = path.find_first_of(kSeparators);
    if (first == path.npos)
        throwCreateFailed(folderText, ERROR_INVALID_NAME);
    // A root, which no call makes, is missing here: one that is there was answered above.
    if (path.find_first_of(kSeparators, first + 1) == path.npos)
        return false;

    std::wstring folder = path;
    while (endsWithSeparator(folder))
        folder.pop_back();
    // Each level from the first, a drive or a server among them, which fail where they exist or cannot be made.
    for (size_t at = folder.find_first_of(kSeparators); at != folder.npos;
         at = folder.find_first_of(kSeparators, at + 1))
        CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
    if (CreateDirectoryW(folder.c_str(), nullptr))
        return true;
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS && !failIfExists) {
        // What took the name since it was asked about may be a file.
        if (isFolderAtPath(folder))
            return true;
        throwFolderIsFile(uri->toString());
    }
    throwCreateFailed(folderText, code);
}

} // namespace tavo::win32
