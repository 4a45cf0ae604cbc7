/*
 * Derives two independent sizes from a picture's own: one shrunk to fit a limit, the other
 * stretched for display.
 */
#include "plugin/source/PictureSizes.h"

#include <algorithm>
#include <climits>

namespace zel2::ffmpeg {
namespace {

constexpr double kSmallestAspect = 0.01;

int roundToInt(double value) {
    // Clamped before the cast, because converting a double beyond the range of int is undefined.
    return static_cast<int>(std::min<double>(value + 0.5, INT_MAX));
}

// In whole numbers, because 640 / (16.0 / 9) may come out just below 360.
int scale(int value, int numerator, int denominator) {
    return static_cast<int>(int64_t{value} * numerator / denominator);
}

} // namespace

Size fitInto(Size size, Size limit) {
    if ((limit.width <= 0 && limit.height <= 0) || size.width <= 0 || size.height <= 0)
        return size;
    Size fitted = size;
    // Both steps scale from the original proportions, so the rounding of the first does not enter
    // the second: 1920x1080 within 640x240 becomes 640x360, then 426x240.
    if (limit.width > 0 && fitted.width > limit.width)
        fitted = {limit.width, scale(limit.width, size.height, size.width)};
    if (limit.height > 0 && fitted.height > limit.height)
        fitted = {scale(limit.height, size.width, size.height), limit.height};
    return {fitted.width & ~1, fitted.height & ~1};
}

Size getDisplaySize(Size size, AVRational pixelAspect) {
    if (pixelAspect.num < 1 || pixelAspect.den < 1 || av_q2d(pixelAspect) < kSmallestAspect)
        return size;
    if (pixelAspect.num > pixelAspect.den)
        return {roundToInt(size.width * av_q2d(pixelAspect)), size.height};
    // Dividing by an aspect below 1 enlarges the height: 720x480 with 8:9 becomes 720x540.
    return {size.width, roundToInt(size.height / av_q2d(pixelAspect))};
}

} // namespace zel2::ffmpeg
