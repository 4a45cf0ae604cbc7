/*
 * Runs a file types manager against a fake Windows that answers from maps and counts the
 * questions. The fixture hands the fake to the manager and keeps a plain pointer to it, through
 * which a test changes the answers and reads the counts. Enumeration walks the class names, asks
 * the shell about the extensions and then offers the perceived groups to a recorder. A lookup of
 * one extension starts from its associations; a folder, program or shortcut is looked up by its
 * path. The manager remembers what it found, so the order of calls within a test matters.
 */
#include <windows.h>

#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "core/object/Cast.h"
#include "data/collections/Enumerations.h"
#include "data/filesystem/IIconFactory.h"
#include "data/uri/CURI.h"
#include "data/values/Scalars.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/files/CFileTypesManager.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Not;

// Windows as the manager sees it, with counts of the questions it was asked.
class FakeQueries : public FileTypeQueries {
public:
    struct Shell {
        std::wstring typeName;
        int icon = 0;
    };

    std::vector<String> classNames;
    // By path or pattern; any other is unknown to the shell.
    std::map<std::wstring, Shell> shell;
    // By what and extension, in the case given.
    std::map<std::pair<ASSOCSTR, std::wstring>, std::wstring> associations;
    // Null where Windows has no AssocGetPerceivedType.
    std::optional<std::map<std::wstring, int32_t>> perceivedTypes = std::map<std::wstring, int32_t>();

    // Mutable, as the queries are const, and atomic, as several threads ask at once in one test.
    mutable std::atomic<int> classWalks = 0;
    mutable std::atomic<int> nameQueries = 0;
    // Not guarded against threads: the test with threads gives its extensions icon modules, so
    // that the shell is not asked.
    mutable std::vector<std::pair<std::wstring, DWORD>> shellQueries;

    String getClassName(DWORD index) const override {
        // Index 0 is asked for once in a walk, so this counts walks and not names.
        if (index == 0)
            ++classWalks;
        return index < classNames.size() ? classNames[index] : nullString;
    }

    bool getFileInfo(const String& path, DWORD attributes, SHFILEINFOW& info) const override {
        shellQueries.emplace_back(path.toWide(), attributes);
        const auto found = shell.find(path.toWide());
        if (found == shell.end())
            return false;
        wcsncpy(info.szTypeName, found->second.typeName.c_str(), std::size(info.szTypeName) - 1);
        info.iIcon = found->second.icon;
        return true;
    }

    String queryAssociation(ASSOCF flags, ASSOCSTR what, const String& extension) const override {
        // The flags are part of what is tested. at() throws for a kind of query that is not
        // listed, so a new kind needs its flags here.
        const std::map<ASSOCSTR, ASSOCF> expectedFlags = {
            {ASSOCSTR_FRIENDLYDOCNAME, ASSOCF_INIT_DEFAULTTOSTAR},
            {ASSOCSTR_EXECUTABLE, ASSOCF_NONE},
            {ASSOCSTR_FRIENDLYAPPNAME, ASSOCF_NONE},
            {ASSOCSTR_DEFAULTICON, ASSOCF_INIT_IGNOREUNKNOWN | ASSOCF_INIT_DEFAULTTOSTAR},
        };
        EXPECT_EQ(flags, expectedFlags.at(what)) << what;
        // The manager asks for this name once in a lookup that it cannot answer from memory, so
        // the count shows what was not remembered.
        if (what == ASSOCSTR_FRIENDLYDOCNAME)
            ++nameQueries;
        // Found in the exact case only, unlike in the registry, so a test sees which spelling the
        // manager passed on.
        const auto found = associations.find({what, extension.toWide()});
        // A value that is missing gives null, and one that is there but empty gives an empty
        // string; the manager has to cope with both.
        return found == associations.end() ? nullString : String::fromWide(found->second);
    }

