#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "core/error/Errors.h"
#include "data/store/CJsonValueStore.h"
#include "data/store/CXmlValueStore.h"
#include "data/uri/IPathes.h"
#include "tests/data/storefiles/CutOffWrites.h"

// test_store_writer.exe json|xml FILE VALUES PER-GROUP PER-FLUSH READY: opens a store of that kind on FILE, whose
// VALUES values, in groups of PER-GROUP (0 for none), must hold one moment of a writer
// (tests/data/storefiles/CutOffWrites.h), creates the file READY, and then goes on changing them one by one, a JSON
// store flushed after each PER-FLUSH changes (an XML store writes after each), until it is killed. It ends by itself
// after a while, should nobody kill it, and with 2 when the file holds no moment.
namespace {

constexpr DWORD kLifetimeMs = 5 * 60 * 1000;

int writeUntilKilled(const std::wstring& kind, const std::wstring& file, int64_t values, int64_t perGroup,
                     int64_t perFlush, const std::wstring& ready) {
    using namespace tavo;
    const P<IURI> uri = uriFromPath(String::fromWide(file));
    const bool json = kind == L"json";
    const P<IValueStore> store =
        json ? createObject<CJsonValueStoreFactory>()->createValueStore(uri.get(), StoreMode::kReadWrite)
             : createObject<CXmlValueStoreFactory>()->createValueStore(uri.get(), StoreMode::kReadWrite);
    const cutoff::WriterValues writerValues(store, values, perGroup);
    int64_t last = -1;
    for (int64_t index = 0; index < values; ++index) {
        const std::optional<int64_t> change = cutoff::changeOf(writerValues.get(index).toStdString());
        if (!change) {
            std::fprintf(stderr, "value %lld holds no change\n", static_cast<long long>(index));
            return 2;
        }
        last = std::max(last, *change);
    }
    CloseHandle(CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));

    const DWORD start = GetTickCount();
    for (int64_t change = last + 1; GetTickCount() - start < kLifetimeMs; ++change) {
        writerValues.set(change % values, change);
        if (json && (change + 1) % perFlush == 0)
            store->flush();
    }
    return 0;
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 7) {
        std::fprintf(stderr, "usage: test_store_writer.exe json|xml FILE VALUES PER-GROUP PER-FLUSH READY\n");
        return 1;
    }
    try {
        return writeUntilKilled(arguments[1], arguments[2], std::wcstoll(arguments[3], nullptr, 10),
                                std::wcstoll(arguments[4], nullptr, 10), std::wcstoll(arguments[5], nullptr, 10),
                                arguments[6]);
    } catch (const tavo::CException& error) {
        std::fprintf(stderr, "%s\n", error.getDescription().toStdString().c_str());
        return 3;
    }
}
