/*
 * Tests a reader that decodes a stream or file into text and hands it out line by line. readLine
 * and readAll share one place in the lines, which reset takes back to the start, while getText
 * gives the full text regardless of it. Most tests read from byte vectors; those about sharing and
 * missing files use a scratch folder.
 */
#include "data/stream/CTextFileReader.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/URIErrors.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/Matchers.h"
#include "tests/support/ScratchFolder.h"

namespace tavo {
namespace {

P<CByteVectorStream> streamOf(std::string_view bytes) {
    return createObject<CByteVectorStream>(bytes);
}

P<ITextFileReader> readerOf(IInStream* in) {
    return createObject<CTextFileReader>(in, TextEncoding::UTF8);
}

TEST(CTextFileReader, ServesLinesWithoutTheBlankOnes) {
    const auto reader = readerOf(streamOf("one\r\n\r\ntwo\rthree").get());
    EXPECT_EQ(reader->readLine(), "one");
    EXPECT_EQ(reader->getLineCount(), 3);
    // Goes on after the line already read, and joins the rest with line feeds whatever the input
    // used.
    EXPECT_EQ(reader->readAll(), "two\nthree");
    EXPECT_FALSE(reader->hasMoreLines());
    EXPECT_THAT([&] { reader->readLine(); }, throwsError<CException>("Error readline. No more lines to read"));
    EXPECT_EQ(reader->getText(), "one\r\n\r\ntwo\rthree");

    reader->reset();
    EXPECT_EQ(reader->readAll(), "one\ntwo\nthree");
}

TEST(CTextFileReader, CountsALeadingBlankLineButDoesNotJoinIt) {
    const auto reader = readerOf(streamOf("\none\n").get());
    // The blank line before "one" counts, but the closing line feed starts no further line.
    EXPECT_EQ(reader->getLineCount(), 2);
    EXPECT_EQ(reader->readAll(), "one");
}

TEST(CTextFileReader, AnEmptyInputHasNoLines) {
    const auto reader = readerOf(streamOf("").get());
    EXPECT_FALSE(reader->hasMoreLines());
    EXPECT_EQ(reader->getLineCount(), 0);
    EXPECT_FALSE(reader->readAll().isNull());
}

TEST(CTextFileReader, ReadsALongStreamFromItsPosition) {
    std::string text;
    // These are 15000 bytes in characters of 3 bytes, so a block of, say, 4096 bytes would end
    // within one.
    for (int i = 0; i < 5000; ++i)
        text += "\xE2\x82\xAC";
    const auto in = streamOf("head\xEF\xBB\xBF" + text);
    in->skipFully(4);
    // The mark follows "head" but stands first where the reader begins, so it is dropped.
    EXPECT_EQ(readerOf(in.get())->getText().toStdString(), text);
    EXPECT_FALSE(in->isClosed());
}

TEST(CTextFileReader, SharesItsFileWithAWriterAndHoldsItOpen) {
    const ScratchFolder folder;
    const auto uri = folder.write("a.txt", "caf\xE9");
    const auto openWriter = [&](ShareMode mode) {
        // The writer is let go at once, so only the reader can stand in the way of the next one.
        return openOutputStream(uri.get(), mode, OpenMode::OpenExisting, false);
    };
    {
        const auto reader = createObject<CTextFileReader>(uri.get(), TextEncoding::Latin1);
        EXPECT_EQ(reader->getText(), L"caf\u00E9");
        EXPECT_NO_THROW(openWriter(ShareMode::ReadWrite));
        EXPECT_THROW(openWriter(ShareMode::None), CException);
    }
    EXPECT_NO_THROW(openWriter(ShareMode::None));
}

TEST(CTextFileReader, ThrowsForAnInputThatCannotBeRead) {
    const ScratchFolder folder;
    EXPECT_THROW(createObject<CTextFileReader>(folder.uri("none.txt").get(), TextEncoding::UTF8), CFileNotFoundError);
    EXPECT_THROW(readerOf(nullptr), CInvalidArgError);
}

} // namespace
} // namespace tavo
