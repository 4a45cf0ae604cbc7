/*
 * Describes the binary shape of a set of objects: abstract classes whose functions are found by
 * their place in the declaration, and option records whose fields are found by their offset. Calls
 * start at IZELPlugin, which the entry point returns for a given IPluginHost; it creates sources,
 * formats and muxers, while the plug-in calls back through the host, its log and the progress
 * object. The functions' names do not matter to such a call, but their order, parameters, return
 * types and virtual bases do: a function that is moved sends calls to another one, without a
 * compile error.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/object/IBase.h"
#include "core/object/P.h"
#include "core/text/String.h"

// The plug-in's interfaces as a host built elsewhere declares them: from the documented slot tables alone. They live
// in a namespace of their own so that the real declarations can share the program, to compare answers with.
namespace foreign {

using tavo::IBase;
using tavo::P;
using tavo::String;

// Only passed through, or only their IBase used.
class IDataOutStream;
class IDataInStream;
class CException;
// Defined, unlike the classes above it, because a host calls toString() on what getUri() returns
// and needs the IBase part for that.
class IURI : public virtual IBase {};

// The stream classes are incomplete here, so a host can pass such a pointer on but cannot use it
// itself.
class ISerializable : public virtual IBase {
public:
    virtual void serialize(IDataOutStream* out) = 0;
    virtual bool deserialize(IDataInStream* in) = 0;
};

// CallSequence.h calls only getSize() and getData(), at places 4 and 6 of this class's own
// functions, counted from 0. The others have to be declared all the same, since they keep those
// two in place.
class IMemoryBlock : public virtual IBase, public virtual ISerializable {
public:
    virtual void setCapacity(int capacity) = 0;
    virtual void reserve(int capacity) = 0;
    virtual int getCapacity() = 0;
    virtual void setSize(int size) = 0;
    virtual int getSize() = 0;
    virtual void fill(uint8_t value) = 0;
    virtual void* getData() = 0;
    virtual const void* getConstData() = 0;
    virtual void assign(const void* data, int count) = 0;
    virtual int compare(IMemoryBlock* other) = 0;
    virtual bool startsWith(IMemoryBlock* other) = 0;
    virtual void remove(int position, int count) = 0;
    virtual void appendBlock(IMemoryBlock* other) = 0;
    virtual void append(const void* data, int count) = 0;
    virtual void makeOwned() = 0;
};

// CForeignHost has no class of its own for this. It passes on the native side's manager.
class IMemoryManager : public virtual IBase {
public:
    virtual P<IMemoryBlock> getMemoryBlock(int size) = 0;
    virtual void purge() = 0;
    virtual uint32_t getCachedBytes() = 0;
};

// The host's side. The positions that the plug-in does not call are left unused.
class IHostLog : public virtual IBase {
public:
    // The fillers have bodies so that a host class need not override them, yet each takes up a
    // place. The number in the name is that place, counted from 0: getLevel() is 1 and write() is
    // 3.
    virtual void unused0() {}
    virtual int getLevel() = 0;
    virtual void unused2() {}
    virtual void write(int level, const String& message) = 0;
    virtual void writeException(int level, const CException& exception) = 0;
};

// The count runs from 0 to 20 here, with getLog() at 7, getExtension() at 17 and getCodecMask() at
// 20. Dropping a filler would shift everything behind it by one.
class IPluginHost : public virtual IBase {
public:
    virtual void unused0() {}
    virtual P<IMemoryManager> getMemoryManager() = 0;
    virtual void unused2() {}
    virtual bool isThreadingEnabled() = 0;
    virtual void unused4() {}
    virtual void unused5() {}
    virtual void unused6() {}
    virtual P<IHostLog> getLog() = 0;
    virtual void unused8() {}
    virtual void unused9() {}
    virtual void unused10() {}
    virtual void unused11() {}
    virtual void unused12() {}
    virtual void unused13() {}
    virtual void unused14() {}
    virtual void unused15() {}
    virtual void unused16() {}
    virtual String getExtension(const IURI* uri) = 0;
    virtual void unused18() {}
    virtual void unused19() {}
    virtual uint64_t getCodecMask() = 0;
};

// Implemented by the host and handed to IMuxer::mux(). CForeignProgress appends each time to the
// vector that recordMuxer looks at afterwards.
class IMuxProgress : public virtual IBase {
public:
    virtual void reportTime(double seconds) = 0;
};

// The plug-in's side.
class IPluginExtensions : public virtual IBase, public virtual ISerializable {
public:
    virtual int getExtensionCount() = 0;
    virtual String getExtension(int index) = 0;
};

class IZELPicture : public virtual IBase {
public:
    virtual double getTimestamp() = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual bool isBottomUp() = 0;
    virtual P<IMemoryBlock> getRGBData(int x, int y, int width, int height) = 0;
    virtual void copyTo(void* destination, int stride, int x, int y, int width, int rows) = 0;
    // May return the very picture it is called on; recordPicture compares the pointers to find
    // out.
    virtual P<IZELPicture> getRGBPicture() = 0;
    virtual int getPictureType() = 0;
    virtual P<IMemoryBlock> getImagePlane(int plane, int x, int y, int width, int height) = 0;
    virtual void fillBlack(void* destination, int stride, int width, int rows) = 0;
    // The position in the destination stands before the one in the picture. copyTo() takes only
    // the latter.
    virtual void copyPlanesTo(void* destination, int stride, int planeOffsetHalf, int destinationHeight,
                              int destinationX, int destinationY, int x, int y, int width, int rows) = 0;
    virtual String getShaderEntryName() = 0;
    // Works on the object itself and returns nothing, so width and height have to be asked for
    // again afterwards.
    virtual void shrinkToQuarter() = 0;
};

class IAudioChunk : public virtual IBase, public virtual ISerializable {
public:
    virtual double getTimestamp() = 0;
    virtual const void* getData() = 0;
    virtual int getSize() = 0;
    virtual P<IMemoryBlock> getMemoryBlock() = 0;
};

class IAudioInfo : public virtual IBase, public virtual ISerializable {
public:
    virtual int getStreamIndex() = 0;
    virtual String getLanguage() = 0;
    virtual String getExtraText() = 0;
};

class IAudioStreamInfos : public virtual IBase, public virtual ISerializable {
public:
    virtual int getCount() = 0;
    virtual P<IAudioInfo> getAt(int index) = 0;
};

// Eight fields of 4 bytes. The reserved ones must stay: without reserved2, nMaxWidth would move
// from offset 24 to 20.
struct SourceOptions {
    uint32_t nSize;
    uint32_t reserved1;
    int32_t nSampleRate;
    int32_t nChannels;
    int32_t nBytesPerSample;
    uint32_t reserved2;
    int32_t nMaxWidth;
    int32_t nMaxHeight;
};
static_assert(sizeof(SourceOptions) == 32);

// A virtual base of IVideoSource and IAudioSource, so an object with both faces has a single
// ISource part. C++ allows no static_cast from a virtual base down to such a face, so ForeignApi
// leaves that step to the native side.
class ISource : public virtual IBase {
public:
    virtual bool isOpen() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual void seek(double seconds) = 0;
    virtual double getDuration() = 0;
    virtual int getBufferFillPercentage() = 0;
    virtual bool isEndOfStream() = 0;
    virtual void setStartTime(double seconds) = 0;
    virtual double getStartTime() = 0;
    virtual P<IURI> getUri() = 0;
    virtual bool queryFlag() = 0;
    virtual String getPluginName() = 0;
};

class IVideoSource : public virtual ISource {
public:
    virtual void setMaxSize(int width, int height) = 0;
    virtual int getWidth() = 0;
    virtual int getHeight() = 0;
    virtual double peekNextPictureTimestamp() = 0;
    // recordSource takes a null picture as the end and stops its loop there; it treats
    // getNextAudioChunk() the same way.
    virtual P<IZELPicture> getNextPicture() = 0;
    virtual int getDisplayWidth() = 0;
    virtual int getDisplayHeight() = 0;
    virtual double getFrameDuration() = 0;
    virtual int getFrameRateDenominator() = 0;
    virtual int getFrameRateNumerator() = 0;
};

class IAudioSource : public virtual ISource {
public:
    virtual P<IAudioStreamInfos> getAudioStreamInfos() = 0;
    virtual void selectAudioStream(int streamIndex) = 0;
    virtual P<IAudioChunk> getNextAudioChunk() = 0;
    virtual int getSampleRate() = 0;
    virtual int getChannels() = 0;
    virtual int getBytesPerSample() = 0;
    virtual int getChannelMask() = 0;
};

// 32-bit fields throughout; each flag is a bool in its field's first byte.
struct FormatOptions {
    uint32_t nSize;
    int32_t nWidth, nHeight, nGopSize, nMaxBFrames, nVideoBitRate, nRcBufferSize;
    int32_t nTimeBaseNum, nTimeBaseDen, nAspectNum, nAspectDen, nMpeg2Profile, nMpeg2Level, nQMin, nQMax;
    // On a little-endian machine the value 1 in a 32-bit field is a first byte of 1 and three
    // bytes of 0, which matches a bool followed by three cleared bytes.
    int32_t bVideoVbr, nVbrQMin, nVbrQMax, nVideoMinRate, nVideoMaxRate, nTwoPass;
    int32_t bAudioVbr, nAudioMinRate, nAudioMaxRate, nSampleRate, nChannels, nBytesPerSample, nAudioBitRate;
    int32_t nPcmFrameSize;
    uint32_t unread;
};
// 30 fields of 4 bytes make 120. The offsets are check points on the way: 15 fields precede
// bVideoVbr, 15 * 4 = 60, and 24 precede nSampleRate, 24 * 4 = 96. A field added or lost before a
// check point stops the build, but two fields swapped between check points do not.
static_assert(sizeof(FormatOptions) == 120 && offsetof(FormatOptions, bVideoVbr) == 60 &&
              offsetof(FormatOptions, nTwoPass) == 80 && offsetof(FormatOptions, nSampleRate) == 96 &&
              offsetof(FormatOptions, nPcmFrameSize) == 112);

// Shares function names with ISource but not their places: getUri() is at 3 here and at 9 there,
// counted from 0.
class IFormat : public virtual IBase {
public:
    virtual bool isOpen() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual P<IURI> getUri() = 0;
    virtual bool queryFlag() = 0;
    virtual String getPluginName() = 0;
    virtual int64_t queryValue(int64_t key) = 0;
};

class IVideoFormat : public virtual IFormat {
public:
    // A plain pointer and not a P. recordFormat asks for it after open() and copies the bytes at
    // once.
    virtual const FormatOptions* getOptions() = 0;
    virtual void writePicture(IZELPicture* picture) = 0;
    virtual int getPictureType() = 0;
};

class IAudioFormat : public virtual IFormat {
public:
    virtual int getSampleRate() = 0;
    virtual int getChannels() = 0;
    virtual int getBytesPerSample() = 0;
    virtual void setReservedParameter(int32_t first, int32_t second) = 0;
    virtual void setBitRate(int bitRate) = 0;
    virtual void writeAudio(const IAudioChunk* chunk) = 0;
};

struct MuxerOptions {
    uint32_t nSize;
};

// The output is named when the muxer is created; inputs are added one by one before mux() is
// called.
class IMuxer : public virtual IBase {
public:
    virtual bool queryFlag() = 0;
    virtual void addInput(const IURI* uri) = 0;
    virtual void mux(IMuxProgress* progress) = 0;
};

// The three creators take their options by pointer, and each of those records begins with its own
// size. createMuxer() has neither flags nor a reserved argument, unlike the other two.
class IZELPlugin : public virtual IBase {
public:
    virtual String getName() = 0;
    virtual int getVersion() = 0;
    virtual P<IPluginExtensions> getExtensions(unsigned flags) = 0;
    virtual P<ISource> createSource(const IURI* uri, unsigned flags, unsigned reserved,
                                    const SourceOptions* options) = 0;
    virtual P<IFormat> createFormat(const IURI* uri, unsigned flags, unsigned reserved,
                                    const FormatOptions* options) = 0;
    virtual P<IMuxer> createMuxer(const IURI* uri, const MuxerOptions* options) = 0;
};

// The plug-in's only export, by name.
using PluginEntryPoint = P<IZELPlugin> (*)(IPluginHost* host);

} // namespace foreign
