#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <cstring>
#include <vector>

#include "core/object/TUniqueHandle.h"
#include "data/uri/CURI.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/system/CSystem.h"
#include "win32/system/ComPointer.h"
#include "win32/system/ShellHelpers.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

using Bytes = std::vector<uint8_t>;
using TaskList = TUniqueHandle<ITEMIDLIST*, CoTaskMemFree>;

// A list's items and terminator, and the bytes that follow up to `spare`.
Bytes bytesOf(const ITEMIDLIST* list, size_t spare = 0) {
    const auto* start = reinterpret_cast<const uint8_t*>(list);
    size_t size = 0;
    while (start[size] | start[size + 1])
        size += start[size] | start[size + 1] << 8;
    return {start, start + size + 2 + spare};
}

TaskList parsePath(const std::filesystem::path& path) {
    TaskList list;
    EXPECT_EQ(SHParseDisplayName(path.c_str(), nullptr, list.put(), 0, nullptr), S_OK) << path;
    return list;
}

class SystemShell : public testing::Test {
protected:
    SystemShell() { CoInitialize(nullptr); }
    ~SystemShell() override {
        system = nullptr;
        CoUninitialize();
    }

    // The shell's memory, freed at the end of the test.
    const ITEMIDLIST* keep(ITEMIDLIST* list) {
        kept.emplace_back(list);
        return list;
    }

    P<CSystem> system = createObject<CSystem>();
    std::vector<TaskList> kept;
};

HMODULE WINAPI findNoFunction(HMODULE, const char*) {
    return nullptr;
}

TEST_F(SystemShell, LibraryVersionsAreAskedOnceAndDefaultToTheFirstShell) {
    const int shell32 = system->getDllVersion("shell32.dll");
    EXPECT_GE(shell32, 0x40000);
    EXPECT_EQ(system->getDllVersion("kernel32.dll"), 0); // no DllGetVersion
    EXPECT_EQ(system->getDllVersion("no-such-library.dll"), 0);
    EXPECT_EQ(system->getShell32Version(), shell32);
    EXPECT_TRUE(system->isShell32VersionAtLeast(4, 0));
    EXPECT_TRUE(system->isShell32VersionAtLeast(shell32 >> 16, shell32 & 0xFFFF));
    EXPECT_FALSE(system->isShell32VersionAtLeast(shell32 >> 16, (shell32 & 0xFFFF) + 1));

    // A system that finds no DllGetVersion keeps 4.0 even once it could.
    const P<CSystem> other = createObject<CSystem>();
    {
        const ImportHook noFunctions(kTestProgram, "GetProcAddress", findNoFunction);
        EXPECT_EQ(other->getShlwapiVersion(), 0x40000);
        EXPECT_EQ(other->getComctl32Version(), 0x40000);
    }
    EXPECT_EQ(other->getShlwapiVersion(), 0x40000);
    EXPECT_TRUE(other->isComctl32VersionAtLeast(4, 0));
    EXPECT_FALSE(other->isComctl32VersionAtLeast(4, 1));
    EXPECT_EQ(packDllVersion(6, 1), 0x60001);
}

TEST_F(SystemShell, WindowsVersionsAreThoseOfWindows7) {
    // Wine reports NT 6.1.
    EXPECT_TRUE(system->isWindowsNT());
    for (const bool atLeast :
         {system->isWindows98OrLater(), system->isWindowsMEOrLater(), system->isWindows2000OrLater(),
          system->isWindowsXPOrLater(), system->isWindowsVistaOrLater(), system->isWindows7OrLater()})
        EXPECT_TRUE(atLeast);
    EXPECT_FALSE(system->isWindows8OrLater());
    EXPECT_FALSE(system->isWindowsXPFamily());
}

TEST_F(SystemShell, TouchInputNeedsAReadyTouchDigitizerAndNoXP) {
    const WindowsVersion xp{true, 5, 1}, seven{true, 6, 1};
    const struct {
        WindowsVersion version;
        int digitizer;
        bool ready;
    } cases[] = {
        {seven, 0xC1, true},  {seven, 0x81, true}, {seven, 0xC0, true}, {seven, 0x80, false},
        {seven, 0x41, false}, {seven, 0, false},   {xp, 0xC1, false},
    };
    for (const auto& [version, digitizer, ready] : cases)
        EXPECT_EQ(isTouchInputReady(version, digitizer), ready) << digitizer;
    EXPECT_FALSE(system->hasTouchInput()); // Wine has no digitizer
}

