#include "win32/files/CVolumeManager.h"

#include <winioctl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/error/Win32Error.h"
#include "core/thread/KernelHandle.h"
#include "data/collections/IArray.h"
#include "win32/files/StorageDescriptor.h"
#include "win32/system/ExportedFunction.h"

namespace tavo::win32 {
namespace {

// Enough for every descriptor that a device gives, serial number included.
constexpr size_t kDescriptorSize = 10000;
constexpr DWORD kDriveListLength = 2000;
constexpr DWORD kLabelLength = 1000;
// GetVolumePathNameW wants room for a path longer than the one that it is given.
constexpr size_t kVolumePathLength = MAX_PATH + 2;
// Room for the volume name, beyond the mount point's own length.
constexpr size_t kVolumeNameSpare = 101;
// The list of mount points may grow between the two calls that read it.
constexpr DWORD kPathNamesSpare = 1000;
constexpr wchar_t kDevicePrefix[] = LR"(\\.\)";

// Strings that follow each other, each ended by a zero, until an empty one or the end of the text.
P<IConstEnum> splitStrings(std::wstring_view text) {
    const P<IArray> strings = createEmptyArray();
    while (!text.empty() && text.front() != L'\0') {
        const std::wstring_view string = text.substr(0, text.find(L'\0'));
        strings->add(String::fromWide(string).get());
        text.remove_prefix(std::min(string.size() + 1, text.size()));
    }
    return strings->getConstEnum();
}

[[noreturn]] void throwStorageError(const String& letter, const String& message) {
    throw CError(localize("tavo.CVolumeManager.GetStoragePropertiesFailed",
                          "Error getting the storage properties for drive letter '%DRIVE%' (%MSG%).")
                     .replace("%DRIVE%", letter)
                     .replace("%MSG%", message));
}

[[noreturn]] void throwStorageError(const String& letter, DWORD code) {
    throwStorageError(letter, getSystemErrorText(code));
}

} // namespace

VolumeFunctions VolumeFunctions::lookUp() {
    VolumeFunctions functions;
    // kernel32 stays loaded for as long as the process runs.
    const HMODULE kernel = LoadLibraryA("kernel32.dll");
    if (!kernel)
        return functions;
    lookUpFunction(functions.getDiskFreeSpaceEx, kernel, "GetDiskFreeSpaceExW");
    lookUpFunction(functions.getVolumeNameForVolumeMountPoint, kernel, "GetVolumeNameForVolumeMountPointW");
    lookUpFunction(functions.getVolumePathName, kernel, "GetVolumePathNameW");
    lookUpFunction(functions.findFirstVolume, kernel, "FindFirstVolumeW");
    lookUpFunction(functions.findNextVolume, kernel, "FindNextVolumeW");
    lookUpFunction(functions.findVolumeClose, kernel, "FindVolumeClose");
    lookUpFunction(functions.getVolumePathNamesForVolumeName, kernel, "GetVolumePathNamesForVolumeNameW");
    return functions;
}

String appendBackslash(const String& path) {
    std::wstring text = path.toWide();
    if (text.ends_with(L'/'))
        text.back() = L'\\';
    else if (!text.ends_with(L'\\'))
        text += L'\\';
    return String::fromWide(text);
}

String getDriveLetter(const String& path) {
    String text = path.trim(U' ');
    if (text->startsWithLatin1("/"))
        text = text.substring(1);
    return text.isEmpty() ? String() : text.substring(0, 1);
}

CVolumeManager::CVolumeManager() : CVolumeManager(VolumeFunctions::lookUp()) {}

CVolumeManager::CVolumeManager(const VolumeFunctions& functions) : functions_(functions) {}

P<IConstEnum> CVolumeManager::getLogicalDrives() const {
    std::vector<wchar_t> buffer(kDriveListLength);
    DWORD length = 0;
    // Windows answers the length of the list without its last zero, or, when the buffer is too small, the length
    // that the list needs.
    while ((length = GetLogicalDriveStringsW(buffer.size(), buffer.data())) > buffer.size())
        buffer.resize(length + 1);
    if (length == 0)
        raiseLastError();
    return splitStrings(std::wstring_view(buffer.data(), length));
}

uint32_t CVolumeManager::getDriveType(const String& path) const {
    const String letter = getDriveLetter(path);
    if (letter.isEmpty())
        return DRIVE_NO_ROOT_DIR;
    return GetDriveTypeW((letter + L":\\").toWide().c_str());
}

bool CVolumeManager::isCDROM(const String& path) const {
    return getDriveType(path) == DRIVE_CDROM;
}

bool CVolumeManager::isRemote(const String& path) const {
    return getDriveType(path) == DRIVE_REMOTE;
}

bool CVolumeManager::isRemovable(const String& path) const {
    std::vector<std::byte> descriptor(kDescriptorSize);
    getStorageDescriptor(path, descriptor);
    return isRemovableStorage(readStorageProperties(descriptor)) || getDriveType(path) == DRIVE_REMOVABLE;
}

void CVolumeManager::getFreeSpace(const String& path, int64_t* freeForCaller, int64_t* totalFree) const {
    const std::wstring root = appendBackslash(path).toWide();
    int64_t forCaller = 0;
    int64_t total = 0;
    if (functions_.getDiskFreeSpaceEx) {
        ULARGE_INTEGER callerBytes{};
        ULARGE_INTEGER totalBytes{};
        if (!functions_.getDiskFreeSpaceEx(root.c_str(), &callerBytes, nullptr, &totalBytes))
            raiseLastError();
        forCaller = static_cast<int64_t>(callerBytes.QuadPart);
        total = static_cast<int64_t>(totalBytes.QuadPart);
    } else {
        // Without quotas, what is free is free for everybody.
        DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
        if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
            raiseLastError();
        forCaller = total = int64_t{sectorsPerCluster} * bytesPerSector * freeClusters;
    }
    if (freeForCaller)
        *freeForCaller = forCaller;
    if (totalFree)
        *totalFree = total;
}

String CVolumeManager::getVolumeLabel(const String& path) const {
    std::array<wchar_t, kLabelLength> label{};
    if (!GetVolumeInformationW(path.toWide().c_str(), label.data(), label.size(), nullptr, nullptr, nullptr, nullptr,
                               0))
        raiseLastError();
    return String::fromWChar(label.data());
}

String CVolumeManager::getVolumePathName(const String& path) const {
    if (!functions_.getVolumePathName)
        return nullString;
    const std::wstring text = path.toWide();
    std::vector<wchar_t> mountPoint(std::max(kVolumePathLength, 2 * text.size() + 2));
    if (!functions_.getVolumePathName(text.c_str(), mountPoint.data(), mountPoint.size()))
        return nullString;
    return String::fromWChar(mountPoint.data());
}

String CVolumeManager::getVolumeNameForMountPoint(const String& path) const {
    if (!functions_.getVolumeNameForVolumeMountPoint)
        return nullString;
    const std::wstring mountPoint = appendBackslash(path).toWide();
    std::vector<wchar_t> name(mountPoint.size() + kVolumeNameSpare);
    if (!functions_.getVolumeNameForVolumeMountPoint(mountPoint.c_str(), name.data(), name.size())) {
        const DWORD error = GetLastError();
        name = {};
        SetLastError(error);
        return nullString;
    }
    return String::fromWChar(name.data());
}

P<IConstEnum> CVolumeManager::getVolumePathNames(const String& volumeName) const {
    if (!functions_.getVolumePathNamesForVolumeName)
        return nullptr;
    const std::wstring name = volumeName.toWide();
    DWORD needed = 0;
    if (functions_.getVolumePathNamesForVolumeName(name.c_str(), nullptr, 0, &needed))
        return splitStrings({});
    if (GetLastError() != ERROR_MORE_DATA)
        raiseLastError();
    std::vector<wchar_t> paths(needed + kPathNamesSpare);
    if (!functions_.getVolumePathNamesForVolumeName(name.c_str(), paths.data(), paths.size(), &needed))
        raiseLastError();
    return splitStrings(std::wstring_view(paths.data(), paths.size()));
}

P<IConstEnum> CVolumeManager::getVolumeNames() const {
    if (!functions_.findFirstVolume || !functions_.findNextVolume || !functions_.findVolumeClose)
        return nullptr;
    const P<IArray> names = createEmptyArray();
    std::array<wchar_t, MAX_PATH + 1> name{};
    // The last character stays zero, whatever Windows writes.
    const DWORD length = name.size() - 1;
    const HANDLE handle = functions_.findFirstVolume(name.data(), length);
    if (handle == INVALID_HANDLE_VALUE)
        return names->getConstEnum();
    const std::unique_ptr<void, decltype(functions_.findVolumeClose)> search(handle, functions_.findVolumeClose);
    do
        names->add(String::fromWChar(name.data()).get());
    while (functions_.findNextVolume(handle, name.data(), length));
    return names->getConstEnum();
}

bool CVolumeManager::hasVolumeMountPoints() const {
    return functions_.getVolumeNameForVolumeMountPoint != nullptr;
}

void CVolumeManager::getStorageDescriptor(const String& path, std::span<std::byte> buffer) const {
    const String letter = getDriveLetter(path);
    const std::wstring wideLetter = letter.toWide();
    if (wideLetter.size() != 1 || wideLetter[0] < L'A' || wideLetter[0] > L'Z')
        throwStorageError(letter, "Invalid drive letter");

    const KernelHandle device(CreateFileW((kDevicePrefix + wideLetter + L':').c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device)
        throwStorageError(letter, GetLastError());

    std::ranges::fill(buffer, std::byte{0});
    STORAGE_PROPERTY_QUERY query{};
    query.PropertyId = StorageDeviceProperty;
    query.QueryType = PropertyStandardQuery;
    DWORD returned = 0;
    if (!DeviceIoControl(device.get(), IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof query, buffer.data(), buffer.size(),
                         &returned, nullptr))
        throwStorageError(letter, GetLastError());
}

String CVolumeManager::getSerialNumber(const String& path) const {
    std::vector<std::byte> descriptor(kDescriptorSize);
    getStorageDescriptor(path, descriptor);
    return readSerialNumber(descriptor);
}

} // namespace tavo::win32
