#pragma once

#include "data/stream/Streams.h"

namespace tavo {

// A stream that also takes typed values. Whoever serializes supplies it, and so decides how they are encoded.
//
// Here and in IDataInStream, the reserved functions keep the others at their places in the binary contract.
class IDataOutStream : public virtual IOutStream {
public:
    virtual void writeBool(bool value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeInt(int value) = 0;
    virtual void reservedOutSlot3() {}
    virtual void reservedOutSlot4() {}
    virtual void reservedOutSlot5() {}
    virtual void reservedOutSlot6() {}
    virtual void reservedOutSlot7() {}
    virtual void reservedOutSlot8() {}
    virtual void reservedOutSlot9() {}
    virtual void writeString(const String& value) = 0;
};

// Reads back what an IDataOutStream wrote. Data that ends early throws CEndOfStreamError.
class IDataInStream : public virtual IInStream {
public:
    virtual bool readBool() = 0;
    virtual double readDouble() = 0;
    virtual int readInt() = 0;
    virtual void reservedInSlot3() {}
    virtual void reservedInSlot4() {}
    virtual void reservedInSlot5() {}
    virtual void reservedInSlot6() {}
    virtual void reservedInSlot7() {}
    virtual void reservedInSlot8() {}
    virtual void reservedInSlot9() {}
    virtual void reservedInSlot10() {}
    virtual void reservedInSlot11() {}
    virtual void reservedInSlot12() {}
    virtual void readString(String& value) = 0;
};

class ISerializable : public virtual IBase {
public:
    virtual void serialize(IDataOutStream* out) const = 0;
    // False when the data describes no valid object. The stream's errors pass through.
    virtual bool deserialize(IDataInStream* in) = 0;
};

} // namespace tavo