TEST_F(SystemShell, ListsAreCopiedAndSplitInShellMemory) {
    const uint8_t three[] = {3, 0, 1, 4, 0, 2, 2, 5, 0, 3, 3, 3, 0, 0};
    const auto* list = reinterpret_cast<const ITEMIDLIST*>(three);

    EXPECT_THAT(bytesOf(keep(system->copyIDList(list)), 1), ElementsAre(3, 0, 1, 4, 0, 2, 2, 5, 0, 3, 3, 3, 0, 0, 0));
    ITEMIDLIST* last = nullptr;
    EXPECT_THAT(bytesOf(keep(system->splitIDList(list, &last)), 1), ElementsAre(3, 0, 1, 4, 0, 2, 2, 0, 0, 0));
    EXPECT_THAT(bytesOf(keep(last), 1), ElementsAre(5, 0, 3, 3, 3, 0, 0, 0));

    const uint8_t empty[] = {0, 0};
    for (const auto* desktop : {reinterpret_cast<const ITEMIDLIST*>(empty), static_cast<const ITEMIDLIST*>(nullptr)}) {
        EXPECT_THAT(bytesOf(keep(system->splitIDList(desktop, &last))), ElementsAre(0, 0));
        EXPECT_THAT(bytesOf(keep(last)), ElementsAre(0, 0));
        EXPECT_THAT(bytesOf(keep(system->copyIDList(desktop))), ElementsAre(0, 0));
    }
    EXPECT_THAT(bytesOf(keep(system->splitIDList(list, nullptr))), ElementsAre(3, 0, 1, 4, 0, 2, 2, 0, 0));

    void* memory = system->allocShellMemory(10);
    ASSERT_TRUE(memory);
    system->freeShellMemory(memory);
}

TEST_F(SystemShell, PathsOfItemsAndLinks) {
    const ScratchFolder scratch;
    scratch.write("dir/a b#%.txt", "x");
    const TaskList folder = parsePath(scratch.path("dir"));
    const TaskList file = parsePath(scratch.path("dir/a b#%.txt"));

    const String folderPath = system->getPathFromIDList(folder.get(), false);
    EXPECT_EQ(folderPath, String::fromWide(scratch.path("dir").native()) + "\\");
    EXPECT_EQ(system->getURIFromIDList(folder.get(), true)->toString(), scratch.uri("dir/")->toString());
    EXPECT_EQ(system->getPathFromIDList(file.get(), true), String::fromWide(scratch.path("dir/a b#%.txt").native()));

    TaskList computer;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, computer.put()), S_OK);
    EXPECT_TRUE(system->getPathFromIDList(computer.get(), false).isNull());
    EXPECT_EQ(system->getURIFromIDList(computer.get(), false), nullptr);
    EXPECT_TRUE(system->getPathFromIDList(nullptr, true).isNull());

    // A link goes to its target only when asked to.
    TComPointer<IShellLinkW> link;
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid()), S_OK);
    ASSERT_EQ(link->SetPath(scratch.path("dir/a b#%.txt").c_str()), S_OK);
    TComPointer<IPersistFile> saved;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, saved.putVoid()), S_OK);
    ASSERT_EQ(saved->Save(scratch.path("link.lnk").c_str(), TRUE), S_OK);
    const TaskList linkList = parsePath(scratch.path("link.lnk"));

    EXPECT_EQ(system->getPathFromIDList(linkList.get(), true),
              String::fromWide(scratch.path("dir/a b#%.txt").native()));
    EXPECT_EQ(system->getPathFromIDList(linkList.get(), false), String::fromWide(scratch.path("link.lnk").native()));
    EXPECT_EQ(system->resolveShellLink(file.get(), false), nullptr);
    EXPECT_EQ(bytesOf(keep(system->resolveShellLink(file.get(), true))), bytesOf(file.get()));
}

