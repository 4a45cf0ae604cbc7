#include "plugin/muxer/CInterleaver.h"

#include <algorithm>

namespace zel2::ffmpeg {
namespace {

// Some containers round times to milliseconds.
constexpr double kTolerance = 0.001;

} // namespace

double CInterleaver::Input::getThreshold() const {
    if (!next)
        return kNever;
    if (next->mayBePadding || next->presentationTime < latestTime)
        return -kNever;
    return std::max(reached, next->decodingTime);
}

void CInterleaver::offer(size_t index, const std::optional<PacketSpan>& packet) {
    inputs_[index].next = packet;
    if (!packet)
        end_ = std::min(end_, std::max(inputs_[index].reached, 0.0));
}

// Taking the lowest threshold means that an input which ends before it has already said so.
std::optional<size_t> CInterleaver::take() {
    const auto input = std::ranges::min_element(inputs_, {}, &Input::getThreshold);
    if (input == inputs_.end() || input->getThreshold() >= end_ - kTolerance)
        return std::nullopt;
    input->latestTime = std::max(input->latestTime, input->next->presentationTime);
    input->reached = std::max(input->reached, input->next->presentationTime + input->next->duration);
    return input - inputs_.begin();
}

} // namespace zel2::ffmpeg
