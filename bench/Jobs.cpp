/*
 * Turns a job into the words of a child process's command line and back, with one table of kinds
 * serving both directions. toArguments leaves out whatever is unset, and parseJob fills the same
 * fields again from the words that are there. A field added to one function needs its counterpart
 * in the other, or the child's job differs from its parent's.
 */
#include <algorithm>
#include <iterator>

#include "Works.h"
#include "examples/host/Arguments.h"
#include "examples/host/Console.h"

namespace zel2::bench {
namespace {

using host::CUsageError;

struct KindName {
    WorkKind kind;
    std::string_view name;
};

// Every WorkKind needs a row here, since toArguments uses what it finds without a check.
constexpr KindName kKindNames[] = {
    {WorkKind::Decode, "decode"},
    {WorkKind::Seek, "seek"},
    {WorkKind::Convert, "convert"},
    {WorkKind::EncodeVideo, "encode-video"},
    {WorkKind::EncodeAudio, "encode-audio"},
    {WorkKind::Mux, "mux"},
};

} // namespace

std::vector<std::string> toArguments(const Job& job) {
    std::vector<std::string> words = {std::string(std::ranges::find(kKindNames, job.kind, &KindName::kind)->name)};
    words.insert(words.end(), job.files.begin(), job.files.end());
    const auto add = [&](bool wanted, const std::string& name, const std::string& value = {}) {
        if (!wanted)
            return;
        words.push_back(name);
        // An empty value adds the name alone, which is how the flags are written.
        if (!value.empty())
            words.push_back(value);
    };
    add(!job.output.empty(), "--out", job.output);
    add(job.video, "--video");
    add(job.audio, "--audio");
    add(job.threads, "--threads");
    add(job.maxSize.first > 0, "--max", host::formatSize(job.maxSize.first, job.maxSize.second));
    add(job.size.first > 0, "--size", host::formatSize(job.size.first, job.size.second));
    std::string seeks;
    // All times travel as one word with six decimals each: 1.5 and 20 become "1.500000,20.000000".
    for (const double seconds : job.seeks)
        seeks += (seeks.empty() ? "" : ",") + std::to_string(seconds);
    add(!seeks.empty(), "--seek", seeks);
    add(job.count > 0, "--count", std::to_string(job.count));
    return words;
}

Job parseJob(std::span<const std::string> words) {
    if (words.empty())
        throw CUsageError("measure needs a work");
    const auto kind = std::ranges::find(kKindNames, words[0], &KindName::name);
    if (kind == std::end(kKindNames))
        throw CUsageError("unknown work " + words[0]);
    // The first word is the kind, so files and options start at the second. Options that take a
    // value are listed apart from plain flags.
    const host::CArguments arguments(words.subspan(1), {"--out", "--max", "--size", "--seek", "--count"},
                                     {"--video", "--audio", "--threads"});
    return {.kind = kind->kind,
            .files = arguments.getFiles(1, 2, "one or two files"),
            .output = arguments.getText("--out").value_or(""),
            .video = arguments.has("--video"),
            .audio = arguments.has("--audio"),
            .threads = arguments.has("--threads"),
            .maxSize = arguments.getSize("--max"),
            .size = arguments.getSize("--size"),
            .seeks = arguments.getTimes("--seek"),
            .count = arguments.getPositive("--count", 0)};
}

} // namespace zel2::bench