    PerceivedTypeLookup findPerceivedTypeLookup() const override {
        if (!perceivedTypes)
            return {};
        // The lambda points to this object and must not be used after it is gone.
        return [this](const String& extension, int32_t& type) {
            const auto found = perceivedTypes->find(extension.toWide());
            if (found == perceivedTypes->end())
                return false;
            type = found->second;
            return true;
        };
    }
};

// What a listener was offered: each type's name, extensions and icon.
struct Offered {
    std::string name;
    std::vector<std::string> extensions;
    std::string icon;
    bool group = false;

    bool operator==(const Offered&) const = default;
};

void PrintTo(const Offered& type, std::ostream* out) {
    *out << type.name << testing::PrintToString(type.extensions) << ' ' << type.icon << (type.group ? " group" : "");
}

Offered describe(IFileType* type) {
    Offered offered{type->getName().toStdString(),
                    {},
                    type->getIconURI() ? type->getIconURI()->toString().toStdString() : "",
                    cast<IWin32FileType>(type)->isPerceivedGroup()};
    const P<IEnum> extensions = type->getExtensions();
    while (extensions->hasMoreElements())
        offered.extensions.push_back(String(nextString(extensions)).toStdString());
    return offered;
}

class CRecorder : public CObject, public virtual IFileTypeListener {
public:
    // Answers false to the type of that number, counted from 1.
    explicit CRecorder(int stopAt = 0) : stopAt_(stopAt) {}

    bool onFileType(IFileType* type, int32_t value) override {
        EXPECT_EQ(value, 42);
        offered.push_back(describe(type));
        types.emplace_back(type);
        // The size is 1 at the first type, so a stopAt_ of 0 never matches. With 2, the first type
        // is answered with true and the second with false.
        return std::ssize(offered) != stopAt_;
    }

    std::vector<Offered> offered;
    std::vector<P<IFileType>> types;

private:
    const int stopAt_;
};

class FileTypesManagerTest : public testing::Test {
protected:
    FileTypesManagerTest() {
        auto owned = std::make_unique<FakeQueries>();
        windows = owned.get();
        // The leading * is passed over, and the walk ends at AcroExch.Document, the first name
        // behind the extensions that has no dot in front. That is why .late is in none of the
        // expected lists: had the walk reached it, it would appear without a name.
        windows->classNames = {"*", ".bmp", ".jpg", ".mp3", ".txt", ".doc", ".q", "AcroExch.Document", ".late"};
        // Enumeration asks the shell for the bare extension; a lookup of a single one asks for a
        // pattern such as *.nic, so other tests use other keys.
        windows->shell = {
            {L".bmp", {L"Bitmap", 0}}, {L".jpg", {L"JPEG image", 5}}, {L".mp3", {L"MP3 audio", 7}},
            {L".txt", {L"Text", 0}},   {L".doc", {L"Document", 9}},   {L".q", {L"Q file", 3}},
        };
        *windows->perceivedTypes = {{L".bmp", PERCEIVED_TYPE_IMAGE},
                                    {L".jpg", PERCEIVED_TYPE_IMAGE},
                                    {L".mp3", PERCEIVED_TYPE_AUDIO},
                                    {L".txt", PERCEIVED_TYPE_TEXT},
                                    {L".doc", PERCEIVED_TYPE_DOCUMENT}};
        // The manager asks its questions when it is used, so a test can still change the answers
        // after this.
        manager = createObject<CFileTypesManager>(std::move(owned));
    }

    std::vector<Offered> enumerate(int stopAt = 0, bool* result = nullptr) {
        const P<CRecorder> recorder = createObject<CRecorder>(stopAt);
        const bool answer = manager->enumerateFileTypes(recorder.get(), 42);
        if (result)
            *result = answer;
        return recorder->offered;
    }

    FakeQueries* windows = nullptr;
    P<IFileTypesManager> manager;
};

