/*
 * Collects what the hooked OutputDebugString functions receive in one global string, guarded by a
 * mutex because any thread may write.
 */
#include "tests/support/DebugOutput.h"

#include <windows.h>

#include <cstring>
#include <mutex>

namespace tavo {
namespace {

std::mutex mutex;
std::wstring written;

void WINAPI writeWide(LPCWSTR text) {
    const std::lock_guard lock(mutex);
    written += text;
}

void WINAPI writeNarrow(LPCSTR text) {
    const std::lock_guard lock(mutex);
    // Widens each byte by itself without a code page, so only ASCII text comes out as written.
    written.append(text, text + std::strlen(text));
}

} // namespace

DebugOutput::DebugOutput()
    : wide_(kTestProgram, "OutputDebugStringW", writeWide), narrow_(kTestProgram, "OutputDebugStringA", writeNarrow) {
    // The text outlives each object, so an earlier one's output is dropped here.
    clear();
}

std::wstring DebugOutput::getText() const {
    const std::lock_guard lock(mutex);
    return written;
}

void DebugOutput::clear() {
    const std::lock_guard lock(mutex);
    written.clear();
}

} // namespace tavo
