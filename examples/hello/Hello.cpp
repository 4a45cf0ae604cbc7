// The smallest host: counts the pictures of a film.
#include <windows.h>

#include <cstdio>

#include "core/object/Cast.h"
#include "data/uri/IPathes.h"
#include "plugin/api/IZELPlugin.h"

using namespace tavo;
using namespace zel2::common;

// The host object that the plug-in calls back into. It is its own log, so getLog() hands out this
// same object, and writeException() goes through write() so that both share one level filter.
class CHost : public CObject, public virtual IPluginHost, public virtual IHostLog {
    P<IMemoryManager> getMemoryManager() override { return memory_; }
    bool isThreadingEnabled() override { return true; }
    P<IHostLog> getLog() override { return this; }
    String getExtension(const IURI* uri) override { return uri->getExtension(); }
    uint64_t getCodecMask() override { return kAllCodecs; }
    int getLevel() const override { return kError; }
    void write(int level, const String& text) override {
        // Applies the limit that getLevel() reports, so text above kError is dropped even if a
        // caller does not ask first.
        if (level <= kError)
            std::fprintf(stderr, "%s\n", text.toStdString().c_str());
    }
    void writeException(int level, const CException& error) override { write(level, error.getDescription()); }
    const P<IMemoryManager> memory_ = newDefaultMemoryManager();
};

// The try block spans the whole function, so source and plugin are already destroyed when the
// handler runs.
int wmain(int count, wchar_t** arguments) try {
    // Never unloaded: an exception from the plug-in needs its code until it has been caught.
    void* const entry = reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"zel2_ffmpeg.dll"), kPluginEntryPoint));
    // The count is tested before arguments[1] is read further down.
    if (count != 2 || !entry) {
        std::fputs("usage: zel2_hello FILE, beside zel2_ffmpeg.dll\n", stderr);
        return 2;
    }
    const P<IZELPlugin> plugin = reinterpret_cast<PluginEntryPoint>(entry)(createObject<CHost>().get());
    const P<ISource> source =
        plugin->createSource(uriFromPath(String::fromWide(arguments[1])).get(), kReadVideo, 0, nullptr);
    source->open();
    IVideoSource* const video = castOrThrow<IVideoSource>(source.get());
    int pictures = 0;
    // An empty result ends the loop. No picture is kept, so memory does not grow with the film.
    while (video->getNextPicture())
        ++pictures;
    std::printf("%d pictures of %dx%d\n", pictures, video->getWidth(), video->getHeight());
    return 0;
} catch (const CException& error) {
    std::fprintf(stderr, "%s\n", error.getDescription().toStdString().c_str());
    return 1;
}