const std::vector<Offered> kAllTypes = {
    {"Bitmap", {".bmp"}, "winsysicon:0"},
    {"JPEG image", {".jpg"}, "winsysicon:5"},
    {"MP3 audio", {".mp3"}, "winsysicon:7"},
    {"Text", {".txt"}, "winsysicon:0"},
    {"Document", {".doc"}, "winsysicon:9"},
    {"Q file", {".q"}, "winsysicon:3"},
    // The icon of the first member that has one beyond the shell's default; else the last member's.
    {"Image Files", {".bmp", ".jpg"}, "winsysicon:5", true},
    {"Audio Files", {".mp3"}, "winsysicon:7", true},
    {"Text Files", {".txt"}, "winsysicon:0", true},
};

TEST_F(FileTypesManagerTest, TheExtensionsComeFirstAndThenTheirPerceivedGroups) {
    bool result = false;
    EXPECT_THAT(enumerate(0, &result), ElementsAreArray(kAllTypes));
    EXPECT_TRUE(result);
    EXPECT_EQ(windows->classWalks, 1);

    // Now the lists stay as they are, and the registry is asked no more.
    const P<CRecorder> again = createObject<CRecorder>();
    EXPECT_TRUE(manager->enumerateFileTypes(again.get(), 42));
    EXPECT_THAT(again->offered, ElementsAreArray(kAllTypes));
    EXPECT_EQ(windows->classWalks, 1);
    // Index 1 is .jpg, 5 is .q without a perceived type, and 8 is the text group, which answers
    // with the type of its members.
    EXPECT_EQ(cast<IWin32FileType>(again->types[1].get())->getPerceivedType(), PERCEIVED_TYPE_IMAGE);
    EXPECT_EQ(cast<IWin32FileType>(again->types[5].get())->getPerceivedType(), PERCEIVED_TYPE_UNKNOWN);
    EXPECT_EQ(cast<IWin32FileType>(again->types[8].get())->getPerceivedType(), PERCEIVED_TYPE_TEXT);
    EXPECT_THAT(enumerate(2, &result), ElementsAreArray(kAllTypes.begin(), kAllTypes.begin() + 2));
    EXPECT_FALSE(result);
}

TEST_F(FileTypesManagerTest, AStoppedFirstEnumerationStartsAgainNextTime) {
    bool result = true;
    // The listener stops the walk at .jpg. A half-filled list must not be kept, or later callers
    // would miss the rest.
    EXPECT_THAT(enumerate(2, &result), ElementsAreArray(kAllTypes.begin(), kAllTypes.begin() + 2));
    EXPECT_FALSE(result);
    // A group's answer stops nothing.
    EXPECT_THAT(enumerate(7, &result), ElementsAreArray(kAllTypes));
    EXPECT_TRUE(result);
    EXPECT_EQ(windows->classWalks, 2);
}

TEST_F(FileTypesManagerTest, ANullListenerFillsTheLists) {
    // Without a listener nothing is offered, but the lists are filled, so the next call needs no
    // walk.
    EXPECT_TRUE(manager->enumerateFileTypes(nullptr, 0));
    EXPECT_THAT(enumerate(), ElementsAreArray(kAllTypes));
    EXPECT_EQ(windows->classWalks, 1);
}

TEST_F(FileTypesManagerTest, WithoutPerceivedTypesThereAreNoGroups) {
    windows->perceivedTypes.reset();
    EXPECT_THAT(enumerate(), ElementsAreArray(kAllTypes.begin(), kAllTypes.begin() + 6));
}

TEST_F(FileTypesManagerTest, AnExtensionUnknownToTheShellHasNoNameAndTheFirstIcon) {
    windows->classNames = {".zz"};
    EXPECT_THAT(enumerate(), ElementsAre(Offered{"", {".zz"}, "winsysicon:0"}));
}

TEST_F(FileTypesManagerTest, AnExtensionWithoutANameHasNoTypeAndIsAskedAgain) {
    EXPECT_EQ(manager->getFileTypeForExtension(".none"), nullptr);
    EXPECT_EQ(manager->getFileTypeForExtension(".none"), nullptr);
    // A failure is not remembered, so an extension that gets its association later is found then.
    EXPECT_EQ(windows->nameQueries, 2);

    windows->associations[{ASSOCSTR_FRIENDLYDOCNAME, L".empty"}] = L"";
    windows->associations[{ASSOCSTR_DEFAULTICON, L".empty"}] = L"x.dll,1";
    EXPECT_EQ(manager->getFileTypeForExtension(".empty"), nullptr);
}

