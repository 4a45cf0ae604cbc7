/*
 * Hands out host objects as untyped pointers and runs the sequences of CallSequence.h against a
 * plug-in that is loaded and called through the real declarations. State owns the scratch folder,
 * the host, the plug-in and the objects handed out. The five recording methods wrap this object in
 * a RealApi, which gives the shared sequences their typed casts and helpers and turns the void
 * pointers from uri and dataIn back into interfaces.
 */
#include "tests/plugin/abi/NativeSide.h"

#include "tests/plugin/abi/CallSequence.h"
#include "tests/support/CByteVectorStream.h"
#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace hostcheck {

using namespace tavo;
using namespace zel2::common;

namespace {

class CProgress : public CObject, public virtual IMuxProgress {
public:
    // Keeps a reference to the caller's vector, which must outlive this object.
    explicit CProgress(std::vector<double>& times) : times_(times) {}
    void reportTime(double seconds) override { times_.push_back(seconds); }

private:
    std::vector<double>& times_;
};

} // namespace

// Members are built from top to bottom and destroyed from the bottom up. Loading the plug-in takes
// the host's pointer, so host has to stand before plugin, and the reference to the plug-in is
// dropped before the one to the host.
struct NativeSide::State {
    ScratchFolder folder;
    P<CTestHost> host = createObject<CTestHost>();
    P<IZELPlugin> plugin = loadPlugin(host.get());
    std::vector<P<IURI>> uris;
    std::vector<P<CByteVectorStream>> streams;
};

namespace {

// What CallSequence.h needs, from the real declarations.
struct RealApi {
    using SourceOptions = zel2::common::SourceOptions;
    using FormatOptions = zel2::common::FormatOptions;
    using MuxerOptions = zel2::common::MuxerOptions;

    const IURI* uri(const std::string& name) const { return static_cast<const IURI*>(side->uri(name)); }
    IVideoSource* videoOf(ISource* source) const { return castOrThrow<IVideoSource>(source); }
    IAudioSource* audioOf(ISource* source) const { return castOrThrow<IAudioSource>(source); }
    IVideoFormat* videoFormatOf(IFormat* format) const { return castOrThrow<IVideoFormat>(format); }
    IAudioFormat* audioFormatOf(IFormat* format) const { return castOrThrow<IAudioFormat>(format); }
    template <class T>
    std::string serialized(const T* object) const {
        CByteVectorStream stream;
        object->serialize(&stream);
        return {stream.bytes.begin(), stream.bytes.end()};
    }
    IDataInStream* dataIn(const std::string& bytes) const { return static_cast<IDataInStream*>(side->dataIn(bytes)); }
    P<IMuxProgress> progress(std::vector<double>& times) const { return createObject<CProgress>(times); }
    std::string read(const std::string& name) const { return side->read(name); }

    // Not owned. A RealApi is made for one recording call and must not outlive the NativeSide.
    NativeSide* side;
};

} // namespace

NativeSide::NativeSide() : state_(std::make_unique<State>()) {}

// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it.
NativeSide::~NativeSide() = default;

void NativeSide::ffmpeg(const std::string& arguments) const {
    tavo::ffmpeg(state_->folder, arguments);
}

std::string NativeSide::read(const std::string& name) const {
    return state_->folder.read(name);
}

const void* NativeSide::uri(const std::string& name) {
    // A growing vector moves the references and not the objects, so pointers returned earlier stay
    // valid.
    const IURI* const uri = state_->uris.emplace_back(state_->folder.uri(name)).get();
    return uri;
}

void* NativeSide::memoryManager() const {
    IMemoryManager* const manager = state_->host->memoryManager.get();
    return manager;
}

String NativeSide::extensionOf(const void* uri) const {
    return static_cast<const IURI*>(uri)->getExtension();
}

std::string NativeSide::serialized(const std::function<void(void* out)>& serialize) const {
    CByteVectorStream stream;
    IDataOutStream* const out = &stream;
    serialize(out);
    return {stream.bytes.begin(), stream.bytes.end()};
}

void* NativeSide::dataIn(const std::string& bytes) {
    // The conversion to IDataInStream can shift the address, so it has to come before the type is
    // lost in void. Each call makes a new stream, even for equal bytes.
    IDataInStream* const in = state_->streams.emplace_back(createObject<CByteVectorStream>(bytes)).get();
    return in;
}

void* NativeSide::videoSourceOf(void* source) const {
    // The pointer must hold the address of an ISource. static_cast cannot check this, and another
    // face of the same object would give a wrong address.
    return castOrThrow<IVideoSource>(static_cast<ISource*>(source));
}

void* NativeSide::audioSourceOf(void* source) const {
    return castOrThrow<IAudioSource>(static_cast<ISource*>(source));
}

void* NativeSide::videoFormatOf(void* format) const {
    return castOrThrow<IVideoFormat>(static_cast<IFormat*>(format));
}

void* NativeSide::audioFormatOf(void* format) const {
    return castOrThrow<IAudioFormat>(static_cast<IFormat*>(format));
}

Answers NativeSide::plugin() {
    return recordPlugin(RealApi{this}, *state_->plugin);
}

Answers NativeSide::source(const std::string& file) {
    return recordSource(RealApi{this}, *state_->plugin, file);
}

Answers NativeSide::pictures(const std::string& file, int maxWidth) {
    return recordPictures(RealApi{this}, *state_->plugin, file, maxWidth);
}

Answers NativeSide::format(unsigned flags, const std::string& output, const std::string& input) {
    return recordFormat(RealApi{this}, *state_->plugin, flags, output, input);
}

Answers NativeSide::muxer(const std::string& output, const std::vector<std::string>& inputs) {
    return recordMuxer(RealApi{this}, *state_->plugin, output, inputs);
}

} // namespace hostcheck
