/*
 * Decodes one file into raw picture and sound files and prints a line for each item written.
 * decode() checks the arguments, opens the reader and then the writer, and hands both to copyAll()
 * or, after each seek, to copySome(). The reader yields pictures and chunks one at a time, and the
 * writer sends each to the output of its kind. The options that choose what is read also choose
 * which outputs exist, so an item finds its file open.
 */
#include "Arguments.h"
#include "Commands.h"
#include "Console.h"
#include "SourceReader.h"
#include "data/stream/IStreamManager.h"

namespace zel2::host {
namespace {

// An output file whose errors name it.
class CRawFile {
public:
    // Sharing it with nobody also refuses the file that is being decoded, and the other output.
    explicit CRawFile(const std::string& path) : path_(path) {
        const P<IURI> uri = uriFromArgument(path);
        attempt([&] { stream_ = openOutputStream(uri.get(), ShareMode::None, OpenMode::CreateAlways, false); });
    }

    void append(const IMemoryBlock& block) {
        attempt([&] { stream_->write(block.getConstData(), block.getSize()); });
    }

private:
    // Runs the action and rethrows a CException with the path in front, so that opening and
    // writing report alike.
    void attempt(auto action) const {
        try {
            action();
        } catch (const CException& error) {
            throw CError("cannot write " + String::fromUTF8(path_) + ": " + error.getDescription());
        }
    }

    const std::string path_;
    P<IOutStream> stream_;
};

// Writes each item to the file of its kind, and prints its line.
class CItemWriter {
public:
    // An option that was not given leaves its optional empty, and no file is created for it.
    CItemWriter(const CArguments& arguments, double duration)
        : video_(arguments.getText("--video")), audio_(arguments.getText("--audio")), progress_(duration) {}

    // The item must not be empty: without a picture, the chunk is dereferenced unchecked. Both
    // copy loops test this first.
    void write(const CSourceReader::Item& item) {
        if (item.picture)
            writePicture(*item.picture);
        else
            writeChunk(*item.chunk);
    }

private:
    void writePicture(IZELPicture& picture) {
        const int width = picture.getWidth();
        const int height = picture.getHeight();
        video_->append(*picture.getImagePlane(0, 0, 0, width, height));
        const char* layout = picture.getPictureType() == IZELPicture::kYV12 ? " yv12" : " bgra";
        report("picture", picture.getTimestamp(), formatSize(width, height) + layout);
    }

    void writeChunk(const audio::IAudioChunk& chunk) {
        audio_->append(*chunk.getMemoryBlock());
        report("audio", chunk.getTimestamp(), std::to_string(chunk.getSize()));
    }

    void report(const std::string& kind, double time, const std::string& details) {
        // The line goes first, because printing to a terminal wipes the progress that show() then
        // redraws.
        printLine(kind + " " + std::to_string(time) + " " + details);
        progress_.show(time);
    }

    std::optional<CRawFile> video_;
    std::optional<CRawFile> audio_;
    CProgress progress_;
};

void copyAll(CSourceReader& reader, CItemWriter& writer) {
    while (const CSourceReader::Item item = reader.read())
        writer.write(item);
}

// Counts the pictures when they are wanted. The sound that begins before the next picture then belongs to the last.
void copySome(CSourceReader& reader, CItemWriter& writer, unsigned wanted, int count) {
    // With both kinds wanted, only pictures count and the loop must read past the last one to
    // collect its sound. With one kind, each item counts and the loop stops without reading a
    // further one.
    const bool soundFollows = wanted == (kReadVideo | kReadAudio);
    while (count > 0 || soundFollows) {
        const CSourceReader::Item item = reader.read();
        const bool counts = item.picture || !soundFollows;
        // With both kinds and a count of 1, picture, sound, sound, picture writes the first three.
        // The first picture takes the count to 0, and the second finds it there and returns
        // unwritten. Sound before the first picture is written as well.
        if (!item || (counts && count-- == 0))
            return;
        writer.write(item);
    }
}

} // namespace

void decode(std::span<const std::string> words) {
    const CArguments arguments(
        words, {"--video", "--audio", "--rate", "--channels", "--bytes", "--max", "--seek", "--count"}, {"--threads"});
    const P<IURI> uri = uriFromArgument(arguments.getFiles(1, 1, "one FILE")[0]);
    const SourceOptions options = getSourceOptions(arguments);
    const std::vector<double> seeks = arguments.getTimes("--seek");
    const int count = arguments.getPositive("--count", 1);
    // Builds a bit mask. The unary plus makes each constant a plain integer, so that both branches
    // of the conditional have one type.
    const unsigned wanted = (arguments.has("--video") ? +kReadVideo : 0) | (arguments.has("--audio") ? +kReadAudio : 0);
    if (!wanted)
        throw CUsageError("decode needs --video RAW, --audio PCM or both");
    // Without a seek everything is copied, and a count would be ignored silently.
    if (arguments.has("--count") && seeks.empty())
        throw CUsageError("--count needs --seek");

    // The options are parsed before this, so a usage error shows without loading the plug-in.
    const P<IZELPlugin> plugin = loadPlugin(arguments.has("--threads") ? Threading::On : Threading::Off);
    // The input comes first, so that no file is replaced for one that cannot be read.
    CSourceReader reader(*plugin, uri.get(), wanted, options);
    CItemWriter writer(arguments, reader.getVideo().getDuration());

    if (seeks.empty())
        copyAll(reader, writer);
    // Seeks run in the order given, which need not ascend, and all append to the same outputs.
    // Without seeks the loop does nothing.
    for (const double seconds : seeks) {
        reader.seek(seconds);
        copySome(reader, writer, wanted, count);
    }
}

} // namespace zel2::host