// The quotes around a module path are dropped, and so are those within: it''s becomes its. A comma
// begins an icon index only where a number follows, so C:\a,b\é.dll stays whole and gets no index.
// A path without a folder stays as it is.
TEST_F(FileTypesManagerTest, AnExtensionsTypeHasItsNameProgramAndIconModule) {
    // The registry's icon text, and the path of the module and index in the type's icon URI.
    const std::vector<std::pair<std::wstring, std::string>> cases = {
        {LR"("C:\Program Files\Viewer\v.exe",-3)", "/C:/Program Files/Viewer/v.exe,-3"},
        {LR"('C:\x\it''s.dll',2)", "/C:/x/its.dll,2"},
        {LR"(C:\a,b\é.dll)", "/C:/a,b/é.dll"},
        {L"shell32.dll,-3", "shell32.dll,-3"},
    };
    int number = 0;
    for (const auto& [location, iconPath] : cases) {
        // A new extension for each case, .v1 to .v4, as the manager would answer a known one from
        // memory.
        const std::wstring extension = L".v" + std::to_wstring(++number);
        windows->associations[{ASSOCSTR_FRIENDLYDOCNAME, extension}] = L"Viewer document";
        windows->associations[{ASSOCSTR_EXECUTABLE, extension}] = LR"(C:\Program Files\Viewer\v.exe)";
        windows->associations[{ASSOCSTR_FRIENDLYAPPNAME, extension}] = L"Viewer";
        windows->associations[{ASSOCSTR_DEFAULTICON, extension}] = location;

        const P<IFileType> type = manager->getFileTypeForExtension(String::fromWide(extension));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(describe(type.get()).name, "Viewer document");
        EXPECT_THAT(describe(type.get()).extensions, ElementsAre(String::fromWide(extension).toStdString()));
        EXPECT_EQ(type->getDescription(), "Viewer");
        EXPECT_EQ(type->getAssociation()->toString(), "file:///C:/Program%20Files/Viewer/v.exe");
        const P<IURI> icon = type->getIconURI();
        EXPECT_TRUE(icon->isScheme("winresicon"));
        // Icon URIs travel as text.
        EXPECT_EQ(makeURIFromString(icon->toString())->getPath().toStdString(), iconPath);
    }
    EXPECT_THAT(windows->shellQueries, IsEmpty());
}

TEST_F(FileTypesManagerTest, ProgramsAndTypesWithoutIconsGetStockIcons) {
    // %1 as the icon means that each program brings its own, so an extension alone can only get a
    // stock icon.
    windows->associations = {
        {{ASSOCSTR_FRIENDLYDOCNAME, L".EXE"}, L"Application"},  {{ASSOCSTR_DEFAULTICON, L".EXE"}, L"%1"},
        {{ASSOCSTR_FRIENDLYDOCNAME, L".nic"}, L"No icon"},      {{ASSOCSTR_FRIENDLYDOCNAME, L".sh"}, L"Shelled"},
        {{ASSOCSTR_FRIENDLYAPPNAME, L".sh"}, L"Shell program"},
    };
    // Index 0 is the shell's default icon and counts as none, so .nic gets a stock icon. Index 4
    // is a real one, so .sh takes name and icon from the shell.
    windows->shell = {{L"*.nic", {L"Nic", 0}}, {L"*.sh", {L"Shell type", 4}}};
    const auto iconOf = [this](const char* extension) {
        return manager->getFileTypeForExtension(extension)->getIconURI()->toString();
    };
    const P<IIconFactory> icons = getIconFactory();
    EXPECT_EQ(iconOf(".EXE"), icons->getStockIconURI(2)->toString());
    EXPECT_EQ(iconOf(".nic"), icons->getStockIconURI(1)->toString());

    // Where the shell has an icon of its own, the type is the shell's.
    const P<IFileType> shelled = manager->getFileTypeForExtension(".sh");
    EXPECT_EQ(describe(shelled.get()), (Offered{"Shell type", {".sh"}, "winsysicon:4"}));
    EXPECT_EQ(shelled->getDescription(), "Shell program");
    EXPECT_EQ(shelled->getAssociation(), nullptr);
    // The fake knows no .SH, so this comes from memory.
    EXPECT_EQ(manager->getFileTypeForExtension(".SH"), shelled);
}