TEST_F(SystemShell, FoldersBindAndFilesDoNot) {
    const ScratchFolder scratch;
    scratch.write("a.txt", "x");
    const uint8_t empty[] = {0, 0};
    const TComPointer<IShellFolder> desktop(
        static_cast<IShellFolder*>(system->bindToFolder(reinterpret_cast<const ITEMIDLIST*>(empty), IID_IShellFolder)));
    EXPECT_TRUE(desktop);
    EXPECT_TRUE(TComPointer<IShellFolder>(system->getDesktopShellFolder()));
    EXPECT_TRUE(TComPointer<IShellFolder>(
        static_cast<IShellFolder*>(system->bindToFolder(parsePath(scratch.path()).get(), IID_IShellFolder))));
    EXPECT_EQ(system->bindToFolder(parsePath(scratch.path("a.txt")).get(), IID_IShellFolder), nullptr);

    ITEMIDLIST* last = nullptr;
    const TComPointer<IShellFolder> parent(static_cast<IShellFolder*>(
        system->bindToParent(parsePath(scratch.path("a.txt")).get(), IID_IShellFolder, &last)));
    ASSERT_TRUE(parent);
    keep(last);
    STRRET name{};
    ASSERT_EQ(parent->GetDisplayNameOf(last, SHGDN_INFOLDER | SHGDN_FORPARSING, &name), S_OK);
    wchar_t text[MAX_PATH] = {};
    StrRetToBufW(&name, last, text, MAX_PATH);
    EXPECT_STREQ(text, L"a.txt");
    EXPECT_TRUE(TComPointer<IUnknown>(static_cast<IUnknown*>(
        system->getUIObjectOf(parsePath(scratch.path("a.txt")).get(), IID_IExtractIconW, nullptr))));
}

HRESULT WINAPI findNoDesktop(IShellFolder** folder) {
    *folder = nullptr;
    return E_FAIL;
}

TEST_F(SystemShell, WithoutADesktopNothingBinds) {
    const ScratchFolder scratch;
    scratch.write("dir/a", "");
    const TaskList folder = parsePath(scratch.path("dir"));
    const ImportHook noDesktop(kTestProgram, "SHGetDesktopFolder", findNoDesktop);
    EXPECT_EQ(system->getDesktopShellFolder(), nullptr);
    EXPECT_EQ(system->bindToFolder(folder.get(), IID_IShellFolder), nullptr);
    ITEMIDLIST* last = reinterpret_cast<ITEMIDLIST*>(1);
    EXPECT_EQ(system->bindToParent(folder.get(), IID_IShellFolder, &last), nullptr);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(system->getUIObjectOf(folder.get(), IID_IExtractIconW, nullptr), nullptr);
    // Without a folder to bind, a path is still a path, but no folder's.
    EXPECT_EQ(system->getPathFromIDList(folder.get(), false), String::fromWide(scratch.path("dir").native()));
}

TEST_F(SystemShell, SpecialFoldersArePathsWhereTheyCanBe) {
    const P<IURI> windows = system->getSpecialFolderURI(CSIDL_WINDOWS);
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->toString(), "file:///C:/windows/");
    const P<IURI> computer = system->getSpecialFolderURI(CSIDL_DRIVES);
    ASSERT_TRUE(computer);
    EXPECT_THAT(computer->toString().toStdString(), StartsWith("shellid:/"));
    EXPECT_THAT(computer->toString().toStdString(), EndsWith("/"));
    EXPECT_EQ(system->getSpecialFolderURI(0x7FFF), nullptr);
}

SHDESCRIPTIONID described;

HRESULT WINAPI describe(IShellFolder*, const ITEMIDLIST*, int format, void* data, int size) {
    if (format != SHGDFIL_DESCRIPTIONID || size != sizeof(SHDESCRIPTIONID))
        return E_INVALIDARG;
    std::memcpy(data, &described, sizeof(described));
    return S_OK;
}

TEST_F(SystemShell, TheRecycleBinIsKnownByItsClass) {
    const ScratchFolder scratch;
    const P<IURI> folder = scratch.uri("");
    // Wine describes no item, so the shell's answer is supplied.
    EXPECT_FALSE(system->isRecycleBin(folder.get()));
    const ImportHook description(kTestProgram, "SHGetDataFromIDListW", describe);
    described = {SHDID_COMPUTER_OTHER, {0x645FF040, 0x5081, 0x101B, {0x9F, 0x08, 0x00, 0xAA, 0x00, 0x2F, 0x95, 0x4E}}};
    EXPECT_TRUE(system->isRecycleBin(folder.get()));
    EXPECT_FALSE(system->isRecycleBin(makeURIFromString("registry:/HKEY_USERS").get()));
    EXPECT_FALSE(system->isRecycleBin(scratch.uri("missing/").get()));
    EXPECT_FALSE(system->isRecycleBin(makeURIFromString(folder->toString() + "%00").get()));
    described.clsid.Data1 = 0x20D04FE0;
    EXPECT_FALSE(system->isRecycleBin(folder.get()));
}

} // namespace
} // namespace tavo::win32
