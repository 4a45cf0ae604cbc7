/*
 * Checks how item ID lists are edited, copied and split, and how they convert to shellid URIs,
 * file URIs and paths. In a shellid URI each item is the hex form of its data bytes, without the
 * size field, and slashes separate the items. Tests build lists from raw data with listOf and
 * compare them through bytesOf, so sizes and terminators are checked along with the data. Two
 * states are kept apart throughout: a null list has no bytes, while an empty list has just its
 * terminator.
 */
#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "data/uri/CURI.h"
#include "data/uri/IPathes.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::EndsWith;
using testing::StartsWith;

using Bytes = std::vector<uint8_t>;

// The whole list, terminator included; empty for no list.
Bytes bytesOf(const CItemIDList& list) {
    const auto* start = reinterpret_cast<const uint8_t*>(list.getIDList());
    if (!start)
        return {};
    size_t size = 0;
    // Each item starts with its size as two bytes, low byte first, and a size of zero ends the
    // list. For 04 00 1F 50 00 00 the walk steps from 0 to 4, stops there, and six bytes are
    // returned.
    while (start[size] | start[size + 1])
        size += start[size] | start[size + 1] << 8;
    return {start, start + size + 2};
}

// A list of items with these data bytes.
P<CItemIDList> listOf(std::initializer_list<Bytes> items) {
    P<CItemIDList> list = makeItemIDList(nullptr, false);
    Bytes empty = {0, 0};
    // Copying a lone terminator makes the list empty rather than null, so listOf({}) differs from
    // makeEmptyItemIDList().
    list->copyFrom(reinterpret_cast<ITEMIDLIST*>(empty.data()));
    for (const Bytes& data : items) {
        // The size counts its own two bytes: data 1F 50 gives 04 00, and an item without data
        // gives 02 00, which is still an item and not the terminator.
        Bytes item = {static_cast<uint8_t>(data.size() + 2), static_cast<uint8_t>((data.size() + 2) >> 8)};
        item.insert(item.end(), data.begin(), data.end());
        list->appendItem(reinterpret_cast<const SHITEMID*>(item.data()));
    }
    return list;
}

P<CItemIDList> parse(const String& uri) {
    return shellIDURIToItemIDList(makeURIFromString(uri).get());
}

String print(const CItemIDList& list, bool folderForm) {
    return itemIDListToShellIDURI(list, folderForm)->toString();
}

TEST(ItemIDList, ListsAndURIsConvertBothWays) {
    // The null and the empty list print alike, and the folder form adds a slash only where there
    // are items. An item without data leaves an empty segment between two slashes.
    const struct {
        P<CItemIDList> list;
        String uri;
        String folder;
    } cases[] = {
        {makeEmptyItemIDList(), "shellid:/", "shellid:/"},
        {listOf({}), "shellid:/", "shellid:/"},
        {listOf({{0x1F, 0x50}}), "shellid:/1f50", "shellid:/1f50/"},
        {listOf({{0x1F, 0x50}, {0x14, 0x00}}), "shellid:/1f50/1400", "shellid:/1f50/1400/"},
        {listOf({{0x1F}, {}, {0xAB, 0xCD, 0xEF}}), "shellid:/1f//abcdef", "shellid:/1f//abcdef/"},
    };
    for (const auto& [list, uri, folder] : cases) {
        SCOPED_TRACE(uri.toStdString());
        EXPECT_EQ(print(*list, false), uri);
        EXPECT_EQ(print(*list, true), folder);
        // The root URI parses to a null list, so the bytes of an empty list would not come back;
        // those cases are checked for null instead.
        if (list->getFirstItem()) {
            EXPECT_EQ(bytesOf(*parse(uri)), bytesOf(*list));
            EXPECT_EQ(bytesOf(*parse(folder)), bytesOf(*list));
        } else {
            EXPECT_TRUE(parse(uri)->isNull());
        }
    }
    // Neither the scheme nor the hex digits depend on case.
    EXPECT_THAT(bytesOf(*parse("SHELLID:/1F50")), ElementsAre(4, 0, 0x1F, 0x50, 0, 0));
}

TEST(ItemIDList, BadURIsAreRefused) {
    // These digits make 65533 data bytes, which with the size field come to 65535, or FF FF, the
    // most that two bytes can hold. One more byte, the "aa" below, must be refused.
    const String longest = String::fromWide(std::wstring(2 * 65533, L'a'));
    const Bytes biggest = bytesOf(*parse("shellid:/" + longest));
    EXPECT_THAT(Bytes(biggest.begin(), biggest.begin() + 3), ElementsAre(0xFF, 0xFF, 0xAA));
    EXPECT_THAT([&] { parse("shellid:/" + longest + "aa"); }, throwsError<CURIFormatError>(EndsWith("format.")));
    EXPECT_THAT([] { parse("shellid:"); }, throwsError<CURIFormatError>("The URI ('shellid:') has an invalid format."));
    EXPECT_THROW(parse("shellid:1f50"), CURIFormatError);
    // An odd number of digits is a format error, while an even number with a bad digit, as in the
    // next check, is a parse error.
    EXPECT_THROW(parse("shellid:/1f5/1400"), CURIFormatError);
    EXPECT_THAT([] { parse("shellid:/1g"); }, throwsError<CParseError>("Error parsing hex data."));
    EXPECT_THROW(parse("file:///C:/x"), CURITypeNotSupportedError);
    EXPECT_THAT([] { throw CURIFormatError(); }, throwsError<CURIFormatError>("The URI has an invalid format."));
}