TEST_F(FileTypesManagerTest, BothCasesOfAnExtensionShareOneType) {
    // Only the spelling .Txt has associations here. The other two can succeed only if the type is
    // remembered without regard to case.
    windows->associations = {{{ASSOCSTR_FRIENDLYDOCNAME, L".Txt"}, L"Text"},
                             {{ASSOCSTR_DEFAULTICON, L".Txt"}, L"t.dll"}};
    const P<IFileType> type = manager->getFileTypeForExtension(".Txt");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(manager->getFileTypeForExtension(".txt"), type);
    EXPECT_EQ(manager->getFileTypeForExtension(".TXT"), type);
    EXPECT_EQ(windows->nameQueries, 1);
}

TEST_F(FileTypesManagerTest, FoldersProgramsAndShortcutsHaveTypesOfTheirOwn) {
    windows->shell = {{LR"(C:\Data\)", {L"File folder", 3}},
                      {LR"(C:\Apps\a.exe)", {L"Application", 11}},
                      {LR"(C:\Apps\b.EXE)", {L"Application", 12}},
                      {LR"(C:\Apps\go.lnk)", {L"Shortcut", 13}}};
    windows->associations = {{{ASSOCSTR_FRIENDLYDOCNAME, L".txt"}, L"Text"},
                             {{ASSOCSTR_DEFAULTICON, L".txt"}, L"t.dll"}};
    const auto typeOf = [this](const char* uri) { return manager->getFileTypeForFile(makeURIFromString(uri).get()); };

    const P<IFileType> folder = typeOf("file:///C:/Data/");
    EXPECT_EQ(describe(folder.get()), (Offered{"File folder", {""}, "winsysicon:3"}));
    EXPECT_THAT(windows->shellQueries,
                ElementsAre(std::pair<std::wstring, DWORD>(LR"(C:\Data\)", FILE_ATTRIBUTE_DIRECTORY)));
    // Folders are remembered by path without regard to case, so the shell is asked no second time.
    EXPECT_EQ(typeOf("file:///c:/data/"), folder);
    EXPECT_EQ(windows->shellQueries.size(), 1u);

    EXPECT_EQ(describe(typeOf("file:///C:/Apps/a.exe").get()), (Offered{"Application", {".exe"}, "winsysicon:11"}));
    EXPECT_EQ(windows->shellQueries.back().second, DWORD{FILE_ATTRIBUTE_NORMAL});
    // Two programs have two icons, so the type goes with the path and not with the extension.
    EXPECT_EQ(describe(typeOf("file:///C:/Apps/b.EXE").get()).icon, "winsysicon:12");
    EXPECT_EQ(describe(typeOf("file:///C:/Apps/go.lnk").get()).icon, "winsysicon:13");
    EXPECT_EQ(typeOf("file:///C:/Apps/gone.exe"), nullptr);

    // A plain file goes by its extension, here in another case, and one name query serves both
    // calls.
    EXPECT_EQ(typeOf("file:///C:/Apps/read.TXT"), manager->getFileTypeForExtension(".txt"));
    EXPECT_EQ(windows->nameQueries, 1);
    EXPECT_THROW(manager->getFileTypeForFile(nullptr), CInvalidArgError);
}

