// A host built elsewhere knows the plug-in only by the documented slot order of its interfaces. This one declares them
// itself (ForeignDeclarations.h), and must get what the project's own host gets from the same calls.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "tests/plugin/abi/CallSequence.h"
#include "tests/plugin/abi/ForeignDeclarations.h"
#include "tests/plugin/abi/NativeSide.h"

namespace hostcheck {
namespace {

using foreign::P;
using foreign::String;

// IBase, as this host's own objects have it.
class CForeignObject : public virtual foreign::IBase {
public:
    virtual ~CForeignObject() = default;

    void destroyAndDelete(unsigned int flags) override {
        if (flags & 1U)
            delete this;
        else
            this->~CForeignObject();
    }
    void addRef() const override { count_.fetch_add(1); }
    void release() const override {
        if (count_.fetch_sub(1) == 1)
            const_cast<CForeignObject*>(this)->destroyAndDelete(1);
    }
    bool getAggregation(const std::type_info&, IBase*&, const tavo::AggregatePart*&) const override { return true; }
    String toString() const override { return "an object of the foreign host"; }

private:
    mutable std::atomic<int> count_ = 1;
};

template <class T, class... Arguments>
P<T> make(Arguments&&... arguments) {
    return P<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

class CForeignHost : public CForeignObject, public virtual foreign::IPluginHost, public virtual foreign::IHostLog {
public:
    explicit CForeignHost(NativeSide& native) : native_(native) {}

    P<foreign::IMemoryManager> getMemoryManager() override {
        return static_cast<foreign::IMemoryManager*>(native_.memoryManager());
    }
    bool isThreadingEnabled() override { return false; }
    P<foreign::IHostLog> getLog() override { return this; }
    String getExtension(const foreign::IURI* uri) override { return native_.extensionOf(uri); }
    uint64_t getCodecMask() override { return UINT64_MAX; }

    int getLevel() override { return 3; }
    void write(int, const String&) override {}
    void writeException(int, const foreign::CException&) override {}

private:
    NativeSide& native_;
};

class CForeignProgress : public CForeignObject, public virtual foreign::IMuxProgress {
public:
    explicit CForeignProgress(std::vector<double>& times) : times_(times) {}
    void reportTime(double seconds) override { times_.push_back(seconds); }

private:
    std::vector<double>& times_;
};

// What CallSequence.h needs, from this host's declarations. A host built elsewhere casts with its own declarations,
// which have the real names; these have not, so the casts are the real side's.
struct ForeignApi {
    using SourceOptions = foreign::SourceOptions;
    using FormatOptions = foreign::FormatOptions;
    using MuxerOptions = foreign::MuxerOptions;

    const foreign::IURI* uri(const std::string& name) const {
        return static_cast<const foreign::IURI*>(native.uri(name));
    }
    foreign::IVideoSource* videoOf(foreign::ISource* source) const {
        return static_cast<foreign::IVideoSource*>(native.videoSourceOf(source));
    }
    foreign::IAudioSource* audioOf(foreign::ISource* source) const {
        return static_cast<foreign::IAudioSource*>(native.audioSourceOf(source));
    }
    foreign::IVideoFormat* videoFormatOf(foreign::IFormat* format) const {
        return static_cast<foreign::IVideoFormat*>(native.videoFormatOf(format));
    }
    foreign::IAudioFormat* audioFormatOf(foreign::IFormat* format) const {
        return static_cast<foreign::IAudioFormat*>(native.audioFormatOf(format));
    }
    template <class T>
    std::string serialized(T* object) const {
        return native.serialized(
            [object](void* out) { object->serialize(static_cast<foreign::IDataOutStream*>(out)); });
    }
    foreign::IDataInStream* dataIn(const std::string& bytes) const {
        return static_cast<foreign::IDataInStream*>(native.dataIn(bytes));
    }
    P<foreign::IMuxProgress> progress(std::vector<double>& times) const { return make<CForeignProgress>(times); }
    std::string read(const std::string& name) const { return native.read(name); }

    NativeSide& native;
};

// Pictures at 25 a second, and two sounds with their languages.
const std::string kFilm =
    "-f lavfi -i testsrc=s=176x144:r=25:d=2 -f lavfi -i sine=r=48000:d=2 "
    "-f lavfi -i sine=f=660:r=48000:d=2 -map 0 -map 1 -map 2 -c:v mpeg4 -c:a mp2 "
    "-metadata:s:a:0 language=eng -metadata:s:a:1 language=deu film.mkv";

class ForeignHost : public testing::Test {
protected:
    // Never unloaded, as the project's own host leaves it.
    static P<foreign::IZELPlugin> load(foreign::IPluginHost* host) {
        const auto entry = reinterpret_cast<foreign::PluginEntryPoint>(
            reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"zel2_ffmpeg.dll"), "zel2_pluginCreate")));
        if (!entry)
            throw std::runtime_error("zel2_ffmpeg.dll has no entry point");
        return entry(host);
    }

    NativeSide native;
    ForeignApi api{native};
    P<CForeignHost> host = make<CForeignHost>(native);
    P<foreign::IZELPlugin> plugin = load(host.get());
};

TEST_F(ForeignHost, AsksThePluginObjectAndItsExtensionLists) {
    expectSame(recordPlugin(api, *plugin), native.plugin());
}

TEST_F(ForeignHost, ReadsASourceAndItsAudio) {
    native.ffmpeg(kFilm);
    expectSame(recordSource(api, *plugin, "film.mkv"), native.source("film.mkv"));
}

TEST_F(ForeignHost, WritesVideoAndAudio) {
    native.ffmpeg(kFilm);
    // Each host writes the file in its turn, and has read it back before the other begins.
    for (const auto& [flags, output] : {std::pair(kWriteVideo, "out.avi"), std::pair(kWriteAudio, "out.mp2")}) {
        SCOPED_TRACE(output);
        expectSame(recordFormat(api, *plugin, flags, output, "film.mkv"), native.format(flags, output, "film.mkv"));
    }
}

TEST_F(ForeignHost, Muxes) {
    native.ffmpeg(
        "-f lavfi -i testsrc=s=176x144:r=25:d=2 -f lavfi -i sine=r=48000:d=2 "
        "-map 0 -c:v mpeg4 video.avi -map 1 -c:a mp2 sound.mp2");
    const std::vector<std::string> inputs = {"video.avi", "sound.mp2"};
    expectSame(recordMuxer(api, *plugin, "out.avi", inputs), native.muxer("out.avi", inputs));
}

TEST_F(ForeignHost, ReadsPicturesOfBothTypes) {
    native.ffmpeg(kFilm);
    // At the file's size the pictures are YV12, scaled down RGB.
    for (const auto& [maxWidth, type] : {std::pair(0, "4"), std::pair(88, "1")}) {
        SCOPED_TRACE(maxWidth);
        const Answers answers = native.pictures("film.mkv", maxWidth);
        const Answers::Entry typeOfFirst = {"picture 0 getPictureType", type, false};
        ASSERT_NE(std::ranges::find(answers.entries, typeOfFirst), answers.entries.end());
        expectSame(recordPictures(api, *plugin, "film.mkv", maxWidth), answers);
    }
}

} // namespace
} // namespace hostcheck
