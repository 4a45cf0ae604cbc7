#pragma once

#include <string>
#include <vector>

#include "examples/host/Host.h"

// What the encoders take, read whole before the clock starts, so that both sides encode the same memory.
namespace zel2::bench {

using namespace host;

// Host pictures of raw YV12 frames of that size, one after another in the file.
std::vector<P<IZELPicture>> readPictures(const std::string& path, int width, int height);

// Chunks of a second of 16-bit PCM in that format.
std::vector<P<audio::IAudioChunk>> readChunks(const std::string& path, const SourceOptions& pcm);

} // namespace zel2::bench
