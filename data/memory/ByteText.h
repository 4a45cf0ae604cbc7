#pragma once

#include <cstdint>

#include "core/text/String.h"
#include "data/memory/IMemoryManager.h"

// Bytes as hexadecimal or Base64 text. A negative count, length or offset throws CInvalidArgError.
namespace tavo {

// Stores the bytes from `offset` on and ends the block behind them. An odd last character is ignored. Any other that
// is no digit throws CParseError, and the bytes before it stay stored.
void hexToBytes(const String& hex, IMemoryBlock* block, int offset);
// In lower case.
String bytesToHex(const uint8_t* bytes, int count);

// From 0 to 63, or -1 outside the alphabet.
int base64Value(char digit);
// As in RFC 4648: padded, without line breaks.
String encodeBase64(const uint8_t* data, int length);
// Reads whole groups of four characters. Malformed text gives wrong bytes, never an error. `manager` may be null.
P<IMemoryBlock> decodeBase64(const char* text, int length, IMemoryManager* manager = nullptr);

} // namespace tavo
