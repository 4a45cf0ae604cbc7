#include "win32/system/WindowsProduct.h"

#include <cwchar>
#include <string>

#include "win32/system/ExportedFunction.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

using GetProductInfoFunction = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, DWORD*);
using GetNativeSystemInfoFunction = void(WINAPI*)(SYSTEM_INFO*);

constexpr struct {
    DWORD type;
    const wchar_t* name;
} kEditions[] = {
    {1, L"Ultimate Edition"},
    {2, L"Home Basic Edition"},
    {3, L"Home Premium Edition"},
    {4, L"Enterprise Edition"},
    {6, L"Business Edition"},
    {7, L"Standard Edition"},
    {8, L"Datacenter Edition"},
    {9, L"Small Business Server"},
    {10, L"Enterprise Edition"},
    {11, L"Starter Edition"},
    {12, L"Datacenter Edition (core installation)"},
    {13, L"Standard Edition (core installation)"},
    {14, L"Enterprise Edition (core installation)"},
    {15, L"Enterprise Edition for Itanium-based Systems"},
    {17, L"Web Server Edition"},
    {18, L"Cluster Server Edition"},
    {25, L"Small Business Server Premium Edition"},
    {47, L"Starter N Edition"},
    {48, L"Professional"},
    {49, L"Professional N Edition"},
    {66, L"Starter E Edition"},
    {67, L"Home Basic E Edition"},
    {68, L"Premium E Edition"},
    {69, L"Professional E Edition"},
    {70, L"Enterprise E Edition"},
    {71, L"Ultimate E Edition"},
};

// Server 2003's editions by suite, the first that the suite has.
struct SuiteEdition {
    WORD suite;
    const wchar_t* name;
};

constexpr SuiteEdition kItaniumServerEditions[] = {
    {VER_SUITE_DATACENTER, L"Datacenter Edition for Itanium-based Systems"},
    {VER_SUITE_ENTERPRISE, L"Enterprise Edition for Itanium-based Systems"},
};

constexpr SuiteEdition kX64ServerEditions[] = {
    {VER_SUITE_DATACENTER, L"Datacenter x64 Edition"},
    {VER_SUITE_ENTERPRISE, L"Enterprise x64 Edition"},
    {0, L"Standard x64 Edition"},
};

constexpr SuiteEdition kServerEditions[] = {
    {VER_SUITE_COMPUTE_SERVER, L"Compute Cluster Edition"},
    {VER_SUITE_DATACENTER, L"Datacenter Edition"},
    {VER_SUITE_ENTERPRISE, L"Enterprise Edition"},
    {VER_SUITE_BLADE, L"Web Edition"},
    {0, L"Standard Edition"},
};

template <size_t count>
const wchar_t* editionOfSuite(const SuiteEdition (&editions)[count], WORD suiteMask) {
    for (const SuiteEdition& edition : editions)
        if ((suiteMask & edition.suite) == edition.suite)
            return edition.name;
    return L"";
}

const wchar_t* editionOfProductType(DWORD productType) {
    for (const auto& edition : kEditions)
        if (edition.type == productType)
            return edition.name;
    return L"";
}

std::wstring windows6Words(const WindowsFacts& facts) {
    const OSVERSIONINFOEXW& version = *facts.version;
    const bool workstation = version.wProductType == VER_NT_WORKSTATION;
    std::wstring words;
    switch (version.dwMinorVersion) {
    case 0:
        words = workstation ? L"Windows Vista " : L"Windows Server 2008 ";
        break;
    case 1:
        words = workstation ? L"Windows 7 " : L"Windows Server 2008 R2 ";
        break;
    case 2:
        if (facts.windows81)
            words = workstation ? L"Windows 8.1 " : L"Windows Server 2012 R2 ";
        else
            words = workstation ? L"Windows 8 " : L"Windows Server 2012 ";
        break;
    default:
        break;
    }
    return words + editionOfProductType(facts.productType);
}

std::wstring server2003Words(const WindowsFacts& facts) {
    const OSVERSIONINFOEXW& version = *facts.version;
    const bool workstation = version.wProductType == VER_NT_WORKSTATION;
    std::wstring words;
    if (facts.serverR2)
        words = L"Windows Server 2003 R2, ";
    else if (version.wSuiteMask & VER_SUITE_STORAGE_SERVER)
        words = L"Windows Storage Server 2003";
    else if (version.wSuiteMask & VER_SUITE_WH_SERVER)
        words = L"Windows Home Server";
    else if (workstation && facts.architecture == PROCESSOR_ARCHITECTURE_AMD64)
        words = L"Windows XP Professional x64 Edition";
    else
        words = L"Windows Server 2003, ";

    if (workstation)
        return words;
    if (facts.architecture == PROCESSOR_ARCHITECTURE_IA64)
        return words + editionOfSuite(kItaniumServerEditions, version.wSuiteMask);
    if (facts.architecture == PROCESSOR_ARCHITECTURE_AMD64)
        return words + editionOfSuite(kX64ServerEditions, version.wSuiteMask);
    return words + editionOfSuite(kServerEditions, version.wSuiteMask);
}

