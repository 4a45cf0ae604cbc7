#pragma once

#include <windows.h>

#include <optional>

#include "core/text/String.h"
#include "data/system/ISystem.h"

// The name and version of Windows, decided on what Windows answers, so that any version can be named on supplied
// records.
namespace tavo::win32 {

struct WindowsFacts {
    // Nothing when GetVersionExW answers neither record; the fields beyond the plain record are 0 when only it came.
    std::optional<OSVERSIONINFOEXW> version;
    // wProcessorArchitecture of the native system: PROCESSOR_ARCHITECTURE_INTEL, _IA64 or _AMD64.
    WORD architecture = PROCESSOR_ARCHITECTURE_INTEL;
    // GetSystemMetrics(SM_SERVERR2) is not 0.
    bool serverR2 = false;
    // The version test for 6.3 without a service pack holds. A program that does not declare itself fit for 8.1 is
    // told 6.2 by GetVersionExW even there, so this is how 8.1 is told from 8.
    bool windows81 = false;
    // The product type of GetProductInfo; 0 where it is unknown.
    DWORD productType = 0;
};

// Asks Windows anew. Never throws.
WindowsFacts askWindows();

// "Microsoft Windows 7 Professional Service Pack 1 (build 7601), 64-bit". A version that the table does not know
// gets no product words: "Microsoft  (build 19045), 64-bit".
String nameWindows(const WindowsFacts& facts);

// The version's numbers with nameWindows() as its name.
OSVersion toOSVersion(const WindowsFacts& facts);

} // namespace tavo::win32
