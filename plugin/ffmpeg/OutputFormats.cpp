/*
 * Answers which file extensions can be read or written under a codec mask, and which FFmpeg
 * container writes a given one. Reading is answered from a fixed table alone. Writing starts from
 * FFmpeg's own list of muxers: getOffers() walks it and keeps the extensions that both the mask
 * and the wanted kind allow. The listing and the lookup both build on that result, so a lookup
 * succeeds only for what a listing with both write flags would contain.
 */
#include "plugin/ffmpeg/OutputFormats.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/Tokenizers.h"
#include "data/filesystem/CMimeTypeTable.h"
#include "plugin/api/IZELPlugin.h"
#include "plugin/ffmpeg/CodecCapabilities.h"

namespace zel2::ffmpeg {
namespace {

using namespace common;

enum Content { kAudioOnly, kVideo };

struct BuiltinExtension {
    const char* extension;
    // The mask must hold all of these bits, so alternatives need rows of their own. With
    // kCodecH264 | kCodecAac as the mask, "flv" fails its MP3 row and passes its AAC row.
    uint64_t families;
    // Makes a difference only when kReadVideo is asked for without kReadAudio.
    Content content;
};

// Hosts see this order: an extension stands where the first of its rows that the mask covers does.
constexpr BuiltinExtension kBuiltinExtensions[] = {
    {"aac", kCodecAac, kAudioOnly},
    {"ac3", kCodecAc3, kAudioOnly},
    {"m4a", kCodecAac, kAudioOnly},
    {"avi", kCodecMpeg4 | kCodecMp3, kVideo},
    {"avi", kCodecRawVideo, kVideo},
    {"flv", kCodecH264 | kCodecMp3, kVideo},
    {"flv", kCodecH264 | kCodecAac, kVideo},
    {"263", kCodecMpeg4, kVideo},
    {"h263", kCodecMpeg4, kVideo},
    {"h264", kCodecH264, kVideo},
    {"264", kCodecH264, kVideo},
    {"h261", kCodecMpeg1Video, kVideo},
    {"m4v", kCodecH264, kVideo},
    {"mkv", kCodecH264, kVideo},
    {"matroska", kCodecH264, kVideo},
    {"webm", kCodecH264, kVideo},
    {"webm", kCodecVp8, kVideo},
    {"mov", kCodecH264, kVideo},
    {"mov", kCodecMotionJpeg, kVideo},
    {"mp4", kCodecH264, kVideo},
    {"mp4", kCodecAac, kAudioOnly},
    {"3gp", kCodecH264, kVideo},
    {"3g2", kCodecH264, kVideo},
    {"m2a", kCodecMp2, kAudioOnly},
    {"mp2", kCodecMp2, kAudioOnly},
    {"mpeg", kCodecMpeg1Video, kVideo},
    {"mpeg", kCodecMpeg2Video, kVideo},
    {"mpg", kCodecMpeg1Video, kVideo},
    {"mpg", kCodecMpeg2Video, kVideo},
    {"ts", kCodecMpeg2Video, kVideo},
    {"trp", kCodecMpeg2Video, kVideo},
    {"mpegts", kCodecMpeg2Video, kVideo},
    {"ts", kCodecH264, kVideo},
    {"mts", kCodecH264, kVideo},
    {"trp", kCodecH264, kVideo},
    {"mpegts", kCodecH264, kVideo},
    {"vob", kCodecMpeg2Video, kVideo},
    {"vc1", kCodecWmv, kVideo},
    {"vc1", kCodecH264, kVideo},
    {"wma", kCodecWma, kAudioOnly},
    {"wmaffmpeg", kCodecWma, kAudioOnly},
};

struct WritableExtension {
    std::string_view extension;
    uint64_t families;
};

// An extension without a row here is not offered for writing, whatever FFmpeg's muxers declare.
// Rows with the same extension are alternatives: "avi" passes with either kCodecMpeg4 or
// kCodecWmv.
constexpr WritableExtension kWritableExtensions[] = {
    {"ac3", kCodecAc3},        {"aac", kCodecAac},        {"m4a", kCodecAac},        {"m4v", kCodecH264},
    {"mp2", kCodecMp2},        {"m2v", kCodecMpeg2Video}, {"dvd", kCodecMpeg2Video}, {"ts", kCodecMpeg2Video},
    {"mpg", kCodecMpeg2Video}, {"h263", kCodecMpeg4},     {"m1v", kCodecMpeg1Video}, {"mkv", kCodecH264},
    {"mp4", kCodecH264},       {"mov", kCodecH264},       {"avi", kCodecMpeg4},      {"avi", kCodecWmv},
    {"wav", kCodecPcm},        {"wmv", kCodecWmv},        {"wma", kCodecWma},        {"wmaffmpeg", kCodecWma},
    {"3gp", kCodecMpeg4},
};

struct ExtraExtensions {
    std::string_view formatName;
    const char* extensions;
};

constexpr ExtraExtensions kExtraExtensions[] = {
    {"matroska,webm", "mkv"},
    {"mpeg", "mpg,mpeg,ts,vob,trp,mts"},
    {"asf", "wmaffmpeg"},
};

// A container's claim to an extension: by its own name or list, or only by kExtraExtensions.
struct Offer {
    // Lower case and without a dot, like the rows of kWritableExtensions.
    std::string extension;
    // One of FFmpeg's static descriptions, so nobody frees it.
    const AVOutputFormat* format;
    bool isExtra;
};

bool isAllowed(std::string_view extension, uint64_t mask) {
    return std::ranges::any_of(kWritableExtensions, [&](const WritableExtension& row) {
        return row.extension == extension && coversFamilies(mask, row.families);
    });
}

// A known type that is neither video nor audio, such as one starting with "application", fails for
// both flags and drops the extension.
bool isOfWantedKind(const std::string& extension, unsigned flags) {
    const std::string type = CMimeTypeTable().getMimeTypeForExtension("." + extension);
    return ((flags & kWriteVideo) && (type.empty() || type.starts_with("video"))) ||
           ((flags & kWriteAudio) && (type.empty() || type.starts_with("audio")));
}

// One extension can give several offers, from different containers or from one whose name and
// extension list both hold it. They stay in the order in which FFmpeg lists its muxers, and both
// callers depend on that.
std::vector<Offer> getOffers(unsigned flags, uint64_t mask) {
    std::vector<Offer> offers;
    // av_muxer_iterate() keeps its place here and starts from the beginning when it is null.
    void* cursor = nullptr;
    while (const AVOutputFormat* format = av_muxer_iterate(&cursor)) {
        const auto offer = [&](const char* list, bool isExtra) {
            // FFmpeg leaves the extension list null for a muxer that declares none, hence the
            // empty string.
            CStringTokenizerEnum pieces(String::fromUTF8(list ? list : "").toLowerCase(), L',');
            while (pieces.hasMoreElements()) {
                const std::string extension = pieces.nextElement().toStdString();
                if (isAllowed(extension, mask) && isOfWantedKind(extension, flags))
                    offers.push_back({extension, format, isExtra});
            }
        };
        offer(format->name, false);
        offer(format->extensions, false);
        for (const ExtraExtensions& row : kExtraExtensions) {
            if (row.formatName == format->name)
                offer(row.extensions, true);
        }
    }
    return offers;
}

} // namespace

P<CPluginExtensions> getBuiltinExtensions(unsigned flags, uint64_t mask) {
    auto list = createObject<CPluginExtensions>();
    for (const BuiltinExtension& row : kBuiltinExtensions) {
        // Rows are tested one by one, so add() is called twice for "mp4" if kReadAudio is set and
        // the mask has both H.264 and AAC.
        const bool wanted = (flags & kReadAudio) || ((flags & kReadVideo) && row.content == kVideo);
        if (wanted && coversFamilies(mask, row.families))
            list->add(row.extension);
    }
    return list;
}

P<CPluginExtensions> getOutputFormatExtensions(unsigned flags, uint64_t mask) {
    auto list = createObject<CPluginExtensions>();
    for (const Offer& offer : getOffers(flags, mask))
        list->add(String::fromUTF8(offer.extension));
    return list;
}

const AVOutputFormat* findOutputFormatForExtension(const String& extension, uint64_t mask) {
    // Brings the argument to the form that the offers have: ".MP4" becomes "mp4".
    std::string key = extension.toLowerCase().toStdString();
    if (key.starts_with('.'))
        key.erase(0, 1);

    std::vector<Offer> offers = getOffers(kWriteVideo | kWriteAudio, mask);
    // Erasing keeps the order of the rest, which decides between equal claims. If "mpeg" offers
    // "ts" as an extra and "mpegts" offers it as its own, "mpegts" is taken although it comes
    // later, since false sorts before true.
    std::erase_if(offers, [&](const Offer& offer) { return offer.extension != key; });
    // The first container that declares it wins. "mpeg" comes before "mpegts", and would write no transport stream.
    const auto best = std::ranges::min_element(offers, {}, &Offer::isExtra);
    // With no offers left, min_element() returns end(), which must not be dereferenced.
    return best == offers.end() ? nullptr : best->format;
}

} // namespace zel2::ffmpeg
