#pragma once

#include <string>
#include <vector>

#include "tests/support/TestHost.h"
#include "tests/support/UnixTools.h"

namespace zel2::common {

// An input for ffmpeg in which no two pictures are alike.
inline std::string pattern(const std::string& size, double seconds, const std::string& rate = "25") {
    return "-f lavfi -i testsrc=s=" + size + ":d=" + std::to_string(seconds) + ":r=" + rate +
           ",format=yuv420p,noise=alls=6:allf=t ";
}

inline std::string tone(double seconds) {
    return "-f lavfi -i sine=r=48000:d=" + std::to_string(seconds) + ' ';
}

// Filters that give the planes in the order of YV12.
inline const std::string kAsYV12 = "shuffleplanes=0:2:1:0";

// What ffmpeg decodes from the file: each picture once, one after the other.
inline std::string referenceBytes(const ScratchFolder& folder, const std::string& name, const std::string& filters) {
    return ffmpeg(folder, "-i " + name + " -an -fps_mode passthrough -vf " + filters + " -f rawvideo -");
}

inline void expectBytes(const std::vector<RecordedPicture>& pictures, const std::string& expected) {
    ASSERT_FALSE(pictures.empty());
    const size_t size = pictures.front().bytes.size();
    ASSERT_EQ(expected.size() % size, 0u);
    ASSERT_EQ(pictures.size(), expected.size() / size);
    for (size_t i = 0; i < pictures.size(); ++i)
        ASSERT_TRUE(pictures[i].bytes == expected.substr(i * size, size)) << "picture " << i;
}

} // namespace zel2::common
