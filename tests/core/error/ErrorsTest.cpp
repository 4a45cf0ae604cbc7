/*
 * Pins the names and descriptions that errors build from a message, an object, a URI or a Windows
 * error code. Most of those tests go through expectTexts, which sees an error only as its base
 * class. The tests of what() deal with how long the returned pointer stays valid and with threads
 * that ask at once. The localizer tests cover the order of lookup and the replacing of a fallback
 * in use. The localizer of the process and the storage of the thread are shared state, so a test
 * that fills one empties it again.
 */
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "core/error/IStringLocalizer.h"
#include "core/error/Win32Error.h"
#include "core/thread/ThreadLocalStorage.h"
#include "data/uri/CURI.h"
#include "data/uri/URIErrors.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

// Prints as "it", which the expected texts show as "object: it". The flag is optional, belongs to
// the caller and must outlive the object.
class CNamed : public CObject {
public:
    explicit CNamed(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~CNamed() override {
        if (destroyed_)
            *destroyed_ = true;
    }
    String toString() const override { return "it"; }

private:
    bool* destroyed_;
};

// Holding the error by value cuts a derived error down to its CException part, so the name and
// description must already be complete there.
struct Texts {
    CException error;
    String name;
    String description;
};

void expectTexts(std::initializer_list<Texts> cases) {
    for (const auto& [error, name, description] : cases) {
        EXPECT_EQ(error.getDescription(), description);
        EXPECT_EQ(error.getName(), name) << description.toStdString();
    }
}

TEST(Errors, OnlyNullTextsSelectTheDefaults) {
    // An empty text is kept as it is, so CError("", "") has neither name nor description. Only
    // nullString brings in the default, such as "Unspecified error".
    expectTexts({
        {CError(), "Error", "Unspecified error"},
        {CError("", ""), "", ""},
        {COutOfmemoryException(nullString, 5), "OutOfMemory", "Unspecified error"},
        {CParseError("bad"), "Parse error", "bad"},
        {CNoSuchObjectError(), "Error", "No such object."},
        {CNoSuchObjectError(""), "Error", ""},
        {CReadOnlyError(L"\u0416"), "Error", L"The object (\u0416) is read-only and cannot be changed."},
        {CInvalidVolumeIDError("x"), "Invalid Volume ID Error", "Invalid volume id: x"},
    });
}

TEST(Errors, NameTheObjectOrElseItsType) {
    const auto object = createObject<CNamed>();
    const std::type_info* type = &typeid(CObject);
    // An object is described by its text, and a type only where there is no object. Every
    // %OBJECTDESC% in a message is filled, but one that arrives as an argument stays as it is:
    // filled text is not searched again.
    expectTexts({
        {CObjectError(nullptr), "Object error", "unknown object"},
        {CObjectError(object.get(), type, "%OBJECTDESC%, %OBJECTDESC%"), "Object error", "object: it, object: it"},
        {CCastError(createObject<CObject>().get(), &typeid(IURI)), "Cast error",
         "Error casting a 'class tavo::CObject' object to 'class tavo::IURI'."},
        {CInvalidArgError(), "Object error",
         "An invalid argument was passed to method 'unspecified method' of '': unspecified argument"},
        {CInvalidArgError("%OBJECTDESC%", "m", nullptr, type), "Object error",
         "An invalid argument was passed to method 'm' of 'object class: class tavo::CObject': %OBJECTDESC%"},
        {CMethodNotImplementedError(), "Object error", "Method not implemented (): unspecified method."},
        {CMethodNotImplementedError("m", object.get()), "Object error", "Method not implemented (object: it): m."},
        {CEndOfEnumError(object.get()), "Object error",
         "The object is in an invalid state (object: it): end of enumeration already reached."},
    });
}

TEST(Errors, ACopyKeepsTheObjectAndACloneOnlyTheTexts) {
    bool destroyed = false;
    // The temporaries are gone after this statement, so the copy on the heap is the only holder of
    // the named object.
    auto copy = std::make_unique<CObjectError>(CObjectError(createObject<CNamed>(&destroyed).get()));
    const P<CException> clone = copy->clone();
    EXPECT_FALSE(destroyed);
    // The clone is still alive here, so the object's end proves that the clone does not hold it.
    copy.reset();
    EXPECT_TRUE(destroyed);
    const CException& cloned = *clone;
    EXPECT_EQ(typeid(cloned), typeid(CException));
    expectTexts({{*clone, "Object error", "object: it"}});
}

TEST(URIErrors, ShowThePath) {
    const CURI uri("file:///C:/a%20b");
    // Decodes to a path that itself contains %URI% and %FILE%. They must appear in the description
    // as they are and not be filled in turn.
    const CURI placeholders("file:///C:/%25URI%25%25FILE%25");
    expectTexts({
        {CURIError(nullString, &uri), "Error", "Unspecified error"},
        {CURIError("%URI%!", &uri), "Error", "C:\\a b!"},
        {CFileError("%URI%!"), "FileError", "<uri unknown>!"},
        {CFileNotFoundError(), "FileNotFoundError", "The file was not found."},
        {CFileNotFoundError("No %URI%"), "FileNotFoundError", "No <uri unknown>"},
        {CFileNotFoundError("Why.", &uri), "FileNotFoundError", "The file 'C:\\a b' was not found. Why."},
        {CFileNotFoundError(&placeholders), "FileNotFoundError", "The file 'C:\\%URI%%FILE%' was not found."},
        {CFileAccessDeniedError(&uri), "FileAccessDeniedError", "The access of the file 'C:\\a b' was denied."},
        {CURITypeNotSupportedError(&uri), "Error", "This type of URI ('file:///C:/a%20b') is not supported."},
        {CURITypeNotSupportedError(), "Error", "This type URI is not supported."},
    });
}

TEST(URIErrors, ShowTheTextOfAURIThatHasNoPathForm) {
    // None of these has a path: one has another scheme, one an encoded null character, and one is
    // just 300 letters. The description then shows the URI's own text.
    for (const String& text :
         {String("http://h/a"), String("file:///C:/a%00"), String::fromUTF8(std::string(300, 'a'))}) {
        const CURI uri(text);
        EXPECT_EQ(CFileNotFoundError(&uri).getDescription(), "The file '" + text + "' was not found.");
    }
}

TEST(URIErrors, KeepTheURIAsItWas) {
    CURI uri("file:///C:/a");
    const CFileNotFoundError error(&uri);
    // The error must hold a copy, or this change would show in it.
    uri.setQuery("changed");
    EXPECT_EQ(error.getURI()->toString(), "file:///C:/a");
    EXPECT_FALSE(CFileNotFoundError().getURI());
}

TEST(What, GivesTerminatedCodePageText) {
    EXPECT_STREQ(CError(L"caf\u00e9").what(), "caf\xe9");
    // The result must end after the two characters of the substring and not run on into "cd".
    EXPECT_STREQ(CError(String("abcd").substring(0, 2)).what(), "ab");
    // A null text gives an empty string and not a null pointer, which EXPECT_STREQ would tell
    // apart.
    EXPECT_STREQ(CException(nullString).what(), "");
}

TEST(What, LastsAsLongAsTheExceptionOrUntilTheNextConversion) {
    CError first(L"first");
    const char* ofLiving = first.what();
    // The exception dies at the end of this statement, but its converted text must last until the
    // thread converts another. The next call needs no conversion and so must not displace it.
    const char* ofDead = CError(L"second").what();
    EXPECT_STREQ(CError("needs no conversion").what(), "needs no conversion");
    // Has the length of "second", so that it is likely to land in that text's memory if it was
    // freed too early.
    const String reusesFreedMemory = String::toCP(L"XXXXXX");
    EXPECT_STREQ(ofLiving, "first");
    EXPECT_STREQ(ofDead, "second");

    // Assigning must also discard the text converted earlier, or what() would still give "first".
    first = CError(L"assigned");
    EXPECT_STREQ(first.what(), "assigned");
}

TEST(What, LeavesAForeignObjectInTheThreadsStorage) {
    const auto foreign = createObject<CObject>();
    // The slot is already taken by an object of another kind. what() has to do without it and
    // leave that object in place.
    getThreadLocalStorage()->setObject(foreign.get());
    EXPECT_STREQ(CError(L"text").what(), "text");
    EXPECT_EQ(getThreadLocalStorage()->getObject(), foreign.get());
    // Later tests on this thread should find the slot empty.
    getThreadLocalStorage()->setObject(nullptr);
}

TEST(What, GivesRacingThreadsOneText) {
    const CError error(L"shared");
    std::array<const char*, 4> texts{};
    // Not std::latch: this compiler's runtime can lose its wake-up under Wine, and the test then hangs.
    std::atomic<size_t> waiting = texts.size();
    {
        std::vector<std::jthread> threads;
        threads.reserve(texts.size());
        for (const char*& text : texts) {
            threads.emplace_back([&] {
                // Each thread counts itself down once and then spins until all have arrived, so
                // that the calls of what() start as close together as possible.
                for (--waiting; waiting > 0;)
                    std::this_thread::yield();
                text = error.what();
            });
        }
    }
    // The threads were joined at the end of the block above, so all pointers are set. They are
    // compared as addresses: equal text in separate buffers would fail.
    EXPECT_THAT(texts, testing::Each(static_cast<const void*>(error.what())));
    EXPECT_STREQ(texts[0], "shared");
}

TEST(Localizer, AsksItsTableThenTheFallbackThenGivesTheDefault) {
    const auto localizer = createStringLocalizer();
    const auto fallback = createStringLocalizer();
    localizer->setFallbackLocalizer(fallback.get());
    // The fallback knows all four keys, so the answers below show which keys the localizer leaves
    // to it.
    for (const char* key : {"own", "empty", "null", "absent"})
        fallback->setLocalizedString(key, "fallback");
    localizer->setLocalizedString("own", "old");
    localizer->setLocalizedString("own", "new");
    localizer->setLocalizedString("empty", "");
    localizer->setLocalizedString("null", nullString);

    const auto lookUp = [&](const char* key) { return localizer->getLocalizedString(key, "default"); };
    // The later value of a key wins, and keys are case-sensitive: "Own" is found in neither table.
    // An empty string counts as an answer, but a null one passes the question on to the fallback.
    EXPECT_EQ(lookUp("own"), "new");
    EXPECT_EQ(lookUp("Own"), "default");
    EXPECT_EQ(lookUp("empty"), "");
    EXPECT_EQ(lookUp("null"), "fallback");
    EXPECT_EQ(lookUp("absent"), "fallback");
    localizer->clear();
    // clear() empties only the localizer's own table; the fallback stays set.
    EXPECT_EQ(lookUp("own"), "fallback");
    localizer->setFallbackLocalizer(nullptr);
    EXPECT_EQ(lookUp("own"), "default");
}

// Answers, and replaces itself while it does.
class CLeavingLocalizer : public CObject, public virtual IStringLocalizer {
public:
    CLeavingLocalizer(IStringLocalizer& asker, bool& destroyed) : asker_(asker), destroyed_(destroyed) {}
    ~CLeavingLocalizer() override { destroyed_ = true; }

