#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/text/String.h"
#include "tests/data/storefiles/CutOffWrites.h"
#include "tests/data/storefiles/StoreKinds.h"
#include "tests/support/Matchers.h"
#include "tests/support/UnixTools.h"

namespace tavo {
namespace {

using testing::ElementsAre;

// Large files, so that a flush takes long; the XML store writes the whole file at every change.
struct Writer {
    const StoreKind& kind;
    const char* name;
    int64_t values;
    int64_t perGroup;
    int64_t perFlush;
    // The kill comes this long at most after the writer has opened the file.
    double maxDelaySeconds;
};

const Writer kJsonWriter = {kStoreKinds[0], "json", 100000, 0, 1000, 1.0};
const Writer kXmlWriter = {kStoreKinds[1], "xml", 20000, 200, 1, 0.5};

unsigned long environmentNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (const char each : text)
        result += each == '\'' ? std::string("'\\''") : std::string(1, each);
    return result + "'";
}

std::string writerProgram() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return String::fromWide(path.substr(0, path.find_last_of(L'\\') + 1) + L"test_store_writer.exe").toStdString();
}

// The file as the writer begins it: every value holds the change of its own index.
void beginFile(const Writer& writer, const ScratchFolder& folder) {
    if (std::string(writer.name) == "xml") {
        // Through the store, each value would write the whole file once more.
        std::string text = "\xEF\xBB\xBF<valuestore>\n";
        for (int64_t index = 0; index < writer.values; ++index) {
            if (index % writer.perGroup == 0)
                text += (index ? " />\n\t<" : "\t<") + cutoff::groupName(index / writer.perGroup);
            text += ' ' + cutoff::valueName(index) + "=\"" + cutoff::valueText(index) + '"';
        }
        folder.write(writer.kind.file, text + " />\n</valuestore>\n");
        return;
    }
    const auto store = writer.kind.open(folder.uri(writer.kind.file));
    const cutoff::WriterValues values(store, writer.values, writer.perGroup);
    for (int64_t index = 0; index < writer.values; ++index)
        values.set(index, index);
    store->flush();
}

// Empty when the file opens and holds one moment of the writer, the end of a flush; else what is wrong with it.
std::string whatIsWrong(const Writer& writer, const ScratchFolder& folder) {
    if (!folder.exists(writer.kind.file))
        return "there is no file";
    std::vector<int64_t> changes(static_cast<size_t>(writer.values));
    try {
        const cutoff::WriterValues values(writer.kind.open(folder.uri(writer.kind.file)), writer.values,
                                          writer.perGroup, StoreMode::kRead);
        for (int64_t index = 0; index < writer.values; ++index) {
            const std::string text = values.get(index).toStdString();
            const std::optional<int64_t> change = cutoff::changeOf(text);
            if (!change)
                return "value " + std::to_string(index) + " holds '" + text + "'";
            changes[static_cast<size_t>(index)] = *change;
        }
    } catch (const CException& error) {
        return "the file does not open: " + error.getDescription().toStdString();
    }
    const int64_t last = *std::ranges::max_element(changes);
    if ((last + 1) % writer.perFlush != 0)
        return "change " + std::to_string(last) + " is not the last of a flush";
    int64_t wrong = 0, first = -1;
    for (int64_t index = 0; index < writer.values; ++index) {
        if (changes[static_cast<size_t>(index)] != cutoff::expectedChange(index, last, writer.values)) {
            ++wrong;
            first = first < 0 ? index : first;
        }
    }
    if (wrong)
        return std::to_string(wrong) + " values are not of change " + std::to_string(last) + "'s moment, the first " +
               std::to_string(first);
    return {};
}

// A writer killed at any moment leaves the old file or the new one whole, and no new file stays once a later flush
// has ended.
void killWhileFlushing(const Writer& writer) {
    // ZEL2_STORE_KILLS sets how often; a kill of the JSON writer takes about 2 s on i686, of the XML writer 0.6 s.
    const unsigned long kills = environmentNumber("ZEL2_STORE_KILLS", 20);
    const auto seed = static_cast<unsigned>(environmentNumber("ZEL2_STORE_SEED", std::random_device()()));
    SCOPED_TRACE("ZEL2_STORE_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    const ScratchFolder folder;
    beginFile(writer, folder);
    const std::string command = "\"$WINE\" " + quoted(writerProgram()) + ' ' + writer.name + ' ' +
                                quoted(folder.path(writer.kind.file).string()) + ' ' + std::to_string(writer.values) +
                                ' ' + std::to_string(writer.perGroup) + ' ' + std::to_string(writer.perFlush) +
                                " ready";
    int broken = 0;
    for (unsigned long kill = 1; kill <= kills; ++kill) {
        const double delay = std::uniform_real_distribution<double>(0, writer.maxDelaySeconds)(random);
        // Once the writer has opened the file, the Unix side kills it outright: nothing of it runs any more.
        const CommandResult result = tryUnix(
            folder, command +
                        " & writer=$!; while [ ! -e ready ] && kill -0 $writer 2>/dev/null; do sleep 0.02; done; " +
                        "sleep " + std::to_string(delay) + "; kill -9 $writer; wait $writer; echo $?; rm -f ready");
        ASSERT_EQ(result.output, "137\n") << "the writer was not killed: " << result.errors;
        if (const std::string wrong = whatIsWrong(writer, folder); !wrong.empty()) {
            ++broken;
            ADD_FAILURE() << "after kill " << kill << ", " << delay << " s after the writer opened the file: " << wrong;
            // The next writer begins where the file is whole again.
            std::filesystem::remove(folder.path(writer.kind.file));
            beginFile(writer, folder);
        }
    }
    EXPECT_EQ(broken, 0) << "of " << kills << " kills";

    const auto store = writer.kind.open(folder.uri(writer.kind.file));
    store->setString("after", "the kills");
    store->flush();
    EXPECT_THAT(listFolder(folder), ElementsAre(writer.kind.file));
}

TEST(CutOffFlushes, OfTheJsonStore) {
    killWhileFlushing(kJsonWriter);
}

TEST(CutOffFlushes, OfTheXmlStore) {
    killWhileFlushing(kXmlWriter);
}

} // namespace
} // namespace tavo