std::wstring productWords(const WindowsFacts& facts) {
    const OSVERSIONINFOEXW& version = *facts.version;
    const bool workstation = version.wProductType == VER_NT_WORKSTATION;
    const WORD suite = version.wSuiteMask;
    switch (version.dwMajorVersion) {
    case 6:
        return windows6Words(facts);
    case 5:
        switch (version.dwMinorVersion) {
        case 2:
            return server2003Words(facts);
        case 1:
            return std::wstring(L"Windows XP ") + (suite & VER_SUITE_PERSONAL ? L"Home Edition" : L"Professional");
        case 0:
            return std::wstring(L"Windows 2000 ") + (workstation                    ? L"Professional"
                                                     : suite & VER_SUITE_DATACENTER ? L"Datacenter Server"
                                                     : suite & VER_SUITE_ENTERPRISE ? L"Advanced Server"
                                                                                    : L"Server");
        default:
            return {};
        }
    default:
        return {};
    }
}

const wchar_t* bitness(WORD architecture) {
    switch (architecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
        return L", 64-bit";
    case PROCESSOR_ARCHITECTURE_INTEL:
        return L", 32-bit";
    default:
        return L"";
    }
}

std::optional<OSVERSIONINFOEXW> askVersion() {
    OSVERSIONINFOEXW extended{};
    extended.dwOSVersionInfoSize = sizeof extended;
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)))
        return extended;
    OSVERSIONINFOW plain{};
    plain.dwOSVersionInfoSize = sizeof plain;
    if (!GetVersionExW(&plain))
        return std::nullopt;
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwMajorVersion = plain.dwMajorVersion;
    version.dwMinorVersion = plain.dwMinorVersion;
    version.dwBuildNumber = plain.dwBuildNumber;
    version.dwPlatformId = plain.dwPlatformId;
    std::wmemcpy(version.szCSDVersion, plain.szCSDVersion, std::size(plain.szCSDVersion));
    return version;
}

template <class Function>
Function lookUpKernel32(const char* name) {
    return findFunction<Function>(GetModuleHandleW(L"kernel32.dll"), name);
}

} // namespace

WindowsFacts askWindows() {
    WindowsFacts facts;
    facts.version = askVersion();

    SYSTEM_INFO system{};
    if (const auto getNativeSystemInfo = lookUpKernel32<GetNativeSystemInfoFunction>("GetNativeSystemInfo"))
        getNativeSystemInfo(&system);
    else
        GetSystemInfo(&system);
    facts.architecture = system.wProcessorArchitecture;

    facts.serverR2 = GetSystemMetrics(SM_SERVERR2) != 0;
    facts.windows81 = isWindowsVersionEqual(6, 3, 0);
    if (facts.version)
        if (const auto getProductInfo = lookUpKernel32<GetProductInfoFunction>("GetProductInfo"))
            if (!getProductInfo(facts.version->dwMajorVersion, facts.version->dwMinorVersion, 0, 0, &facts.productType))
                facts.productType = 0;
    return facts;
}

String nameWindows(const WindowsFacts& facts) {
    if (!facts.version)
        return "unsupported Windows verison.";
    const OSVERSIONINFOEXW& version = *facts.version;
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion <= 4)
        return "unsupported Windows verison. (Windows is older than W2000)";

    std::wstring name = L"Microsoft " + productWords(facts);
    const std::wstring_view servicePack(version.szCSDVersion,
                                        wcsnlen(version.szCSDVersion, std::size(version.szCSDVersion)));
    if (!servicePack.empty())
        name.append(L" ").append(servicePack);
    // Printed signed, as every other number of the name.
    name += L" (build " + std::to_wstring(static_cast<int32_t>(version.dwBuildNumber)) + L")";
    if (version.dwMajorVersion > 5)
        name += bitness(facts.architecture);
    return String::fromWide(name);
}

OSVersion toOSVersion(const WindowsFacts& facts) {
    OSVersion result;
    result.name = nameWindows(facts);
    if (facts.version) {
        const OSVERSIONINFOEXW& version = *facts.version;
        result.major = static_cast<int32_t>(version.dwMajorVersion);
        result.minor = static_cast<int32_t>(version.dwMinorVersion);
        result.buildNumber = static_cast<int32_t>(version.dwBuildNumber);
        result.platformId = static_cast<int32_t>(version.dwPlatformId);
        result.servicePackMajor = version.wServicePackMajor;
        result.servicePackMinor = version.wServicePackMinor;
        result.isNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }
    if (facts.windows81)
        result.minor = 3;
    return result;
}

} // namespace tavo::win32
