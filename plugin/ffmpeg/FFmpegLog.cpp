#include "plugin/ffmpeg/FFmpegLog.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "core/object/CGlobalObjFactory.h"
#include "core/object/CObject.h"
#include "plugin/ffmpeg/FFmpeg.h"

// As FFmpeg's header declares it, its address would be that of a jump in this module, which is unloaded with it.
// NOLINTNEXTLINE(clang-diagnostic-dll-attribute-on-redeclaration)
extern "C" __declspec(dllimport) void av_log_default_callback(void*, int, const char*, va_list);

namespace zel2::ffmpeg {
namespace {

void ffmpegLogCallback(void*, int level, const char* format, va_list arguments) noexcept {
    if (level > AV_LOG_ERROR)
        return;
    char text[1024] = {};
    std::vsnprintf(text, sizeof(text), format, arguments);
    OutputDebugStringA(text);
}

// FFmpeg's libraries may stay in the process after this one, and must not call into it then.
struct CCallbackRemover : CObject {
    ~CCallbackRemover() override { av_log_set_callback(av_log_default_callback); }
};

P<CCallbackRemover> createCallbackRemover() {
    return createObject<CCallbackRemover>();
}

} // namespace

void installFFmpegLog() {
    getSingleton<createCallbackRemover>();
    av_log_set_callback(ffmpegLogCallback);
}

} // namespace zel2::ffmpeg
