/*
 * Describes audio streams and streams the list as a count followed by the fields of each entry.
 * Reading takes the fields in the order in which writing puts them, so the two must change
 * together.
 */
#include "plugin/audio/CAudioStreamInfos.h"

#include "core/error/Errors.h"

namespace zel2::common {

void CAudioInfo::serialize(IDataOutStream* out) const {
    out->writeInt(streamIndex_);
    out->writeString(language_);
    out->writeString(extraText_);
}

bool CAudioInfo::deserialize(IDataInStream* in) {
    streamIndex_ = in->readInt();
    in->readString(language_);
    in->readString(extraText_);
    return true;
}

P<IAudioInfo> CAudioStreamInfos::getAt(int index) const {
    if (index < 0 || index >= getCount())
        throw CInvalidArgError("index", "IAudioStreamInfos::getAt");
    return infos_[index];
}

void CAudioStreamInfos::serialize(IDataOutStream* out) const {
    out->writeInt(getCount());
    for (const P<IAudioInfo>& info : infos_)
        info->serialize(out);
}

bool CAudioStreamInfos::deserialize(IDataInStream* in) {
    // The old entries go first, so that reading replaces the list.
    infos_.clear();
    const int count = in->readInt();
    for (int i = 0; i < count; ++i) {
        const auto info = createObject<CAudioInfo>();
        info->deserialize(in);
        add(info);
    }
    // Zero is a valid empty list; a negative count also leaves it empty but returns false.
    return count >= 0;
}

} // namespace zel2::common
