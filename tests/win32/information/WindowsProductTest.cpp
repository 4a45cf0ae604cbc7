#include <algorithm>
#include <cwchar>
#include <tuple>
#include <vector>

#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "win32/system/CSystem.h"
#include "win32/system/WindowsProduct.h"
#include "win32/system/WindowsVersion.h"

namespace tavo::win32 {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr BYTE kWorkstation = VER_NT_WORKSTATION;
constexpr BYTE kServer = VER_NT_SERVER;
constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL;
constexpr WORD kX64 = PROCESSOR_ARCHITECTURE_AMD64;
constexpr WORD kItanium = PROCESSOR_ARCHITECTURE_IA64;

struct Release {
    DWORD major;
    DWORD minor;
    DWORD build;
    BYTE productType;
    WORD architecture = kX86;
    WORD suiteMask = 0;
    const wchar_t* servicePack = L"";
    DWORD edition = 0;
    bool serverR2 = false;
    bool windows81 = false;
    DWORD platform = VER_PLATFORM_WIN32_NT;
};

WindowsFacts factsOf(const Release& release) {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.dwMajorVersion = release.major;
    version.dwMinorVersion = release.minor;
    version.dwBuildNumber = release.build;
    version.dwPlatformId = release.platform;
    version.wProductType = release.productType;
    version.wSuiteMask = release.suiteMask;
    std::wcsncpy(version.szCSDVersion, release.servicePack, std::size(version.szCSDVersion));
    return {version, release.architecture, release.serverR2, release.windows81, release.edition};
}

TEST(WindowsProduct, NamesEachReleaseAndEdition) {
    const std::pair<Release, const char*> cases[] = {
        {{6, 1, 7601, kWorkstation, kX64, 0, L"Service Pack 1", 48},
         "Microsoft Windows 7 Professional Service Pack 1 (build 7601), 64-bit"},
        {{6, 1, 7600, kServer, kX64, 0, L"", 10},
         "Microsoft Windows Server 2008 R2 Enterprise Edition (build 7600), 64-bit"},
        {{6, 0, 6002, kWorkstation, kX86, 0, L"Service Pack 2", 3},
         "Microsoft Windows Vista Home Premium Edition Service Pack 2 (build 6002), 32-bit"},
        {{6, 0, 6001, kServer, kX86, 0, L"", 12},
         "Microsoft Windows Server 2008 Datacenter Edition (core installation) (build 6001), 32-bit"},
        // GetVersionExW says 6.2 on 8.1 too; the version test tells them apart.
        {{6, 2, 9200, kWorkstation, kX64, 0, L"", 4}, "Microsoft Windows 8 Enterprise Edition (build 9200), 64-bit"},
        {{6, 2, 9200, kWorkstation, kX64, 0, L"", 0, false, true}, "Microsoft Windows 8.1  (build 9200), 64-bit"},
        {{6, 2, 9200, kServer, kX64, 0, L"", 7}, "Microsoft Windows Server 2012 Standard Edition (build 9200), 64-bit"},
        {{6, 2, 9200, kServer, kX64, 0, L"", 7, false, true},
         "Microsoft Windows Server 2012 R2 Standard Edition (build 9200), 64-bit"},
        // Editions that the table does not know add nothing; nor does an architecture other than the two.
        {{6, 1, 7601, kWorkstation, kItanium, 0, L"", 101}, "Microsoft Windows 7  (build 7601)"},
        {{6, 1, 7601, kWorkstation, kX86, 0, L"", 71}, "Microsoft Windows 7 Ultimate E Edition (build 7601), 32-bit"},
        // A version that the program is told directly has its edition but no product words.
        {{6, 3, 9600, kWorkstation, kX64, 0, L"", 48}, "Microsoft Professional (build 9600), 64-bit"},
        {{10, 0, 19045, kWorkstation, kX64, 0, L"", 48}, "Microsoft  (build 19045), 64-bit"},
        {{6, 1, 0x80000000, kWorkstation, kX64}, "Microsoft Windows 7  (build -2147483648), 64-bit"},

        {{5, 1, 2600, kWorkstation, kX86, 0, L"Service Pack 3"},
         "Microsoft Windows XP Professional Service Pack 3 (build 2600)"},
        {{5, 1, 2600, kWorkstation, kX86, VER_SUITE_PERSONAL}, "Microsoft Windows XP Home Edition (build 2600)"},
        {{5, 0, 2195, kWorkstation, kX86, 0, L"Service Pack 4"},
         "Microsoft Windows 2000 Professional Service Pack 4 (build 2195)"},
        {{5, 0, 2195, kServer, kX86, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE},
         "Microsoft Windows 2000 Datacenter Server (build 2195)"},
        {{5, 0, 2195, kServer, kX86, VER_SUITE_ENTERPRISE}, "Microsoft Windows 2000 Advanced Server (build 2195)"},
        {{5, 0, 2195, VER_NT_DOMAIN_CONTROLLER}, "Microsoft Windows 2000 Server (build 2195)"},

        {{5, 2, 3790, kServer, kX86, 0, L"", 0, true},
         "Microsoft Windows Server 2003 R2, Standard Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX86, VER_SUITE_STORAGE_SERVER},
         "Microsoft Windows Storage Server 2003Standard Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX86, VER_SUITE_WH_SERVER},
         "Microsoft Windows Home ServerStandard Edition (build 3790)"},
        {{5, 2, 3790, kWorkstation, kX64, 0, L"Service Pack 2"},
         "Microsoft Windows XP Professional x64 Edition Service Pack 2 (build 3790)"},
        {{5, 2, 3790, kServer, kX86, VER_SUITE_COMPUTE_SERVER | VER_SUITE_DATACENTER},
         "Microsoft Windows Server 2003, Compute Cluster Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX86, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE},
         "Microsoft Windows Server 2003, Datacenter Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX86, VER_SUITE_ENTERPRISE | VER_SUITE_BLADE},
         "Microsoft Windows Server 2003, Enterprise Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX86, VER_SUITE_BLADE}, "Microsoft Windows Server 2003, Web Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX64, VER_SUITE_DATACENTER},
         "Microsoft Windows Server 2003, Datacenter x64 Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX64, VER_SUITE_ENTERPRISE},
         "Microsoft Windows Server 2003, Enterprise x64 Edition (build 3790)"},
        {{5, 2, 3790, kServer, kX64, VER_SUITE_BLADE},
         "Microsoft Windows Server 2003, Standard x64 Edition (build 3790)"},
        {{5, 2, 3790, kServer, kItanium, VER_SUITE_DATACENTER},
         "Microsoft Windows Server 2003, Datacenter Edition for Itanium-based Systems (build 3790)"},
        {{5, 2, 3790, kServer, kItanium, VER_SUITE_ENTERPRISE},
         "Microsoft Windows Server 2003, Enterprise Edition for Itanium-based Systems (build 3790)"},
        {{5, 2, 3790, kServer, kItanium, VER_SUITE_BLADE}, "Microsoft Windows Server 2003,  (build 3790)"},
        {{5, 2, 3790, kWorkstation, kX86}, "Microsoft Windows Server 2003,  (build 3790)"},

        {{4, 0, 1381, kWorkstation}, "unsupported Windows verison. (Windows is older than W2000)"},
        {{5, 1, 2600, kWorkstation, kX86, 0, L"", 0, false, false, VER_PLATFORM_WIN32_WINDOWS},
         "unsupported Windows verison. (Windows is older than W2000)"},
    };
    for (const auto& [release, name] : cases)
        EXPECT_EQ(nameWindows(factsOf(release)), name) << name;

