#pragma once

#include <windows.h>

#include <shlwapi.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/thread/IMutex.h"
#include "data/filesystem/IFileTypesManager.h"
#include "data/filesystem/IIconFactory.h"
#include "win32/files/CFileType.h"

namespace tavo::win32 {

// What the file types manager asks Windows, one question each. Tests answer in Windows' place.
class FileTypeQueries {
public:
    // Answers the extension's PERCEIVED_TYPE_ value, or false when Windows does not know it.
    using PerceivedTypeLookup = std::function<bool(const String& extension, int32_t& perceivedType)>;

    virtual ~FileTypeQueries() = default;

    // The name of HKEY_CLASSES_ROOT's subkey at the index; null at the end, and for a name that would not fit.
    virtual String getClassName(DWORD index) const;
    // SHGetFileInfoW of the path or extension with those attributes, for its type name and small system icon, filling
    // `info`. False when the shell does not know it.
    virtual bool getFileInfo(const String& path, DWORD attributes, SHFILEINFOW& info) const;
    // AssocQueryStringW of the extension; null when it fails.
    virtual String queryAssociation(ASSOCF flags, ASSOCSTR what, const String& extension) const;
    // AssocGetPerceivedType of shlwapi, looked up anew at each call; empty on a system that lacks it.
    virtual PerceivedTypeLookup findPerceivedTypeLookup() const;
};

// The file types manager of Windows; getFileTypesManager() gives the one of the module. Its types come from the
// registry's file-name extensions and the shell.
class CFileTypesManager : public CObject, public virtual IFileTypesManager {
public:
    // Asks Windows, or the queries given.
    CFileTypesManager();
    explicit CFileTypesManager(std::unique_ptr<const FileTypeQueries> queries);

    bool enumerateFileTypes(IFileTypeListener* listener, int32_t value) override;
    P<IFileType> getFileTypeForExtension(const String& extension) override;
    P<IFileType> getFileTypeForFile(const IURI* uri) override;

private:
    bool fillFromRegistry(IFileTypeListener* listener, int32_t value);
    void addPerceivedGroup(IFileTypeListener* listener, int32_t value, int32_t perceivedType);
    P<IFileType> remember(const std::wstring& key, const P<CFileType>& type);
    String getStockIconPath(int32_t id) const;

    const std::unique_ptr<const FileTypeQueries> queries_;
    // Held from the start, so that no singleton is made while the mutex is held.
    const P<IIconFactory> icons_;
    const P<IMutex> mutex_;
    bool filled_ = false;
    // The extensions' types in the registry's order, then the groups.
    std::vector<P<CFileType>> fileTypes_;
    // The places in fileTypes_ of the extensions of each perceived type, in that order.
    std::map<int32_t, std::vector<size_t>> perceivedIndex_;
    // By lower-case extension, or by the lower-case path of a folder, program or shortcut.
    std::map<std::wstring, P<IFileType>> typeCache_;
};

// The name of a group of one perceived type, in the user's language; null for a type that has no group.
String getPerceivedGroupName(int32_t perceivedType);

} // namespace tavo::win32
