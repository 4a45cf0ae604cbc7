#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "core/error/Win32Error.h"
#include "data/uri/CURI.h"
#include "tests/support/ImportHook.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "win32/system/CSystem.h"
#include "win32/system/FolderQueries.h"
#include "win32/system/ShellIDURI.h"

namespace tavo::win32 {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const wchar_t* kTestKey = L"Software\\tavo-names-test";

std::string text(const P<IURI>& uri) {
    return uri ? uri->toString().toStdString() : "(null)";
}

template <class Ask>
std::wstring windowsText(Ask ask) {
    std::wstring buffer(4096, L'\0');
    buffer.resize(ask(buffer.data(), static_cast<DWORD>(buffer.size())));
    return buffer;
}

// What a fake answer of Windows says, read by the hooks below.
std::wstring answer;
int calls = 0;

// As Windows answers when it tells the size that a text needs with its terminator.
DWORD giveAnswer(wchar_t* buffer, DWORD size) {
    ++calls;
    if (answer.size() >= size)
        return static_cast<DWORD>(answer.size() + 1);
    answer.copy(buffer, answer.size());
    buffer[answer.size()] = L'\0';
    return static_cast<DWORD>(answer.size());
}

DWORD WINAPI fakeCurrentDirectory(DWORD size, wchar_t* buffer) {
    return giveAnswer(buffer, size);
}

DWORD WINAPI fakeTempPath(DWORD size, wchar_t* buffer) {
    return giveAnswer(buffer, size);
}

DWORD WINAPI failingTempPath(DWORD, wchar_t*) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

// As GetModuleFileNameW: it cuts the text and answers the buffer's size.
DWORD WINAPI fakeModuleFileName(HMODULE, wchar_t* buffer, DWORD size) {
    ++calls;
    const size_t length = std::min<size_t>(answer.size(), size);
    answer.copy(buffer, length);
    if (length < size)
        buffer[length] = L'\0';
    return static_cast<DWORD>(length);
}

// Answers for `answerFor` only, as Windows does when it is told not to cut the text.
std::wstring answerFor;

HRESULT WINAPI fakeAssocQueryString(ASSOCF flags, ASSOCSTR what, const wchar_t* association, const wchar_t* verb,
                                    wchar_t* buffer, DWORD* size) {
    ++calls;
    EXPECT_EQ(flags, ASSOCF_INIT_DEFAULTTOSTAR | ASSOCF_NOTRUNCATE);
    EXPECT_EQ(what, ASSOCSTR_EXECUTABLE);
    EXPECT_STREQ(verb, L"open");
    if (association != answerFor)
        return HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
    const DWORD needed = static_cast<DWORD>(answer.size() + 1);
    if (needed > *size) {
        *size = needed;
        return E_POINTER;
    }
    answer.copy(buffer, answer.size());
    buffer[answer.size()] = L'\0';
    *size = needed;
    return S_OK;
}

// Read before the hook replaces it, since the hook replaces the test's own calls too.
decltype(&GetProcAddress) realGetProcAddress = nullptr;

FARPROC WINAPI findNoUserNameEx(HMODULE module, const char* name) {
    return std::string_view(name) == "GetUserNameExW" ? nullptr : realGetProcAddress(module, name);
}

// A shell that has no path for some folders, on a platform that may be another one.
class CShellWithout : public CSystem {
public:
    P<IURI> getSpecialFolderURI(int csidl) const override {
        asked.push_back(csidl);
        return missing.contains(csidl) ? nullptr : CSystem::getSpecialFolderURI(csidl);
    }
    bool isWindowsNT() const override { return isNT; }

    std::set<int> missing;
    bool isNT = true;
    mutable std::vector<int> asked;
};

// Sets or removes a value of the test prefix's user while it lives, and puts it back afterwards.
class RegistryValue {
public:
    RegistryValue(const wchar_t* key, const wchar_t* name, const std::optional<std::wstring>& value) : name_(name) {
        RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle_, nullptr);
        DWORD size = sizeof old_;
        if (RegQueryValueExW(handle_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(old_), &size) == ERROR_SUCCESS)
            hadOld_ = true;
        set(value);
    }
    RegistryValue(const RegistryValue&) = delete;
    RegistryValue& operator=(const RegistryValue&) = delete;
    ~RegistryValue() {
        set(hadOld_ ? std::optional<std::wstring>(old_) : std::nullopt);
        RegCloseKey(handle_);
    }

private:
    void set(const std::optional<std::wstring>& value) {
        if (!value) {
            RegDeleteValueW(handle_, name_);
            return;
        }
        RegSetValueExW(handle_, name_, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
    }

    const wchar_t* name_;
    HKEY handle_ = nullptr;
    wchar_t old_[MAX_PATH * 4] = {};
    bool hadOld_ = false;
};

class Folders : public testing::Test {
protected:
    ~Folders() override { system = nullptr; }

