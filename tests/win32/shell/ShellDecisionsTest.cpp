/*
 * Sets attributes, names, icons and failures on a FakeShellFolder, then checks which items, URIs,
 * icons and errors the cursor and the namespace functions derive from them. Most tests fill in the
 * folder, create a FakeDesktop that routes the desktop lookup to it, and change fields between
 * calls to steer the next answer. The icon flags and parsed names that the folder records show
 * what was asked and in which order. Where the file info queries or a missing desktop matter, a
 * test hooks the shell function itself.
 */
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "data/uri/CURI.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/win32/shell/FakeShellFolder.h"
#include "win32/files/CDesktopFileObject.h"
#include "win32/files/CShellFolderCursor.h"
#include "win32/files/IconURIs.h"
#include "win32/files/ShellNamespace.h"

// What the shell items make of the shell's answers, on answers that a fake shell folder supplies.
namespace tavo::win32 {
namespace {

using testing::ElementsAre;

// A null URI gets a text of its own, so comparisons can tell it from a URI and failures stay
// readable.
std::string text(const P<IURI>& uri) {
    return uri ? uri->toString().toStdString() : "(null)";
}

// A copy of what an item reports. The cursor is itself the current item and changes with each
// moveNext(), so its answers must be taken before it moves on.
struct Seen {
    FileKind kind;
    std::string uri;
    std::string name;
    int32_t attributes;
    bool subFolders;
    bool fileSystemAncestor;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    *out << static_cast<int>(seen.kind) << ' ' << seen.uri << ' ' << seen.name << ' ' << seen.attributes;
}

Seen see(const IFileObject& item) {
    return {item.getKind(),       text(item.getURI()),  item.getName().toStdString(),
            item.getAttributes(), item.hasSubFolders(), item.isFileSystemAncestor()};
}

class ShellDecisions : public testing::Test {
protected:
    // As a fixture member it is destroyed after the locals of the test body, so it outlives the
    // FakeDesktop and the cursors made there.
    FakeShellFolder shell;
};

TEST_F(ShellDecisions, ItemsAreFilesFoldersOrVirtualAndTheUndescribedArePassedOver) {
    // Items 2, 3 and 7 are passed over: one has no attributes, the others refuse the query. Item 7
    // comes last, so the cursor must also end properly after a skip. Item 4 is a browsable folder,
    // as archives are, and counts as a file. Items 5 and 6 are not in the file system, so they
    // keep shellid URIs made from their ids.
    shell.items = {
        {1, SFGAO_FILESYSTEM | SFGAO_FOLDER, false, L"Folder", LR"(C:\f)"},
        {2, 0, false, L"Nothing", L""},
        {3, SFGAO_FILESYSTEM, true, L"Refused", LR"(C:\r)"},
        {4, SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_BROWSABLE, false, L"Archive", LR"(C:\a.zip)"},
        {5, SFGAO_HIDDEN | SFGAO_READONLY, false, L"Virtual", L""},
        {6, SFGAO_FOLDER | SFGAO_FILESYSANCESTOR, false, L"Place", L""},
        {7, SFGAO_FILESYSTEM, true, L"Refused too", LR"(C:\r)"},
    };
    const FakeDesktop desktop(shell);
    const P<IFileObjectCursor> cursor = makeShellFolderCursor(makeURIFromString("shellid:/").get());
    std::vector<Seen> seen;
    while (cursor->moveNext())
        seen.push_back(see(*cursor));
    EXPECT_THAT(seen,
                ElementsAre(Seen{FileKind::Folder, "file:///C:/f/", "Folder", 0, true, false},
                            Seen{FileKind::File, "file:///C:/a.zip", "Archive", 0, false, false},
                            Seen{FileKind::File, "shellid:/05", "Virtual", kFileHidden | kFileReadOnly, false, false},
                            Seen{FileKind::Folder, "shellid:/06/", "Place", 0, true, true}));
    // The last item stays.
    EXPECT_EQ(see(*cursor), seen.back());
    EXPECT_EQ(cursor->getSize(), -1);
    EXPECT_TRUE(cursor->getTypeName().isNull());
    EXPECT_THAT([&] { cursor->setAttributes(0); }, throwsError<CReadOnlyError>(testing::HasSubstr("shellid:/06/")));
    // The fake binds every child to itself and starts its enumeration again, so the inner cursor
    // finds items although the outer one has reached the end.
    const P<IFileObjectCursor> inner = cursor->createChildCursor();
    EXPECT_TRUE(inner->moveNext());

    // A folder that cannot be enumerated gives a cursor without items, not an error.
    shell.failsEnumeration = true;
    EXPECT_FALSE(makeShellFolderCursor(makeURIFromString("shellid:/").get())->moveNext());
}

TEST_F(ShellDecisions, IconsComeFromTheShellsIconListThenTheIconHandler) {
    shell.items = {{1, SFGAO_FOLDER, false, L"Place", L""}};
    const FakeDesktop desktop(shell);
    const P<IFileObjectCursor> cursor = makeShellFolderCursor(makeURIFromString("shellid:/").get());
    ASSERT_TRUE(cursor->moveNext());

    // An index from the shell's icon list wins, and asking for the open icon must reach the shell
    // as GIL_OPENICON.
    shell.shellIconIndex = 12;
    EXPECT_EQ(text(cursor->getIconURI(true)), text(makeSysIconURI(12)));
    EXPECT_EQ(shell.lastIconFlags, UINT{GIL_OPENICON});

    // For -1 the fake answers S_FALSE, which counts as no icon, so the icon handler's file and
    // index are used next.
    shell.shellIconIndex = -1;
    shell.iconFile = LR"(C:\icons,1.dll)";
    shell.iconIndex = -7;
    EXPECT_EQ(text(cursor->getIconURI(false)), text(makeIconFileURI(LR"(C:\icons,1.dll)", -7)));
    EXPECT_EQ(shell.lastIconFlags, 0u);

    // Without IShellIcon and with GetIconLocation failing, nothing is left to ask: FakeDesktop
    // makes SHGetFileInfoW fail too.
    shell.hasShellIcon = false;
    shell.iconFile.clear();
    EXPECT_EQ(cursor->getIconURI(false), nullptr);
}

// The hook is a plain function that carries no state of its own, so the test steers it and reads
// its record through these variables.
std::vector<UINT> fileInfoQueries;
int answeringQuery = 0;
HICON givenIcon = nullptr;

// Fails each query but the one numbered `answeringQuery`, counted from 1 since the record was last
// cleared. With 2, the first call returns 0 and the second gives icon index 5, or the handle if an
// icon was asked for.
DWORD_PTR WINAPI answerOneQuery(LPCWSTR, DWORD, SHFILEINFOW* info, UINT, UINT flags) {
    fileInfoQueries.push_back(flags);
    if (static_cast<int>(fileInfoQueries.size()) != answeringQuery)
        return 0;
    if (flags & SHGFI_ICON)
        info->hIcon = givenIcon;
    else
        info->iIcon = 5;
    return 1;
}

TEST_F(ShellDecisions, AnItemsIconIsAskedInThreeWays) {
    const P<CItemIDList> list = makeEmptyItemIDList();
    // The temporary list lives until the end of this statement, so the pointer into it holds while
    // the item is appended.
    list->appendItem(&CItemIDList(FakeShellFolder::makeItem(1), false).getIDList()->mkid);
    const ImportHook fileInfo(kTestProgram, "SHGetFileInfoW", answerOneQuery);
    constexpr UINT kOverlays = SHGFI_LINKOVERLAY | SHGFI_ADDOVERLAYS;
    constexpr UINT kSmall = SHGFI_PIDL | SHGFI_SMALLICON;

    answeringQuery = 1;
    fileInfoQueries.clear();
    EXPECT_EQ(text(iconURIForItemIDList(*list, true)), "winsysicon:5");
    EXPECT_THAT(fileInfoQueries, ElementsAre(SHGFI_SYSICONINDEX | kOverlays | kSmall | SHGFI_OPENICON));

    // When the query with overlays fails, the same one is made without them.
    answeringQuery = 2;
    fileInfoQueries.clear();
    EXPECT_EQ(text(iconURIForItemIDList(*list, false)), "winsysicon:5");
    EXPECT_THAT(fileInfoQueries, ElementsAre(SHGFI_SYSICONINDEX | kOverlays | kSmall, SHGFI_SYSICONINDEX | kSmall));

    answeringQuery = 3;
    fileInfoQueries.clear();
    // The caller of SHGetFileInfoW owns the icon it gets and must destroy it, which is not allowed
    // for a shared system icon; hence the copy.
    givenIcon = CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
    EXPECT_THAT(text(iconURIForItemIDList(*list, false)), testing::StartsWith("winHandle:"));
    EXPECT_EQ(fileInfoQueries.back(), SHGFI_ICON | kOverlays | kSmall);

    // There is no fourth query, so every one fails and the result is null. A null list gives null
    // as well.
    answeringQuery = 4;
    fileInfoQueries.clear();
    EXPECT_EQ(iconURIForItemIDList(*list, false), nullptr);
    EXPECT_EQ(iconURIForItemIDList(CItemIDList(), false), nullptr);
}

TEST_F(ShellDecisions, LongPathsAreParsedAgainWithoutTheirPrefix) {
    const FakeDesktop desktop(shell);
    // The path is tried as it stands first. A drive path then loses its whole prefix, while a UNC
    // path gets its two leading backslashes back.
    const struct {
        std::wstring path;
        std::wstring parsable;
    } cases[] = {
        {LR"(\\?\C:\long\x)", LR"(C:\long\x)"},
        {LR"(\\?\UNC\srv\sh\x)", LR"(\\srv\sh\x)"},
    };
    for (const auto& [path, parsable] : cases) {
        shell.parsable = parsable;
        shell.parsed.clear();
        EXPECT_EQ(FakeShellFolder::idOf(pathToItemIDList(String::fromWide(path))->getIDList()), 1);
        EXPECT_THAT(shell.parsed, ElementsAre(path, parsable));
    }
    shell.parsed.clear();
    // The number is E_INVALIDARG, the fake's answer to a name it does not accept. A path without
    // the prefix gets no second attempt.
    EXPECT_THAT([] { pathToItemIDList(LR"(C:\nothing)"); },
                throwsError<CError>(R"(Error obtaining ITEMIDLIST from path or name:C:\nothing result:-2147024809)"));
    EXPECT_EQ(shell.parsed.size(), 1u);
    // The icon lookup turns the same failure into null instead of an error.
    EXPECT_EQ(getIconURIForURI(makeURIFromString("file:///C:/nothing").get(), false), nullptr);
}

HRESULT WINAPI findNoDesktop(IShellFolder** folder) {
    *folder = nullptr;
    return E_FAIL;
}

TEST_F(ShellDecisions, WithoutTheShellThereAreErrorsAndNoIcons) {
    {
        // The fake has no items here, so it refuses the attributes and the name of whatever it is
        // asked about. The scope ends its hook on SHGetDesktopFolder before the next one is set on
        // the same function.
        const FakeDesktop desktop(shell);
        EXPECT_THAT([] { makeDesktopFileObject(); },
                    throwsError<CError>("Error obtaining information about the shell's root item."));
    }
    const ImportHook noDesktop(kTestProgram, "SHGetDesktopFolder", findNoDesktop);
    EXPECT_THAT([] { makeShellFolder(CItemIDList()); }, throwsError<CError>("Error binding to shell folder."));
    EXPECT_THROW(makeShellFolderCursor(makeURIFromString("shellid:/").get()), CError);
    // Folders and cursors report the missing desktop as an error, but an icon is optional and is
    // simply absent.
    EXPECT_EQ(getIconURIForURI(makeURIFromString("file:///C:/windows/").get(), false), nullptr);
}

} // namespace
} // namespace tavo::win32