    void clear() override {}
    void setFallbackLocalizer(IStringLocalizer*) override {}
    void setLocalizedString(const String&, const String&) override {}
    String getLocalizedString(const String&, const String&) const override {
        // This drops the asker's hold on the object that is answering. It gets to say "alive" only
        // if the asker keeps another reference for the length of the call.
        asker_.setFallbackLocalizer(nullptr);
        return destroyed_ ? "destroyed" : "alive";
    }

private:
    IStringLocalizer& asker_;
    bool& destroyed_;
};

TEST(Localizer, AFallbackMayBeReplacedWhileItOrAnotherThreadAsks) {
    const auto localizer = createStringLocalizer();
    bool destroyed = false;
    // The temporary pointer is gone after this line, which leaves the localizer as the only owner.
    localizer->setFallbackLocalizer(createObject<CLeavingLocalizer>(*localizer, destroyed).get());
    EXPECT_EQ(localizer->getLocalizedString("key", "default"), "alive");
    EXPECT_TRUE(destroyed);

    std::atomic<bool> replacing = true;
    std::jthread asker([&] {
        while (replacing) {
            const String text = localizer->getLocalizedString("key", "default");
            // No fallback is set at first, so the default is a valid answer until the first
            // replacement.
            EXPECT_TRUE(text == "fallback" || text == "default");
        }
    });
    for (int i = 0; i < 20'000; ++i) {
        const auto fallback = createStringLocalizer();
        fallback->setLocalizedString("key", "fallback");
        localizer->setFallbackLocalizer(fallback.get());
    }
    // The thread is joined when the test ends, and that would wait forever if the loop were not
    // told to stop.
    replacing = false;
}

TEST(Localizer, TranslatesAnErrorBeforeItsPlaceholdersAreFilled) {
    const CURI uri("file:///C:/a");
    // Stands for the whole description. Both placeholders are filled after the translation, and
    // the error's own message is added behind it.
    getStringLocalizer()->setLocalizedString("tavo.CFileNotFoundError.Desc", "%FILE% fehlt (%FILE%).");
    expectTexts({{CFileNotFoundError("Why.", &uri), "FileNotFoundError", "C:\\a fehlt (C:\\a). Why."}});
    getStringLocalizer()->clear();
}

constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kBadExeFormat = 193; // Its text holds "%1".
constexpr uint32_t kUnknownCode = 0x2000ABCD;

// Returns the error as a plain CException, so only its texts can be checked this way and not its
// type or URI.
CException raised(uint32_t code, const String& message, const IBase* object = nullptr) {
    try {
        win32::raiseWin32Error(code, message, object);
    } catch (const CError& error) {
        return error;
    }
}

TEST(Win32Error, SystemTextsHaveNoLineBreak) {
    for (const uint32_t code : {kAccessDenied, kBadExeFormat})
        EXPECT_THAT(win32::getSystemErrorText(code).toStdString(), testing::EndsWith("."));
    // The text is returned with its insert mark unfilled, since there is no argument to put in its
    // place.
    EXPECT_THAT(win32::getSystemErrorText(kBadExeFormat).toStdString(), testing::HasSubstr("%1"));
    EXPECT_EQ(win32::getSystemErrorText(kUnknownCode), "");
}

TEST(Win32Error, TheCodeMessageAndObjectChooseTheError) {
    const CURI uri("file:///C:/a");
    const CObject noURI;
    const String denied = win32::getSystemErrorText(kAccessDenied);
    const String missing = win32::getSystemErrorText(kFileNotFound);
    // A null message selects the system's text, and an empty one stays empty. Codes 2 and 3
    // instead raise a CFileNotFoundError, which has its own sentence even for an empty message. An
    // object that is not a URI adds nothing to that sentence.
    expectTexts({
        {raised(kAccessDenied, nullString), "Error", denied},
        {raised(kAccessDenied, ""), "Error", ""},
        {raised(kAccessDenied, "No. %ERRORDESC%", &uri), "Error", "No. " + denied},
        {raised(kUnknownCode, "No. %ERRORDESC%"), "Error", "No. "},
        {raised(kPathNotFound, nullString, &uri), "FileNotFoundError", "The file 'C:\\a' was not found."},
        {raised(kPathNotFound, "", &noURI), "FileNotFoundError", "The file was not found."},
        {raised(kFileNotFound, "%ERRORDESC%", &uri), "FileNotFoundError", "The file 'C:\\a' was not found. " + missing},
        {raised(kFileNotFound, "No. %ERRORDESC%"), "FileNotFoundError", "No. " + missing},
    });
    const auto uriOf = [](const CFileNotFoundError& error) { return error.getURI()->toString(); };
    // Catches the error by its real type, because raised() would cut off the URI.
    EXPECT_THAT([&] { win32::raiseWin32Error(kFileNotFound, nullString, &uri); },
                testing::Throws<CFileNotFoundError>(testing::ResultOf(uriOf, uri.toString())));
}

} // namespace
} // namespace tavo