    ScratchFolder folder;
    P<CSystem> system = createObject<CSystem>();
};

TEST_F(Folders, TheCurrentFolderEndsWithASlashAndIsNeverCut) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    EXPECT_EQ(text(system->getCurrentFolder()), text(folder.uri()));
    std::filesystem::current_path(previous);

    answer = L"C:\\" + std::wstring(700, L'a');
    const ImportHook hook(kTestProgram, "GetCurrentDirectoryW", fakeCurrentDirectory);
    EXPECT_EQ(text(system->getCurrentFolder()), "file:///C:/" + std::string(700, 'a') + "/");
}

TEST_F(Folders, TheWindowsAndTheTemporaryFolderAreFolders) {
    const std::wstring windows =
        windowsText([](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
    EXPECT_EQ(text(system->getWindowsFolder()), text(uriFromPath(String::fromWide(windows + L"\\"))));
    const std::wstring temp = windowsText([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    EXPECT_EQ(text(system->getTempFolder()), text(uriFromPath(String::fromWide(temp))));
    EXPECT_THAT(text(system->getTempFolder()), EndsWith("/"));

    {
        const ImportHook hook(kTestProgram, "GetTempPathW", fakeTempPath);
        answer = L"C:\\tmp";
        EXPECT_EQ(text(system->getTempFolder()), "file:///C:/tmp/");
        answer = L"C:\\" + std::wstring(300, L't') + L"\\";
        calls = 0;
        EXPECT_EQ(text(system->getTempFolder()), "file:///C:/" + std::string(300, 't') + "/");
        EXPECT_EQ(calls, 2);
    }
    const ImportHook hook(kTestProgram, "GetTempPathW", failingTempPath);
    EXPECT_THAT([&] { system->getTempFolder(); }, throwsError<CError>(getSystemErrorText(5).toStdString()));
}

TEST_F(Folders, TheApplicationIsTheProgramFileHoweverLongItsPath) {
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    EXPECT_EQ(text(system->getApplicationURI()), text(uriFromPath(String::fromWide(program))));
    EXPECT_THAT(text(system->getApplicationURI()), EndsWith("/test_win32_names.exe"));

    answer = L"C:\\" + std::wstring(2500, L'p') + L"\\x.exe";
    calls = 0;
    const ImportHook hook(kTestProgram, "GetModuleFileNameW", fakeModuleFileName);
    const P<CSystem> other = createObject<CSystem>();
    EXPECT_EQ(text(other->getApplicationURI()), "file:///C:/" + std::string(2500, 'p') + "/x.exe");
    EXPECT_EQ(calls, 3); // 1001, 2002 and 4004 characters
}

TEST_F(Folders, TheUserIsNamedWithTheDomainWhereWindowsCan) {
    wchar_t user[256];
    DWORD size = std::size(user);
    ASSERT_TRUE(GetUserNameW(user, &size));
    EXPECT_THAT(system->getUserName().toStdString(), EndsWith("\\" + String::fromWChar(user).toStdString()));

    realGetProcAddress = GetProcAddress;
    const ImportHook hook(kTestProgram, "GetProcAddress", findNoUserNameEx);
    EXPECT_EQ(createObject<CSystem>()->getUserName(), String::fromWChar(user));
}

// Fake answers of Windows to a request for the user's name, and the sizes that they were given.
struct NameStep {
    bool success = true;
    DWORD error = ERROR_SUCCESS;
    DWORD needed = 0;
};
struct NameAnswers {
    std::vector<NameStep> steps;
    std::vector<DWORD> given;
};
NameAnswers nameAnswers;

template <class Char>
BOOL answerName(Char* buffer, DWORD* size, std::basic_string_view<Char> name) {
    nameAnswers.given.push_back(*size);
    const NameStep step = nameAnswers.steps.at(nameAnswers.given.size() - 1);
    if (!step.success) {
        SetLastError(step.error);
        *size = step.needed;
        return FALSE;
    }
    if (buffer)
        name.copy(buffer, name.size());
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}

BOOLEAN WINAPI fakeUserNameEx(int format, wchar_t* buffer, ULONG* size) {
    EXPECT_EQ(format, 2); // NameSamCompatible
    return answerName<wchar_t>(buffer, size, L"DOMAIN\\user");
}

BOOL WINAPI fakeUserNameA(char* buffer, DWORD* size) {
    return answerName<char>(buffer, size, "J\xFCrgen");
}

TEST(UserNames, AreAskedForWithTheSizeThatWindowsTells) {
    const NameStep moreData{false, ERROR_MORE_DATA, 12};
    const struct {
        std::vector<NameStep> steps;
        std::vector<DWORD> given;
    } cases[] = {
        {{moreData, {}}, {0, 22}},
        // It should not succeed without room; it is given room enough then.
        {{{}, {}}, {0, 1010}},
        // A name that grew between the calls is asked for again.
        {{moreData, {false, ERROR_MORE_DATA, 40}, {}}, {0, 22, 50}},
    };
    for (const auto& [steps, given] : cases) {
        nameAnswers = {steps, {}};
        EXPECT_EQ(askUserNameEx(fakeUserNameEx), L"DOMAIN\\user");
        EXPECT_EQ(nameAnswers.given, given);
    }

    nameAnswers = {{{false, ERROR_INSUFFICIENT_BUFFER, 7}, {false, ERROR_INSUFFICIENT_BUFFER, 41}, {}}, {}};
    EXPECT_EQ(askUserNameA(fakeUserNameA), L"J\u00FCrgen"); // from code page 1252
    EXPECT_THAT(nameAnswers.given, ElementsAre(0, 17, 51));
    EXPECT_FALSE(askUserNameA(GetUserNameA).isEmpty());
}

TEST(UserNames, FailuresOfWindowsAreThrown) {
    const struct {
        std::vector<NameStep> steps;
        DWORD error;
    } cases[] = {
        {{{false, ERROR_ACCESS_DENIED}}, ERROR_ACCESS_DENIED},
        {{{false, ERROR_MORE_DATA, 12}, {false, ERROR_NO_SUCH_DOMAIN}}, ERROR_NO_SUCH_DOMAIN},
        // Windows asks for no more room than it had.
        {{{false, ERROR_MORE_DATA, 12}, {false, ERROR_MORE_DATA, 12}}, ERROR_MORE_DATA},
    };
    for (const auto& [steps, error] : cases) {
        nameAnswers = {steps, {}};
        EXPECT_THAT([] { askUserNameEx(fakeUserNameEx); },
                    throwsError<CError>(getSystemErrorText(error).toStdString()));
    }
    nameAnswers = {{{false, ERROR_INSUFFICIENT_BUFFER, 7}, {false, ERROR_NOT_ENOUGH_MEMORY}}, {}};
    EXPECT_THAT([] { askUserNameA(fakeUserNameA); },
                throwsError<CError>(getSystemErrorText(ERROR_NOT_ENOUGH_MEMORY).toStdString()));
}

void setValue(HKEY key, const wchar_t* name, DWORD type, const void* data, size_t size) {
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
              ERROR_SUCCESS);
}

TEST(RegistryStrings, AreReadOrGiveTheDefault) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::wstring longText(1000, L'v');
    const DWORD number = 7;
    setValue(key, L"text", REG_SZ, L"value", sizeof L"value");
    setValue(key, L"empty", REG_SZ, L"", sizeof L"");
    setValue(key, L"long", REG_SZ, longText.c_str(), (longText.size() + 1) * sizeof(wchar_t));
    setValue(key, L"unended", REG_SZ, L"abc", 3 * sizeof(wchar_t));
    setValue(key, L"number", REG_DWORD, &number, sizeof number);
    setValue(key, L"expand", REG_EXPAND_SZ, L"%TEMP%", sizeof L"%TEMP%");
    RegCloseKey(key);

    const struct {
        const wchar_t* key;
        const wchar_t* name;
        String expected;
    } cases[] = {
        {kTestKey, L"text", "value"},
        {kTestKey, L"empty", ""},
        {kTestKey, L"long", String::fromWide(longText)},
        {kTestKey, L"unended", "abc"},
        {kTestKey, L"number", "default"},
        {kTestKey, L"expand", "default"},
        {kTestKey, L"missing", "default"},
        {L"Software\\tavo-no-such-key", L"text", "default"},
    };
    for (const auto& [keyPath, name, expected] : cases)
        EXPECT_EQ(readRegistryString(HKEY_CURRENT_USER, keyPath, name, "default"), expected) << name;
    EXPECT_TRUE(readRegistryString(HKEY_CURRENT_USER, kTestKey, "missing", nullString).isNull());
    EXPECT_EQ(readRegistryString(HKEY_CURRENT_USER, kTestKey, String::fromWide({L"text\0x", 6}), "d"), "d");
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
}

std::vector<std::string> askedRoots;

UINT WINAPI fakeDriveType(const char* root) {
    askedRoots.emplace_back(root);
    return root[0] == 'D' || root[0] == 'A' || root[0] == 'B' || root[0] == 'Z' ? DRIVE_FIXED : DRIVE_CDROM;
}

TEST(FixedDrives, TheFirstFromCOnIsFound) {
    askedRoots.clear();
    const auto bit = [](char letter) { return 1u << (letter - 'A'); };
    EXPECT_EQ(findFirstFixedDrive(bit('A') | bit('B') | bit('C') | bit('D') | bit('Z'), fakeDriveType), "D:\\");
    EXPECT_THAT(askedRoots, ElementsAre("C:\\", "D:\\"));
    EXPECT_EQ(findFirstFixedDrive(bit('A') | bit('E') | bit('Z'), fakeDriveType), "Z:\\");
    EXPECT_TRUE(findFirstFixedDrive(bit('A') | bit('B') | bit('C'), fakeDriveType).isNull());
    EXPECT_TRUE(findFirstFixedDrive(0, fakeDriveType).isNull());
    EXPECT_EQ(findFirstFixedDrive(GetLogicalDrives(), GetDriveTypeA), "C:\\");
}

TEST_F(Folders, SpecialFoldersAreTheShellsWithTheDocumentsForTheRest) {
    const P<IURI> documents = system->getSpecialFolderURI(CSIDL_PERSONAL);
    EXPECT_THAT(text(documents), StartsWith("file:///"));
    EXPECT_THAT(text(documents), EndsWith("/"));
    for (const int kind : std::initializer_list<int>{ISystem::kDocuments, ISystem::kPersonal, 99, -1})
        EXPECT_EQ(text(system->getSpecialFolder(kind)), text(documents)) << kind;
    EXPECT_EQ(text(system->getSpecialFolder(ISystem::kProfile)), text(system->getSpecialFolderURI(CSIDL_PROFILE)));
    // Virtual folders, though Wine gives them a path of their class id.
    EXPECT_EQ(text(system->getSpecialFolder(ISystem::kNetwork)), text(system->getSpecialFolderURI(CSIDL_NETWORK)));
    EXPECT_EQ(text(system->getSpecialFolder(ISystem::kComputer)), text(system->getSpecialFolderURI(CSIDL_DRIVES)));

    const P<IURI> shellDocuments = getSpecialFolderShellIDURI(CSIDL_PERSONAL);
    EXPECT_THAT(text(shellDocuments), StartsWith("shellid:/"));
    for (const int kind :
         std::initializer_list<int>{ISystem::kDocuments, ISystem::kPersonal, ISystem::kNetwork, ISystem::kComputer, 99})
        EXPECT_EQ(text(system->getShellSpecialFolder(kind)), text(shellDocuments)) << kind;
    EXPECT_EQ(text(system->getShellSpecialFolder(ISystem::kPictures)),
              text(getSpecialFolderShellIDURI(CSIDL_MYPICTURES)));
}

TEST_F(Folders, WithoutTheShellTheRegistryAndOldWindowsTheFirstFixedDriveStandIn) {
    const P<CShellWithout> shell = createObject<CShellWithout>();
    const P<IURI> documents = system->getSpecialFolderURI(CSIDL_PERSONAL);
    shell->missing = {CSIDL_MYMUSIC};
    EXPECT_EQ(text(shell->getSpecialFolder(ISystem::kMusic)), text(documents));
    EXPECT_THAT(shell->asked, ElementsAre(CSIDL_MYMUSIC, CSIDL_PERSONAL));

    shell->missing = {CSIDL_MYMUSIC, CSIDL_PERSONAL};
    {
        const RegistryValue personal(kShellFolders, L"Personal", folder.path().native());
        for (const int kind : {ISystem::kDocuments, ISystem::kMusic}) {
            shell->asked.clear();
            EXPECT_EQ(text(shell->getSpecialFolder(kind)), text(folder.uri()));
            EXPECT_EQ(shell->asked.size(), kind == ISystem::kDocuments ? 1u : 2u);
        }
    }
    const RegistryValue personal(kShellFolders, L"Personal", std::nullopt);
    EXPECT_EQ(text(shell->getSpecialFolder(ISystem::kDocuments)), "(null)");
    shell->isNT = false;
    EXPECT_EQ(text(shell->getSpecialFolder(ISystem::kDocuments)), "file:///C:/");
}

TEST_F(Folders, TheLocalApplicationDataAndTheDesktopFallBackToTheRegistry) {
    const P<CShellWithout> shell = createObject<CShellWithout>();
    EXPECT_EQ(text(shell->getLocalAppDataFolder()), text(system->getSpecialFolderURI(CSIDL_LOCAL_APPDATA)));
    EXPECT_EQ(text(shell->getDesktopFolder()), text(system->getSpecialFolderURI(CSIDL_DESKTOPDIRECTORY)));
    EXPECT_THAT(text(shell->getDesktopFolder()), EndsWith("/"));

    shell->missing = {CSIDL_LOCAL_APPDATA, CSIDL_DESKTOPDIRECTORY};
    {
        const RegistryValue local(kShellFolders, L"Local AppData", folder.path("local").native());
        const RegistryValue roaming(kShellFolders, L"AppData", folder.path("roaming/").native());
        const RegistryValue desktop(kShellFolders, L"Desktop", folder.path().native());
        EXPECT_EQ(text(shell->getLocalAppDataFolder()), text(folder.uri("local/")));
        EXPECT_EQ(text(shell->getDesktopFolder()), text(folder.uri()));
        const RegistryValue noLocal(kShellFolders, L"Local AppData", std::nullopt);
        EXPECT_EQ(text(shell->getLocalAppDataFolder()), text(folder.uri("roaming/")));
    }
    const RegistryValue local(kShellFolders, L"Local AppData", L"");
    const RegistryValue desktop(kShellFolders, L"Desktop", std::nullopt);
    for (const bool isNT : {true, false}) {
        shell->isNT = isNT;
        EXPECT_EQ(text(shell->getLocalAppDataFolder()), isNT ? "(null)" : "file:///C:/");
        EXPECT_EQ(text(shell->getDesktopFolder()), "(null)");
    }
}

TEST_F(Folders, TheAssociatedProgramIsAskedForUntilItsPathFits) {
    // Wine knows programs by extension only, and never for a file's path; Windows takes the path.
    const P<IURI> file = folder.write("a b.tavo-names", "x");
    EXPECT_FALSE(system->getAssociatedApplication(file.get()));

    answerFor = folder.path("a b.tavo-names").native();
    answer = L"C:\\" + std::wstring(400, L'p') + L"\\open.exe";
    calls = 0;
    const ImportHook hook(kTestProgram, "AssocQueryStringW", fakeAssocQueryString);
    EXPECT_EQ(text(system->getAssociatedApplication(file.get())), "file:///C:/" + std::string(400, 'p') + "/open.exe");
    EXPECT_EQ(calls, 2);
    answer = L"C:\\Program Files\\view.exe";
    EXPECT_EQ(text(system->getAssociatedApplication(file.get())), "file:///C:/Program%20Files/view.exe");
    EXPECT_FALSE(system->getAssociatedApplication(folder.uri("other.tavo-names").get()));
}

TEST_F(Folders, OpeningRunsWhatTheShellWouldRun) {
    // The script writes beside itself, wherever the shell starts it.
    folder.write("open me.cmd", "@echo opened> \"%~dp0opened.txt\"\r\n");
    system->openURI(folder.uri("open me.cmd").get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!folder.exists("opened.txt") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(folder.exists("opened.txt"));
    // Let the script finish writing before the folder goes.
    for (int i = 0; i < 100 && folder.read("opened.txt").find("opened") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_THAT(folder.read("opened.txt"), StartsWith("opened"));
}

} // namespace
} // namespace tavo::win32
