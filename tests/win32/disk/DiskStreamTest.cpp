/*
 * Tests disk streams against real files in a scratch folder, opening them through the stream
 * manager, through the factory or directly. Each test starts with a fresh file of the ten bytes
 * 0123456789, so positions and digits can be read off against each other. What a stream wrote is
 * checked through a second stream or through the folder. Many helpers open with ShareMode::None,
 * so the order in which streams are released matters: one that is still held makes the next open
 * fail.
 */
#include <windows.h>

#include <winioctl.h>

#include "core/object/Cast.h"
#include "data/stream/StreamErrors.h"
#include "data/uri/CURI.h"
#include "tests/support/AsIfOnWindows.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ThreadWindows.h"
#include "win32/system/CDiskIOStream.h"
#include "win32/system/CDiskStreamFactory.h"

namespace tavo::win32 {
namespace {

using enum OpenMode;

// `count` is an upper limit: the text shrinks to what one read delivered, so asking for more than
// is left also shows where the file ends.
std::string readText(IInStream& stream, int count) {
    std::string text(static_cast<size_t>(count), '\0');
    text.resize(static_cast<size_t>(stream.read(text.data(), count)));
    return text;
}

// Takes the expected text from the system itself, so the tests do not depend on the language of
// its messages.
auto throwsSystemError(DWORD code) {
    return throwsError<CError>(getSystemErrorText(code).toStdString());
}

P<ISeekableInStream> openIn(const P<IURI>& uri, ShareMode share = ShareMode::Read) {
    return getStreamManager()->openSeekableInStream(uri.get(), share);
}

P<ISeekableOutStream> openOut(const P<IURI>& uri, OpenMode mode, ShareMode share = ShareMode::None) {
    return getStreamManager()->openSeekableOutStream(uri.get(), share, mode, false);
}

P<ISeekableIOStream> openIO(const P<IURI>& uri, bool deleteOnClose = false) {
    return getStreamManager()->openSeekableIOStream(uri.get(), ShareMode::None, OpenExisting, deleteOnClose);
}

class DiskStreamTest : public testing::Test {
protected:
    // `folder` must stay declared before `digits`, whose initializer already writes into it.
    ScratchFolder folder;
    P<IURI> digits = folder.write("digits", "0123456789");
    char buffer[16] = {};
};

TEST_F(DiskStreamTest, WorksAtAndBeyondFourGiB) {
    {
        // Only to spare the disk; some file systems make every file sparse, and others none.
        const KernelHandle file(
            CreateFileW(folder.path("digits").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        DWORD ignored = 0;
        DeviceIoControl(file.get(), FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    }
    // openIO shares with nobody, so the handle above has to be closed first, which its block sees
    // to.
    const auto stream = openIO(digits);
    // The first write ends at 0xFFFFFFFF, still below 4 GiB; the second begins there and crosses
    // the limit; the third lies wholly beyond. Each position is at or after the previous end, so
    // the size is always the position plus 2.
    for (const int64_t position : {0xFFFFFFFDLL, 0xFFFFFFFFLL, 0x100000010LL}) {
        // SetFilePointer returns 0xFFFFFFFF when it fails, which is also the low half of the
        // second position, and only the last error tells the two apart. An old error left standing
        // must not turn that valid position into a failure.
        SetLastError(ERROR_INVALID_DATA);
        stream->setPosition(position);
        EXPECT_EQ(stream->getPosition(), position);
        stream->write("ab", 2);
        EXPECT_EQ(stream->getSize(), position + 2);
        stream->seekFromEnd(-2);
        EXPECT_FALSE(stream->isEOF());
        EXPECT_EQ(readText(*stream, 9), "ab");
    }
    stream->setPosition(0);
    // The file is now over 4 GiB long, so even the largest int32 skip stays inside it and is
    // returned whole.
    EXPECT_EQ(stream->skip(INT32_MAX), INT32_MAX);
    stream->setPosition(0);
    EXPECT_EQ(readText(*stream, 10), "0123456789");
}

TEST_F(DiskStreamTest, ShareModesRefuseWhatTheyShould) {
    // Both lambdas share everything and drop their stream at once, so a refusal can come only from
    // the holder's share mode.
    const auto read = [&] { openIn(digits, ShareMode::ReadWrite); };
    const auto truncate = [&] { openOut(digits, CreateAlways, ShareMode::ReadWrite); };
    const auto refused = throwsSystemError(ERROR_SHARING_VIOLATION);

    auto holder = openIn(digits, ShareMode::None);
    EXPECT_THAT(read, refused);
    EXPECT_THAT(truncate, refused);
    holder->close();

    holder = openIn(digits, ShareMode::Read);
    EXPECT_NO_THROW(read());
    EXPECT_THAT(truncate, refused);
    // Holding the file with Read sharing also bars deletion, and the refused truncation before
    // this has left all 10 bytes in place.
    EXPECT_FALSE(DeleteFileW(folder.path("digits").c_str()));
    EXPECT_EQ(holder->getSize(), 10);

    // The new stream opens while the old one is still held; the assignment then releases the old
    // one, whose Read sharing would otherwise go on refusing the truncation.
    holder = openIn(digits, ShareMode::ReadWrite);
    EXPECT_NO_THROW(truncate());
    EXPECT_EQ(holder->getSize(), 0);
    // Windows deletes an open file only if its holder shares deletion, so this shows that
    // ReadWrite sharing includes that too.
    EXPECT_TRUE(DeleteFileW(folder.path("digits").c_str()));
}

TEST_F(DiskStreamTest, BeforeWindows2000SharingLetsNoOneDeleteTheFile) {
    const AsIfOnWindows nt4(L"test_win32_disk.exe", kWindowsNT4);
    const auto holder = openIn(digits, ShareMode::ReadWrite);
    EXPECT_NO_THROW(openOut(digits, OpenExisting, ShareMode::ReadWrite));
    // The same share mode permits the deletion in the test above; as if on NT 4 it must cover
    // reading and writing alone.
    EXPECT_FALSE(DeleteFileW(folder.path("digits").c_str()));
}

TEST_F(DiskStreamTest, TakesUnusualNamesAndEveryFormOfFileURI) {
    // Each file holds its own name, so a mix-up shows in the content: if %20 were decoded once too
    // often, "a%20b.mp4" would land on "a b.mp4".
    for (const std::string name : {"a b.mp4", "#1.mp4", "100%.mp4", "a%20b.mp4", "映画.mp4"}) {
        openOutputStream(folder.uri(name).get(), ShareMode::None, CreateAlways, false)
            ->write(name.data(), static_cast<int>(name.size()));
        EXPECT_EQ(folder.read(name), name);
        EXPECT_EQ(readText(*openIn(folder.uri(name)), 99), name);
    }
    for (const char* scheme : {"FILE://", ""})
        EXPECT_EQ(openIn(createObject<CURI>(scheme + digits->getRawPath()))->getSize(), 10) << scheme;
}

TEST_F(DiskStreamTest, AMissingFileIsNamedByItsPathAndMakesNoWindow) {
    const P<IURI> missing = createObject<CURI>("file:///C:/no%20such.mp4");
    EXPECT_THAT([&] { openInputStream(missing.get(), ShareMode::Read); },
                throwsError<CFileNotFoundError>(R"(The file 'C:\no such.mp4' was not found.)"));
    // Message-only windows count too, so nothing else on this thread may have left a window open.
    EXPECT_THAT(listThreadWindows(), testing::IsEmpty());
}

TEST_F(DiskStreamTest, OpenModesKeepTruncateOrCreate) {
    // Each stream is a temporary that closes at the end of its statement, which lets the next one
    // open without sharing. Neither mode truncates: "ab" makes ab23456789, then "c" makes
    // cb23456789.
    openOut(digits, OpenExisting)->write("ab", 2);
    openOut(digits, OpenAlways)->write("c", 1);
    EXPECT_EQ(folder.read("digits"), "cb23456789");
    openOut(digits, CreateAlways)->flush();
    EXPECT_EQ(folder.read("digits"), "");
    openOut(folder.uri("new"), OpenAlways);
    EXPECT_TRUE(folder.exists("new"));
    // The temporary stream closes at the semicolon, and the file goes with it.
    openIO(digits, true);
    EXPECT_FALSE(folder.exists("digits"));
}

TEST_F(DiskStreamTest, RefusesWhatItCannotOpen) {
    EXPECT_THROW(openOut(folder.uri("missing/file"), CreateAlways), CFileNotFoundError);
    EXPECT_THROW(openIO(folder.uri()), CFileAccessDeniedError);
    EXPECT_THROW(openIn(digits, ShareMode{3}), CInvalidArgError);
    EXPECT_THROW(openOut(digits, OpenMode{0}), CInvalidArgError);
    // Here the share mode is as bad as two lines above, yet the error is about the file: the URI
    // is judged before the modes. The next check shows the same for the stream's own constructor.
    EXPECT_THROW(openIn(createObject<CURI>("file://server"), ShareMode{3}), CFileNotFoundError);
    EXPECT_THROW(CDiskIOStream(createObject<CURI>("ftp://server" + digits->getRawPath()).get(), ShareMode{3},
                               OpenExisting, DiskAccess::Read, false),
                 CFileNotFoundError);
    // A stream must not offer the interface of a direction it was not opened for, so the cast
    // gives null.
    EXPECT_FALSE(cast<IOutStream>(openIn(digits).get()));
    EXPECT_FALSE(cast<IInStream>(openOut(digits, OpenExisting).get()));
}

TEST_F(DiskStreamTest, TheFactoryOpensEachKindWithItsAccessAndLeavesOtherSchemes) {
    const P<IURI> foreign = createObject<CURI>("registry:HKEY_CURRENT_USER");
    const auto namedURI = [](const CFileNotFoundError& error) { return error.getURI()->toString().toStdString(); };
    const P<IStreamFactory> disks = createObject<CDiskStreamFactory>();
    // Takes the two forms of one factory method. For a foreign scheme the try form gives null, so
    // that another factory may be asked, while the other form throws an error that carries the
    // URI. `modes` holds the open mode and the flag after it, which the methods that only read do
    // not take.
    const auto check = [&](auto tryOpen, auto open, bool reads, bool writes, auto... modes) {
        IStreamFactory& factory = *disks;
        EXPECT_FALSE((factory.*tryOpen)(foreign.get(), ShareMode::ReadWrite, modes...));
        EXPECT_THAT([&] { (factory.*open)(foreign.get(), ShareMode::ReadWrite, modes...); },
                    testing::Throws<CFileNotFoundError>(testing::ResultOf(namedURI, "registry:HKEY_CURRENT_USER")));
        const auto stream = (factory.*open)(digits.get(), ShareMode::ReadWrite, modes...);
        EXPECT_EQ(cast<IInStream>(stream.get()) != nullptr, reads);
        EXPECT_EQ(cast<IOutStream>(stream.get()) != nullptr, writes);
    };
    using F = IStreamFactory;
    check(&F::tryOpenInStream, &F::openInStream, true, false);
    check(&F::tryOpenResetableInStream, &F::openResetableInStream, true, false);
    check(&F::tryOpenSeekableInStream, &F::openSeekableInStream, true, false);
    check(&F::tryOpenOutStream, &F::openOutStream, false, true, OpenExisting, false);
    check(&F::tryOpenResetableOutStream, &F::openResetableOutStream, false, true, OpenExisting, false);
    check(&F::tryOpenSeekableOutStream, &F::openSeekableOutStream, false, true, OpenExisting, false);
    check(&F::tryOpenIOStream, &F::openIOStream, true, true, OpenExisting, false);
    check(&F::tryOpenResetableIOStream, &F::openResetableIOStream, true, true, OpenExisting, false);
    check(&F::tryOpenSeekableIOStream, &F::openSeekableIOStream, true, true, OpenExisting, false);
    // Nine streams were opened, six of them for writing, and OpenExisting has kept the content
    // through all of them.
    EXPECT_EQ(folder.read("digits"), "0123456789");
}

TEST_F(DiskStreamTest, OnlySkipStopsAtTheEnd) {
    const auto stream = openIn(digits);
    EXPECT_EQ(stream->skip(100), 10);
    EXPECT_EQ(stream->skip(-4), -4);
    // The position is 6 here, so four bytes arrive before the end is met. They stay in the buffer,
    // whose zero fill ends the string for the next check.
    EXPECT_THROW(stream->readFully(buffer, 10), CEndOfStreamError);
    EXPECT_STREQ(buffer, "6789");
    // skipFully may pass the end: 10 plus 70 is position 80, where a read gives 0 bytes rather
    // than an error.
    EXPECT_EQ(stream->skipFully(70), 70);
    EXPECT_TRUE(stream->isEOF());
    EXPECT_EQ(stream->read(buffer, 1), 0);
    // From beyond the end, skip goes back to the end whatever the count: from 80 to 10 is -70.
    EXPECT_EQ(stream->skip(1), -70);
    stream->setPosition(0x100000005);
    // The way back to 10 is 4294967291 bytes, too many for an int32, so the result is held at
    // INT32_MIN. The move itself is made in full, as the position of 10 below confirms, and the
    // refused seek to -1 does not disturb it.
    EXPECT_EQ(stream->skip(1), INT32_MIN);
    EXPECT_THAT([&] { stream->setPosition(-1); }, throwsSystemError(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(stream->getPosition(), 10);
}

TEST_F(DiskStreamTest, AMarkerServesAnyDiskStream) {
    struct CForeignMarker : CObject, virtual IStreamMarker {
        void reservedSlot0() override {}
    };
    const auto out = openOut(digits, OpenExisting);
    out->seekRelative(7);
    const auto marker = out->createMarker();
    // The marker must outlive its stream's closing, and the file has to be released before openIn
    // can have it.
    out->close();
    const auto in = openIn(digits);
    in->resetToMarker(marker.get());
    // A marker of another kind and a null one are refused without moving the stream, which still
    // reads from position 7 afterwards.
    EXPECT_THROW(in->resetToMarker(createObject<CForeignMarker>().get()), CCastError);
    EXPECT_THROW(in->resetToMarker(nullptr), CInvalidArgError);
    EXPECT_EQ(readText(*in, 9), "789");
}

TEST_F(DiskStreamTest, RefusesNegativeCountsAndUseAfterClose) {
    const auto stream = openIO(digits);
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->write(buffer, -1), CInvalidArgError);
    EXPECT_FALSE(stream->isClosed());
    stream->close();
    // A second close does nothing.
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(stream->getURI()->toString(), digits->toString());
    EXPECT_THROW(stream->read(buffer, 1), CStreamClosedError);
    // Even a write of no bytes has to notice that the stream is closed.
    EXPECT_THROW(stream->write(buffer, 0), CStreamClosedError);
    EXPECT_THROW(stream->flush(), CStreamClosedError);
    EXPECT_THROW(stream->getSize(), CStreamClosedError);
    EXPECT_THROW(stream->getPosition(), CStreamClosedError);
}

TEST_F(DiskStreamTest, AWriteIsCompletedOrThrows) {
    const std::string text = "01234";
    const auto bytes = std::as_bytes(std::span(text));
    std::string taken;
    // writeAll offers the rest again until all is taken. This sink accepts one byte a time, so it
    // is called five times, each time with a span that starts one byte later.
    writeAll(bytes, [&](std::span<const std::byte> rest) {
        taken += static_cast<char>(rest.front());
        return 1U;
    });
    EXPECT_EQ(taken, text);
    // A sink that takes nothing must end in an error, or the loop would never finish.
    EXPECT_THAT([&] { writeAll(bytes, [](auto) { return 0U; }); }, throwsSystemError(ERROR_WRITE_FAULT));

    CDiskIOStream readOnly(digits.get(), ShareMode::None, OpenExisting, DiskAccess::Read, false);
    EXPECT_THAT([&] { readOnly.write("a", 1); }, throwsSystemError(ERROR_ACCESS_DENIED));
}

} // namespace
} // namespace tavo::win32
