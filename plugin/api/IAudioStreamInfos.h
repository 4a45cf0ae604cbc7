#pragma once

#include "plugin/api/Base.h"

namespace zel2::common {

// One audio stream of a file.
class IAudioInfo : public virtual ISerializable {
public:
    // Among all the file's streams; what IAudioSource::selectAudioStream takes.
    virtual int getStreamIndex() const = 0;
    // Empty when the file does not say.
    virtual String getLanguage() const = 0;
    virtual String getExtraText() const = 0;
};

class IAudioStreamInfos : public virtual ISerializable {
public:
    virtual int getCount() const = 0;
    // An index outside the list throws.
    virtual P<IAudioInfo> getAt(int index) const = 0;
};

} // namespace zel2::common
