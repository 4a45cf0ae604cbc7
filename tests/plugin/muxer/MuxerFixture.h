/*
 * Makes media files with ffmpeg, runs the plugin's muxer over them and reads back what came out,
 * all within the test's own folder. A test calls make() for its inputs, then mux(), or muxing()
 * where the call itself is to be passed on. decode() must follow before getPictures() or
 * getSound(), since those two only parse the framecrc text that it leaves beside each file.
 */
#pragma once

#include <functional>
#include <sstream>

#include "plugin/api/CZELError.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {

using Names = std::vector<std::string>;

class CProgress : public CObject, public virtual IMuxProgress {
public:
    explicit CProgress(std::function<void(double)> report) : report_(std::move(report)) {}
    void reportTime(double seconds) override { report_(seconds); }

private:
    std::function<void(double)> report_;
};

// One stream as Debian's ffmpeg sees it.
struct Frames {
    std::vector<double> times;
    std::vector<std::string> checksums;
};

class MuxerTest : public PluginTest {
protected:
    P<IMuxer> createMuxer(const std::string& output, const Names& inputs) const {
        const MuxerOptions options;
        P<IMuxer> muxer = plugin->createMuxer(folder.uri(output).get(), &options);
        for (const std::string& input : inputs)
            muxer->addInput(folder.uri(input).get());
        return muxer;
    }

    void mux(const std::string& output, const Names& inputs) const { createMuxer(output, inputs)->mux(nullptr); }

    auto muxing(const std::string& output, const Names& inputs) const {
        // Copies the names, so the callable may outlive the arguments; the fixture itself must
        // still exist when it runs.
        return [=, this] { mux(output, inputs); };
    }

    // Each of `outputs` is ffmpeg's options and a name. They draw on pictures at 25 a second and a sound at 48 kHz.
    void make(const Names& outputs, const std::string& seconds = "2") const {
        std::string arguments =
            "-f lavfi -i testsrc2=s=176x144:r=25:d=" + seconds + " -f lavfi -i sine=r=48000:d=" + seconds;
        for (const std::string& output : outputs)
            arguments += " -threads 1 " + output;
        ffmpeg(folder, arguments);
    }

    // Decodes all the files in one run, for getPictures() and getSound(). `sounds` must hold audio, `videos` video.
    void decode(const Names& videos, const Names& sounds) const {
        std::string inputs, outputs;
        // Counts the inputs across both lists: after two videos, the first sound is input 2. A
        // name in both lists is opened twice.
        int index = 0;
        for (const auto& [names, kind] : {std::pair(videos, "v"), std::pair(sounds, "a")}) {
            for (const std::string& name : names) {
                inputs += " -threads 1 -i " + name;
                outputs += " -map " + std::to_string(index++) + ":" + kind +
                           " -fps_mode passthrough -enc_time_base 1/48000 -f framecrc " + name + "." + kind;
            }
        }
        ffmpeg(folder, "-copyts" + inputs + outputs);
    }

    Frames getPictures(const std::string& name) const { return readFrames(name + ".v"); }
    Frames getSound(const std::string& name) const { return readFrames(name + ".a"); }

private:
    Frames readFrames(const std::string& name) const {
        Frames frames;
        std::istringstream lines(folder.read(name));
        for (std::string line; std::getline(lines, line);) {
            int pts = 0;
            // Ten characters, as in 0x and eight hex digits, and the terminator.
            char checksum[11];
            // Takes the third and the last field: "0, 1920, 1920, 1920, 38016, 0x89abcdef" gives
            // the time 1920 / 48000 = 0.04. Header lines start with # and match nothing, so they
            // are skipped.
            if (std::sscanf(line.c_str(), "0, %*d, %d, %*d, %*d, %10s", &pts, checksum) == 2) {
                // The unit is the -enc_time_base set in decode(); the two must change together.
                frames.times.push_back(pts / 48000.0);
                frames.checksums.push_back(checksum);
            }
        }
        return frames;
    }
};

} // namespace zel2::common