    EXPECT_EQ(nameWindows({}), "unsupported Windows verison.");
}

TEST(WindowsProduct, TheServicePackTextNeedNotBeTerminated) {
    WindowsFacts facts = factsOf({5, 1, 2600, kWorkstation});
    std::wmemset(facts.version->szCSDVersion, L'x', std::size(facts.version->szCSDVersion));
    EXPECT_EQ(nameWindows(facts).toStdString(),
              "Microsoft Windows XP Professional " + std::string(128, 'x') + " (build 2600)");
}

TEST(WindowsProduct, TheVersionTestFor81MakesTheMinorVersion3) {
    Release eight{6, 2, 9200, kWorkstation, kX64};
    WindowsFacts facts = factsOf(eight);
    facts.version->wServicePackMajor = 1;
    facts.version->wServicePackMinor = 2;

    const OSVersion told = toOSVersion(facts);
    EXPECT_EQ(told.major, 6);
    EXPECT_EQ(told.minor, 2);
    EXPECT_EQ(told.buildNumber, 9200);
    EXPECT_EQ(told.platformId, VER_PLATFORM_WIN32_NT);
    EXPECT_TRUE(told.isNT);
    EXPECT_EQ(told.servicePackMajor, 1);
    EXPECT_EQ(told.servicePackMinor, 2);
    EXPECT_EQ(told.name, "Microsoft Windows 8  (build 9200), 64-bit");

    facts.windows81 = true;
    const OSVersion eightOne = toOSVersion(facts);
    EXPECT_EQ(eightOne.major, 6);
    EXPECT_EQ(eightOne.minor, 3);
    EXPECT_EQ(eightOne.name, "Microsoft Windows 8.1  (build 9200), 64-bit");

    WindowsFacts untold;
    const OSVersion unknown = toOSVersion(untold);
    EXPECT_EQ(unknown.major, 0);
    EXPECT_EQ(unknown.minor, 0);
    EXPECT_FALSE(unknown.isNT);
    EXPECT_EQ(unknown.name, "unsupported Windows verison.");
    // The version test has the last word even where GetVersionExW told nothing.
    untold.windows81 = true;
    EXPECT_EQ(toOSVersion(untold).minor, 3);
}

