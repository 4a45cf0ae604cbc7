/*
 * Stores the first pass's statistics beside the output and checks them before the second pass uses
 * them. Writing and reading derive the same name through getLogUri(). The check parses each entry,
 * then looks at the picture types in the order of display.
 */
#include "plugin/encoder/TwoPassLog.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/error/ByteCount.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/CURI.h"
#include "plugin/ffmpeg/FFmpeg.h"

namespace zel2::ffmpeg {
namespace {

constexpr int kMostBFrames = 16; // FFmpeg lowers any greater number to this
constexpr int kMaxMotionCode = 7;

// Behind a query or a fragment the suffix would name the output itself.
CURI getLogUri(const IURI* output) {
    std::wstring text = output->toString().toWide();
    // Without either character the search gives npos, which min() turns into the end. "a.avi?x=1"
    // becomes "a.avi.twopasslog?x=1".
    text.insert(std::min(text.find_first_of(L"?#"), text.size()), L".twopasslog");
    return CURI(String::fromWide(text));
}

struct Entry {
    int picture;
    int type;
};

std::optional<Entry> parseEntry(const std::string& text) {
    Entry entry;
    int quantiser, intraBits, interBits, motionBits, otherBits, forwardCode, backwardCode;
    const int fields = std::sscanf(
        text.c_str(), " in:%d out:%*d type:%d q:%d itex:%d ptex:%d mv:%d misc:%d fcode:%d bcode:%d", &entry.picture,
        &entry.type, &quantiser, &intraBits, &interBits, &motionBits, &otherBits, &forwardCode, &backwardCode);
    // The count is tested first, because a text that matches only in part leaves the later
    // variables unset. The number after "out:" is skipped and not among the nine.
    const bool sound = fields == 9 && entry.type >= AV_PICTURE_TYPE_I && entry.type <= AV_PICTURE_TYPE_B &&
                       std::min({entry.picture, intraBits, interBits, motionBits, otherBits}) >= 0 &&
                       std::min({quantiser, forwardCode, backwardCode}) > 0 &&
                       std::max(forwardCode, backwardCode) <= kMaxMotionCode;
    return sound ? std::optional(entry) : std::nullopt;
}

} // namespace

P<IOutStream> createTwoPassLog(const IURI* output) {
    const CURI uri = getLogUri(output);
    return openOutputStream(&uri, ShareMode::None, OpenMode::CreateAlways, false);
}

std::string readTwoPassLog(const IURI* output) {
    const CURI uri = getLogUri(output);
    const P<IInStream> stream = openInputStream(&uri, ShareMode::Read);
    const int size = toByteCount(stream->getSize());
    std::string log(size, '\0');
    stream->readFully(log.data(), size);
    return log;
}

bool isTwoPassLogUsable(std::string_view log, int maxBFrames) {
    // FFmpeg and sscanf() both stop at a null character, so whatever follows it would go
    // unchecked.
    if (log.find('\0') != log.npos)
        return false;
    // In the order of display, which is not that of the log.
    std::vector<int> types(std::ranges::count(log, ';'), AV_PICTURE_TYPE_NONE);
    for (size_t end; (end = log.find(';')) != log.npos; log.remove_prefix(end + 1)) {
        const std::optional<Entry> entry = parseEntry(std::string(log.substr(0, end)));
        // Each entry must fill a free place below the number of entries, which leaves no gap: of
        // three, the pictures 0, 2, 1 pass, while 0, 1, 1 and 0, 1, 3 fail.
        if (!entry || entry->picture >= std::ssize(types) || types[entry->picture] != AV_PICTURE_TYPE_NONE)
            return false;
        types[entry->picture] = entry->type;
    }
    // With a limit of 2, a run of three B-frames is refused: I B B P passes, I B B B P does not.
    const int tooMany = std::clamp(maxBFrames, 0, kMostBFrames) + 1;
    return !types.empty() && types.front() == AV_PICTURE_TYPE_I &&
           std::search_n(types.begin(), types.end(), tooMany, AV_PICTURE_TYPE_B) == types.end();
}

} // namespace zel2::ffmpeg
