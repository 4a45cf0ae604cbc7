#include "tests/support/TestHost.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/thread/IDynamicLibrary.h"
#include "tests/support/GuardedBuffer.h"
#include "tests/support/MemoryBlocks.h"

namespace zel2::common {

class CGuardedMemoryManager::CBlock final : public CMemoryBlockBase {
public:
    CBlock(CGuardedMemoryManager* manager, int size) : manager_(manager) {
        setCapacity(size);
        size_ = size;
        ++manager_->liveBlocks_;
    }
    ~CBlock() override { --manager_->liveBlocks_; }

    void setCapacity(int capacity) override {
        auto buffer = std::make_unique<GuardedBuffer>(capacity);
        size_ = std::min(size_, capacity);
        std::fill_n(std::copy_n(data_, size_, buffer->data()), capacity - size_, 0xCD);
        buffer_ = std::move(buffer);
        data_ = buffer_->data();
        capacity_ = capacity;
    }
    void makeOwned() override {}

private:
    P<CGuardedMemoryManager> manager_;
    std::unique_ptr<GuardedBuffer> buffer_;
};

P<IMemoryBlock> CGuardedMemoryManager::getMemoryBlock(int size) {
    if (size < 0)
        throw std::invalid_argument("a block of negative size");
    const int request = ++requests_, failing = failingRequest_;
    if (failing != 0 && (request == failing || (lasting_ && request > failing)))
        throw COutOfmemoryException("the test host has no memory", size);
    return createObject<CBlock>(this, size);
}

void CRecordingLog::write(int level, const String& message) {
    if (!recording)
        return;
    const std::lock_guard lock(mutex_);
    messages_.emplace_back(level, message.toStdString());
}

std::vector<std::string> CRecordingLog::getMessages(int level) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> found;
    for (const auto& [messageLevel, text] : messages_)
        if (messageLevel == level)
            found.push_back(text);
    return found;
}

P<IZELPlugin> loadPlugin(IPluginHost* host) {
    static const IDynamicLibrary* const library = getDynamicLibraryLoader()->load(L"zel2_ffmpeg.dll").detach();
    if (!library)
        throw std::runtime_error("zel2_ffmpeg.dll does not load");
    return reinterpret_cast<PluginEntryPoint>(library->getProcAddress(kPluginEntryPoint))(host);
}

RecordedPicture::RecordedPicture(IZELPicture* picture)
    : time(picture->getTimestamp()),
      width(picture->getWidth()),
      height(picture->getHeight()),
      type(picture->getPictureType()),
      bytes(contentOf(picture->getImagePlane(0, 0, 0, width, height))) {}

RecordedChunk::RecordedChunk(const audio::IAudioChunk* chunk)
    : time(chunk->getTimestamp()), bytes(static_cast<const char*>(chunk->getData()), chunk->getSize()) {}

void PrintTo(const RecordedPicture& picture, std::ostream* out) {
    *out << picture.width << 'x' << picture.height << " of type " << picture.type << " at " << picture.time << " #"
         << std::hash<std::string>()(picture.bytes);
}

void PrintTo(const RecordedChunk& chunk, std::ostream* out) {
    *out << chunk.bytes.size() << " bytes at " << chunk.time << " #" << std::hash<std::string>()(chunk.bytes);
}

std::string Recording::pcm() const {
    std::string bytes;
    for (const RecordedChunk& chunk : chunks)
        bytes += chunk.bytes;
    return bytes;
}

Recording readAll(const TestSource& source, int maxItems) {
    Recording recording;
    bool moreVideo = source.flags & kReadVideo, moreAudio = source.flags & kReadAudio;
    const bool endless = moreAudio && source.audio->getAudioStreamInfos()->getCount() == 0;
    double videoTime = -1, audioTime = -1; // of the last items
    for (int taken = 0; taken < maxItems && (moreVideo || moreAudio);) {
        if (moreVideo && (!moreAudio || videoTime <= audioTime)) {
            const P<IZELPicture> picture = source.video->getNextPicture();
            moreVideo = static_cast<bool>(picture);
            if (picture) {
                videoTime = recording.pictures.emplace_back(picture.get()).time;
                ++taken;
            }
        } else if (endless && !moreVideo && ((source.flags & kReadVideo) || audioTime + 1 >= source->getDuration())) {
            moreAudio = false;
        } else {
            const P<audio::IAudioChunk> chunk = source.audio->getNextAudioChunk();
            moreAudio = static_cast<bool>(chunk);
            if (chunk) {
                audioTime = recording.chunks.emplace_back(chunk.get()).time;
                ++taken;
            }
        }
    }
    return recording;
}

TestSource createTestSource(IZELPlugin& plugin, const IURI* file, unsigned flags, const SourceOptions& options) {
    const P<ISource> source = plugin.createSource(file, flags, 0, &options);
    return {castOrThrow<IVideoSource>(source.get()), castOrThrow<IAudioSource>(source.get()), flags};
}

TestSource PluginTest::createSource(std::string_view name, unsigned flags, const SourceOptions& options) const {
    return createTestSource(*plugin, folder.uri(name).get(), flags, options);
}

TestSource PluginTest::openSource(std::string_view name, unsigned flags, const SourceOptions& options) const {
    TestSource source = createSource(name, flags, options);
    source->open();
    return source;
}

} // namespace zel2::common