TEST(ItemIDList, ItemsAreAddedAndRemovedAtTheEnd) {
    const P<CItemIDList> list = makeEmptyItemIDList();
    EXPECT_TRUE(list->isNull());
    EXPECT_FALSE(list->isEmpty());
    // Removing from a null list reports false and leaves no first item.
    EXPECT_FALSE(list->removeLastItem());
    EXPECT_EQ(list->getFirstItem(), nullptr);

    list->append(*listOf({{1}, {2, 2}}));
    list->appendItem(listOf({{3, 3, 3}})->getFirstItem());
    EXPECT_THAT(bytesOf(*list), ElementsAre(3, 0, 1, 4, 0, 2, 2, 5, 0, 3, 3, 3, 0, 0));
    const SHITEMID* second = getNextItem(list->getFirstItem());
    EXPECT_EQ(second->abID[0], 2);
    // The step past the third item meets the terminator and gives null.
    EXPECT_EQ(getNextItem(getNextItem(second)), nullptr);

    EXPECT_TRUE(list->removeLastItem());
    EXPECT_TRUE(list->removeLastItem());
    EXPECT_THAT(bytesOf(*list), ElementsAre(3, 0, 1, 0, 0));
    EXPECT_TRUE(list->removeLastItem());
    // Removing the last item leaves the terminator, so the list is now empty and not null.
    EXPECT_TRUE(list->isEmpty());
    EXPECT_FALSE(list->removeLastItem());
}

TEST(ItemIDList, SplitGivesTheParentAndTheLastItem) {
    P<CItemIDList> parent, last;
    listOf({{1}, {2}, {3, 3}})->split(parent, last);
    EXPECT_THAT(bytesOf(*parent), ElementsAre(3, 0, 1, 3, 0, 2, 0, 0));
    EXPECT_THAT(bytesOf(*last), ElementsAre(4, 0, 3, 3, 0, 0));

    // The parent of a single item is the empty list, the desktop.
    listOf({{1}})->split(parent, last);
    ASSERT_TRUE(parent);
    EXPECT_TRUE(parent->isEmpty());
    EXPECT_THAT(bytesOf(*last), ElementsAre(3, 0, 1, 0, 0));

    // A list without items has no parent at all: the pointer itself is null, and the last part has
    // the same bytes as the list that was split.
    for (const P<CItemIDList>& desktop : {listOf({}), makeEmptyItemIDList()}) {
        desktop->split(parent, last);
        EXPECT_FALSE(parent);
        EXPECT_EQ(bytesOf(*last), bytesOf(*desktop));
    }
}

TEST(ItemIDList, CopiesOwnTheirBytes) {
    P<CItemIDList> list = listOf({{7, 7}});
    CItemIDList copy(*list);
    copy = copy; // NOLINT(clang-diagnostic-self-assign-overloaded): a list assigned to itself keeps its bytes
    copy.assign(copy);
    // The source is the list's own buffer, so its bytes must be read before that buffer is
    // released.
    copy.copyFrom(copy.getIDList());
    // The appended item lies inside the list that grows. The copy made earlier must not see the
    // change.
    list->appendItem(list->getFirstItem());
    EXPECT_THAT(bytesOf(copy), ElementsAre(4, 0, 7, 7, 0, 0));
    EXPECT_THAT(bytesOf(*makeItemIDListCopy(copy)), ElementsAreArray(bytesOf(copy)));
    copy.copyFrom(nullptr);
    EXPECT_TRUE(copy.isNull());
}

TEST(ItemIDList, TheDesktopIsTheEmptyListAndHasAFolder) {
    const P<CItemIDList> desktop = getSpecialFolderItemIDList(CSIDL_DESKTOP);
    ASSERT_TRUE(desktop);
    EXPECT_TRUE(desktop->isEmpty());
    EXPECT_EQ(getSpecialFolderShellIDURI(CSIDL_DESKTOP)->toString(), "shellid:/");

    const String folder = itemIDListToPath(*desktop, true);
    EXPECT_THAT(folder.toStdString(), EndsWith("\\"));
    // The file URI is compared with one made from the folder path, whose closing backslash marks
    // it as a folder.
    EXPECT_EQ(shellIDURIToFileURI(makeURIFromString("shellid:/").get())->toString(), uriFromPath(folder)->toString());
}

TEST(ItemIDList, VirtualFoldersHaveNoPath) {
    const P<IURI> computer = getSpecialFolderShellIDURI(CSIDL_DRIVES);
    ASSERT_TRUE(computer);
    EXPECT_THAT(computer->toString().toStdString(), StartsWith("shellid:/"));
    EXPECT_THAT([&] { shellIDURIToFileURI(computer.get()); },
                throwsError<CError>("The ITEMIDLIST does not refer to a path."));
    // A list without a path is an error, but a folder id that yields no list gives null below.
    EXPECT_THROW(itemIDListToPath(CItemIDList(), false), CError);
    EXPECT_EQ(getSpecialFolderItemIDList(0x7FFF), nullptr);
    EXPECT_EQ(getSpecialFolderShellIDURI(0x7FFF), nullptr);
}

// A file URI comes back unchanged, so callers may pass either kind.
TEST(ItemIDList, FileURIsPassAndOtherSchemesAreRefused) {
    const P<IURI> file = makeURIFromString("file:///C:/x/");
    EXPECT_EQ(shellIDURIToFileURI(file.get())->toString(), "file:///C:/x/");
    EXPECT_THAT([] { shellIDURIToFileURI(makeURIFromString("registry:/x").get()); },
                throwsError<CURITypeNotSupportedError>("This type URI is not supported."));
}

} // namespace
} // namespace tavo::win32
