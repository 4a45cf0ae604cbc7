#include "Host.h"

#include <windows.h>

#include <tuple>

#include "Console.h"
#include "core/error/Win32Error.h"
#include "data/uri/IPathes.h"

namespace zel2::host {
namespace {

class CLog : public CObject, public virtual IHostLog {
public:
    int getLevel() const override { return kError; }

    // Sources write without asking for the level.
    void write(int level, const String& message) override {
        if (level <= getLevel())
            printError(message.toStdString());
    }

    void writeException(int level, const CException& exception) override { write(level, exception.getDescription()); }
};

class CHost : public CObject, public virtual IPluginHost {
public:
    explicit CHost(Threading threading) : threading_(threading) {}

    P<IMemoryManager> getMemoryManager() override { return memory_; }
    bool isThreadingEnabled() override { return threading_ == Threading::On; }
    P<IHostLog> getLog() override { return log_; }
    String getExtension(const IURI* uri) override { return uri->getExtension(); }
    uint64_t getCodecMask() override { return kAllCodecs; }

private:
    const Threading threading_;
    const P<IMemoryManager> memory_ = newDefaultMemoryManager();
    const P<IHostLog> log_ = createObject<CLog>();
};

} // namespace

P<IZELPlugin> loadPlugin(Threading threading) {
    // The current folder holds the user's files, and no library is to be taken from there.
    SetDllDirectoryW(L"");
    // Never unloaded: an error that the plug-in throws needs its code until main has printed it.
    const HMODULE library = LoadLibraryW(L"zel2_ffmpeg.dll");
    const FARPROC address = library ? GetProcAddress(library, kPluginEntryPoint) : nullptr;
    if (!address) {
        const DWORD code = GetLastError();
        throw CError("cannot load zel2_ffmpeg.dll: " + win32::getSystemErrorText(code));
    }
    const auto create = reinterpret_cast<PluginEntryPoint>(reinterpret_cast<void*>(address));
    return create(createObject<CHost>(threading).get());
}

P<IURI> uriFromArgument(const std::string& path) {
    if (path.empty())
        throw CUsageError("a file name is empty");
    // Wine reads a path that begins with "/" as a Unix path here, whatever the current drive.
    const std::wstring given = String::fromUTF8(path).toWide();
    std::wstring full(GetFullPathNameW(given.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), full.size(), full.data(), nullptr);
    if (length == 0 || length >= full.size())
        throw CUsageError("\"" + path + "\" is not a valid path");
    full.resize(length);
    return uriFromPath(String::fromWide(full));
}

SourceOptions getSourceOptions(const CArguments& arguments) {
    SourceOptions options = kDefaultSourceOptions;
    options.nSampleRate = arguments.getPositive("--rate", options.nSampleRate);
    options.nChannels = arguments.getPositive("--channels", options.nChannels);
    options.nBytesPerSample = arguments.getPositive("--bytes", options.nBytesPerSample);
    std::tie(options.nMaxWidth, options.nMaxHeight) = arguments.getSize("--max");
    return options;
}

} // namespace zel2::host
