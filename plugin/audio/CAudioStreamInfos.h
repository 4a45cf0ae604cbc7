#pragma once

#include <vector>

#include "core/object/CObject.h"
#include "plugin/api/IAudioStreamInfos.h"

// The descriptions of a file's audio streams. One thread builds them; after that they are only read.
namespace zel2::common {

class CAudioInfo : public CObject, public virtual IAudioInfo {
public:
    // With null strings, for deserialize to fill.
    CAudioInfo() = default;
    CAudioInfo(int streamIndex, const String& language, const String& extraText)
        : streamIndex_(streamIndex), language_(language), extraText_(extraText) {}

    int getStreamIndex() const override { return streamIndex_; }
    String getLanguage() const override { return language_; }
    String getExtraText() const override { return extraText_; }

    void serialize(IDataOutStream* out) const override;
    bool deserialize(IDataInStream* in) override;

private:
    int streamIndex_ = 0;
    String language_ = nullString;
    String extraText_ = nullString;
};

class CAudioStreamInfos : public CObject, public virtual IAudioStreamInfos {
public:
    void add(P<IAudioInfo> info) { infos_.push_back(std::move(info)); }

    int getCount() const override { return static_cast<int>(infos_.size()); }
    P<IAudioInfo> getAt(int index) const override;

    void serialize(IDataOutStream* out) const override;
    bool deserialize(IDataInStream* in) override;

private:
    std::vector<P<IAudioInfo>> infos_;
};

} // namespace zel2::common
