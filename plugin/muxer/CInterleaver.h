#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

namespace zel2::ffmpeg {

// In seconds since the input's start.
struct PacketSpan {
    double decodingTime = 0;
    double presentationTime = 0;
    double duration = 0;
    // Makes the sound longer than it was only because the encoder delays and pads it.
    bool mayBePadding = false;
};

// Decides whose packet is written next, and where each input is cut so that the file ends with the shortest.
// A video is cut only before a picture that is shown after all earlier ones, so it may be a few pictures longer than
// that, but lacks none that another needs and has no gap.
class CInterleaver {
public:
    explicit CInterleaver(size_t inputCount) : inputs_(inputCount) {}

    // An input's next packet, or nothing at its end. Due for every input at first, and then for the one just taken.
    void offer(size_t index, const std::optional<PacketSpan>& packet);
    // The input whose offer is to be written, or nothing when the file is complete.
    std::optional<size_t> take();

private:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    struct Input {
        // The packet on offer is wanted if the file lasts longer than this.
        double getThreshold() const;

        std::optional<PacketSpan> next;
        double latestTime = -kNever;
        double reached = -kNever;
    };

    std::vector<Input> inputs_;
    double end_ = kNever;
};

} // namespace zel2::ffmpeg
