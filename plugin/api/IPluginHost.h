#pragma once

#include <cstdint>

#include "core/error/CException.h"
#include "plugin/api/Base.h"

// What a host implements. The plug-in calls it from its own threads too. The reserved functions, which the plug-in
// never calls, keep the others at their places in the binary contract.
namespace zel2::common {

// The bits of the codec mask. Each allows a family of codecs, for reading and for writing.
enum CodecFamily : uint64_t {
    kCodecH264 = 0x1,
    kCodecMpeg2Video = 0x2, // and DV
    kCodecMp2 = 0x4,
    kCodecMp3 = 0x8,
    kCodecAc3 = 0x10,
    kCodecWmv = 0x20,
    kCodecPcm = 0x40,
    kCodecFlac = 0x80,
    kCodecVorbis = 0x100,
    kCodecWma = 0x200,
    kCodecMpeg4 = 0x400, // and H.263+
    kCodecMpeg1Video = 0x800,
    kCodecAac = 0x1000,
    kCodecVp8 = 0x2000,
    kCodecRawVideo = 0x4000,
    kCodecMotionJpeg = 0x8000,
    kAllCodecs = UINT64_MAX,
};

class IHostLog : public virtual IBase {
public:
    enum Level { kError, kWarning, kInformation, kDebug };

    virtual void reservedSlot0() {}
    virtual int getLevel() const = 0;
    virtual void reservedSlot2() {}
    virtual void write(int level, const String& message) = 0;
    virtual void writeException(int level, const CException& exception) = 0;
};

class IPluginHost : public virtual IBase {
public:
    virtual void reservedSlot0() {}
    // Every picture and audio chunk takes its memory from here. Never null.
    virtual P<IMemoryManager> getMemoryManager() = 0;
    virtual void reservedSlot2() {}
    // Whether each source decodes ahead on a thread of its own, instead of inside the calls that ask for an item.
    virtual bool isThreadingEnabled() = 0;
    virtual void reservedSlot4() {}
    virtual void reservedSlot5() {}
    virtual void reservedSlot6() {}
    // Never null.
    virtual P<IHostLog> getLog() = 0;
    virtual void reservedSlot8() {}
    virtual void reservedSlot9() {}
    virtual void reservedSlot10() {}
    virtual void reservedSlot11() {}
    virtual void reservedSlot12() {}
    virtual void reservedSlot13() {}
    virtual void reservedSlot14() {}
    virtual void reservedSlot15() {}
    virtual void reservedSlot16() {}
    // With its dot: ".mp4".
    virtual String getExtension(const IURI* uri) = 0;
    virtual void reservedSlot18() {}
    virtual void reservedSlot19() {}
    // CodecFamily bits. Asked before each use.
    virtual uint64_t getCodecMask() = 0;
};

} // namespace zel2::common
