#include <windows.h>

#include "core/log/ILog.h"
#include "core/object/TUniqueHandle.h"
#include "core/thread/IDynamicLibrary.h"
#include "plugin/CPlugin.h"
#include "plugin/CTavoToZelLog.h"
#include "plugin/ffmpeg/FFmpeg.h"
#include "tests/support/TestHost.h"

namespace zel2::common {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Stands in for a debugger, which gets each text as an exception.
class DebuggerOutput {
public:
    DebuggerOutput() { texts.clear(); }

    static inline std::vector<std::string> texts;

private:
    static LONG WINAPI record(EXCEPTION_POINTERS* pointers) {
        const EXCEPTION_RECORD& exception = *pointers->ExceptionRecord;
        if (exception.ExceptionCode == DBG_PRINTEXCEPTION_C)
            texts.emplace_back(reinterpret_cast<const char*>(exception.ExceptionInformation[1]));
        return EXCEPTION_CONTINUE_SEARCH;
    }

    TUniqueHandle<void*, RemoveVectoredExceptionHandler> handler_{AddVectoredExceptionHandler(TRUE, record)};
};

TEST(ZELError, TellsTheDebuggerUnlessItHasAURI) {
    const ScratchFolder folder;
    const P<IURI> uri = folder.uri("a.mp4");
    const DebuggerOutput debugger;
    const CZELError plain("No codec");
    const P<CException> clone = CZELError("100%s for ", uri.get()).clone();

    EXPECT_THAT(debugger.texts, ElementsAre("No codec", "\n"));
    EXPECT_EQ(plain.getDescription(), "No codec");
    EXPECT_EQ(clone->getDescription(), "100%s for  Uri: " + uri->toString());
    EXPECT_EQ(clone->getName(), "CZELError");
    EXPECT_NE(cast<CZELError>(clone.get()), nullptr);
}

TEST(HostLogBridge, TranslatesLevelsBothWays) {
    struct CLog : CRecordingLog {
        int getLevel() const override { return level; }
        int level = 0;
    };
    const auto log = createObject<CLog>();
    CTavoToZelLog bridge(log.get());
    bridge.logDebug("any", "debug");
    bridge.logInfo("any", "info");
    bridge.logWarning("any", "warning");
    bridge.logError("any", "error");
    bridge.log(7, "any", "above", 0, 0);
    bridge.log(-1, "any", "below", 0, 0);
    bridge.logException("any", CError("thrown"));
    EXPECT_THAT(log->getMessages(3), ElementsAre("debug"));
    EXPECT_THAT(log->getMessages(2), ElementsAre("info"));
    EXPECT_THAT(log->getMessages(1), ElementsAre("warning"));
    EXPECT_THAT(log->getMessages(0), ElementsAre("error", "above", "below", "thrown"));

    for (const auto& [hostLevel, level] : {std::pair{0, 3}, {1, 2}, {2, 1}, {3, 0}, {9, 3}, {-1, 3}}) {
        log->level = hostLevel;
        EXPECT_EQ(bridge.getLogLevel(), level) << hostLevel;
    }
}

// Not through the DLL, whose log manager is out of a host's reach.
TEST(HostLogBridge, AllEndWithTheFirstPluginThatEnds) {
    const auto host = createObject<CTestHost>();
    const auto survivor = createObject<ffmpeg::CPlugin>(host.get());
    {
        const ffmpeg::CPlugin second(host.get());
        getLogManager()->logWarning("any", "twice");
    }
    getLogManager()->logWarning("any", "never");
    const ffmpeg::CPlugin third(host.get());
    getLogManager()->logWarning("any", "once");
    EXPECT_THAT(host->log->getMessages(IHostLog::kWarning), ElementsAre("twice", "twice", "once"));
}

TEST(HostLogBridge, DoesNotKeepTheLogAfterItsEnd) {
    struct CLog : CRecordingLog {
        std::shared_ptr<int> life = std::make_shared<int>();
    };
    auto log = createObject<CLog>();
    const std::weak_ptr<int> life = log->life;
    registerHostLog(nullptr);
    registerHostLog(log.get());
    log = nullptr;
    EXPECT_FALSE(life.expired());
    unregisterHostLogs();
    EXPECT_TRUE(life.expired());
}

TEST(FFmpegLog, ErrorsGoToTheDebuggerUntilTheDllIsUnloaded) {
    // A copy, because other tests keep the original loaded.
    const ScratchFolder folder;
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    copy_file(std::filesystem::path(program).replace_filename("zel2_ffmpeg.dll"), folder.path("copy.dll"));
    P<IDynamicLibrary> library = getDynamicLibraryLoader()->load(String::fromWide(folder.path("copy.dll").native()));
    ASSERT_TRUE(library);
    reinterpret_cast<PluginEntryPoint>(library->getProcAddress(kPluginEntryPoint))(createObject<CTestHost>().get());

    const DebuggerOutput debugger;
    av_log(nullptr, AV_LOG_WARNING, "dropped");
    av_log(nullptr, AV_LOG_ERROR, "%s %d", "frame", 7);
    av_log(nullptr, AV_LOG_FATAL, "%s", std::string(100'000, 'x').c_str());
    EXPECT_THAT(debugger.texts, ElementsAre("frame 7", testing::StartsWith("xxx")));

    library = nullptr;
    ASSERT_EQ(GetModuleHandleW(L"copy.dll"), nullptr);
    debugger.texts.clear();
    av_log(nullptr, AV_LOG_ERROR, "FFmpeg logs by itself again\n");
    EXPECT_THAT(debugger.texts, IsEmpty());
}

} // namespace
} // namespace zel2::common