TEST_F(FileTypesManagerTest, ThreadsShareOneTypeForEachExtension) {
    constexpr int kExtensions = 64;
    constexpr int kThreads = 8;
    for (int i = 0; i < kExtensions; ++i) {
        const std::wstring extension = L".e" + std::to_wstring(i);
        windows->associations[{ASSOCSTR_FRIENDLYDOCNAME, extension}] = L"E";
        windows->associations[{ASSOCSTR_DEFAULTICON, extension}] = L"e.dll";
    }
    // One row for each thread, sized beforehand, so the threads write side by side without a lock.
    std::vector<std::vector<IFileType*>> seen(kThreads, std::vector<IFileType*>(kExtensions));
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kExtensions; ++n) {
                // 7 and 64 have no common factor, so n * 7 runs through the 64 extensions once; t
                // * 13 shifts the start. Thread 0 asks for 0, 7, 14, thread 1 for 13, 20, 27, so
                // that they meet at different points.
                const int i = (n * 7 + t * 13) % kExtensions;
                seen[t][i] = manager->getFileTypeForExtension(".e" + CInt::toString(i)).get();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
    // Eight rows of null would be equal too.
    EXPECT_THAT(seen[0], testing::Each(Not(nullptr)));
    // 64 queries and not 512: threads that ask for the same extension at once share one query.
    EXPECT_EQ(windows->nameQueries, kExtensions);
}

TEST_F(FileTypesManagerTest, GroupNamesAreLocalised) {
    const std::vector<std::pair<int32_t, String>> cases = {
        {PERCEIVED_TYPE_TEXT, "Text Files"},
        {PERCEIVED_TYPE_IMAGE, "Image Files"},
        {PERCEIVED_TYPE_AUDIO, "Audio Files"},
        {PERCEIVED_TYPE_VIDEO, "Video Files"},
        {PERCEIVED_TYPE_COMPRESSED, "Compressed Files"},
        {PERCEIVED_TYPE_SYSTEM, "System Files"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(getPerceivedGroupName(type), name) << type;
    // Types without a group give a null name, which is why .doc is in none.
    for (const int32_t other : {PERCEIVED_TYPE_UNKNOWN, PERCEIVED_TYPE_DOCUMENT, PERCEIVED_TYPE_FOLDER})
        EXPECT_TRUE(getPerceivedGroupName(other).isNull()) << other;
}

// What Windows itself answers.
TEST(WindowsFileTypes, TheRegistryListsExtensionsAndTheShellNamesFolders) {
    const P<IFileTypesManager> manager = getFileTypesManager();
    const P<CRecorder> recorder = createObject<CRecorder>();
    EXPECT_TRUE(manager->enumerateFileTypes(recorder.get(), 42));
    ASSERT_THAT(recorder->offered, Not(IsEmpty()));
    for (const Offered& type : recorder->offered)
        EXPECT_TRUE(type.group || (type.extensions.size() == 1 && type.extensions[0].starts_with('.'))) << type.name;
    EXPECT_THAT(recorder->offered, testing::Contains(Offered{"Compiled HTML Help File", {".chm"}, "winsysicon:2"}));

    const P<IFileType> folder = manager->getFileTypeForFile(makeURIFromString("file:///C:/windows/").get());
    ASSERT_NE(folder, nullptr);
    EXPECT_FALSE(folder->getName().isEmpty());
    // The same object, not just an equal one, for another spelling of the path.
    EXPECT_EQ(manager->getFileTypeForFile(makeURIFromString("file:///C:/WINDOWS/").get()), folder);

    const P<IFileType> help = manager->getFileTypeForExtension(".CHM");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getName(), "Compiled HTML Help File");
    EXPECT_EQ(help->getDescription(), "hh");
    EXPECT_EQ(help->getAssociation()->toString(), "file:///C:/windows/hh.exe");
    EXPECT_EQ(help->getIconURI()->toString(), "winresicon:/C:/windows/hh.exe,0");
    // Loads the icon, which shows that the URI leads to a real resource and is not just well
    // formed.
    EXPECT_EQ(getIconFactory()->loadIcon(help->getIconURI().get(), 16, 16)->getSize().width, 16);
    EXPECT_EQ(manager->getFileTypeForExtension(".no-such-extension"), nullptr);
}

} // namespace
} // namespace tavo::win32