// Stands for GetVersionExW: refuses records of the sizes in `refusedSizes`, and tells Windows 7 with Service Pack 1.
std::vector<DWORD> refusedSizes;

BOOL WINAPI tellWindows7(OSVERSIONINFOW* info) {
    if (std::ranges::find(refusedSizes, info->dwOSVersionInfoSize) != refusedSizes.end()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::wcsncpy(info->szCSDVersion, L"Service Pack 1", std::size(info->szCSDVersion));
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
        auto& extended = *reinterpret_cast<OSVERSIONINFOEXW*>(info);
        extended.wServicePackMajor = 1;
        extended.wServicePackMinor = 2;
        extended.wProductType = VER_NT_WORKSTATION;
    }
    return TRUE;
}

TEST(WindowsProduct, ThePlainRecordServesWhereTheExtendedOneIsRefused) {
    const ImportHook hook(L"test_win32_information.exe", "GetVersionExW", tellWindows7);
    const P<ISystem> system = getSystem();
    // The version test is Windows' own.
    const int minor = isWindowsVersionEqual(6, 3, 0) ? 3 : 1;
    const std::vector<DWORD> refusals[] = {{}, {sizeof(OSVERSIONINFOEXW)}};
    for (const std::vector<DWORD>& refused : refusals) {
        refusedSizes = refused;
        const OSVersion told = system->getOSVersion();
        const bool extended = refused.empty();
        EXPECT_EQ(std::tuple(told.major, told.minor, told.buildNumber, told.platformId, told.isNT),
                  std::tuple(6, minor, 7601, VER_PLATFORM_WIN32_NT, true));
        EXPECT_EQ(told.servicePackMajor, extended ? 1 : 0);
        EXPECT_EQ(told.servicePackMinor, extended ? 2 : 0);
        EXPECT_THAT(told.name.toStdString(),
                    AllOf(StartsWith("Microsoft Windows "), HasSubstr(" Service Pack 1 (build 7601)")));
        EXPECT_EQ(system->getOSName(), told.name);
    }

    refusedSizes = {sizeof(OSVERSIONINFOEXW), sizeof(OSVERSIONINFOW)};
    EXPECT_EQ(system->getOSName(), "unsupported Windows verison.");
    EXPECT_EQ(system->getOSVersion().major, 0);
}

TEST(WindowsProduct, TheSystemTellsWhatWindowsSays) {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)));

    const P<ISystem> system = getSystem();
    const OSVersion told = system->getOSVersion();
    EXPECT_EQ(told.major, static_cast<int>(version.dwMajorVersion));
    EXPECT_EQ(told.minor, static_cast<int>(version.dwMinorVersion));
    EXPECT_EQ(told.buildNumber, static_cast<int>(version.dwBuildNumber));
    EXPECT_EQ(told.servicePackMajor, version.wServicePackMajor);
    EXPECT_TRUE(told.isNT);
    EXPECT_EQ(told.name, system->getOSName());

    // Wine is Windows 7 by default.
    const std::string name = told.name.toStdString();
    EXPECT_THAT(name, StartsWith("Microsoft Windows"));
    EXPECT_THAT(name, HasSubstr(" (build " + std::to_string(version.dwBuildNumber) + ")"));
    if (sizeof(void*) == 8)
        EXPECT_THAT(name, EndsWith(", 64-bit"));
    else
        EXPECT_THAT(name, AnyOf(EndsWith(", 32-bit"), EndsWith(", 64-bit")));
}

TEST(WindowsProduct, TheSystemTellsOfTheProcessAndTheMachine) {
    const P<ISystem> system = getSystem();
    EXPECT_EQ(system->getCurrentProcessId(), static_cast<int32_t>(GetCurrentProcessId()));

    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_EQ(system->getProcessorCount(), static_cast<int32_t>(info.dwNumberOfProcessors));
    EXPECT_GE(system->getProcessorCount(), 1);

    const MemoryStatus memory = system->getMemoryStatus();
    EXPECT_GT(memory.totalPhysical, 0u);
    EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
    EXPECT_GT(memory.totalVirtual, 0u);
    EXPECT_LE(memory.availableVirtual, memory.totalVirtual);
}

} // namespace
} // namespace tavo::win32
