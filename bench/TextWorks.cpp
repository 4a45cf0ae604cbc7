/*
 * Times string searches, tokenizing and JSON parsing on texts of three sizes and prints a row for
 * each wanted work. A Work pairs a function that builds UTF-8 of a given size with one that goes
 * over the converted String once. nanosecondsPerByte repeats the second until it has enough times
 * and divides their median by the bytes, and printTextTimes chooses the works and lays out the
 * table.
 */
#include "TextWorks.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Measure.h"
#include "core/text/String.h"
#include "core/text/Tokenizers.h"
#include "data/store/CJsonParser.h"
#include "examples/host/Console.h"

namespace zel2::bench {
namespace {

using tavo::IString;
using tavo::String;

constexpr int kSizes[] = {256 << 10, 1 << 20, 4 << 20};
// A run is repeated until it has taken this long, and at least kLeastRepeats times; the median counts.
constexpr double kLeastSeconds = 0.3;
constexpr int kLeastRepeats = 3;

// UTF-8 with a character of two bytes in each phrase, so that positions cannot be byte offsets.
const std::string kPhrase = "lorem ipsum dol\xC3\xB6r sit amet, ";
const std::string kRecord = R"({"name": "item \u00e4", "value": 12.5, "count": 42, "tags": [1, 2, 3], "on": true}, )";

std::string repeatToSize(const std::string& piece, int size) {
    std::string text;
    text.reserve(size + piece.size());
    // Adds whole pieces only, so no character is cut and the text never exceeds size. The phrase
    // has 29 bytes and fits 9039 times into 256 KiB, giving 262131 of 262144 bytes.
    while (text.size() + piece.size() <= static_cast<size_t>(size))
        text += piece;
    return text;
}

// Whatever the work returns is kept here, so that the compiler cannot drop the work.
volatile size_t keptResults = 0;

struct Work {
    const char* name;
    // UTF-8 of about that many bytes.
    std::function<std::string(int size)> makeText;
    // Returns a number that comes out of the work, for keptResults.
    std::function<size_t(const String& text)> run;
};

// The list is built on the first call and lives until the process ends, so pointers to its works
// stay valid.
const std::vector<Work>& getWorks() {
    const auto phrases = [](int size) { return repeatToSize(kPhrase, size); };
    static const std::vector<Work> works = {
        {"find a missing word", phrases,
         [](const String& text) { return static_cast<size_t>(text->findLatin1("consectetur").charIndex + 1); }},
        {"find a missing word from the end, case ignored", phrases,
         [](const String& text) {
             // The phrase does not contain this word in either case, so the search cannot stop
             // early.
             return static_cast<size_t>(text->findLastNoCaseLatin1("CONSECTETUR").charIndex + 1);
         }},
        {"find every word, position by position", phrases,
         [](const String& text) {
             size_t count = 0;
             // Goes on one character after each hit. The word cannot overlap itself, so the count
             // is the number of phrases.
             for (IString::Position at = text->findLatin1("ipsum"); at.isFound();
                  at = text->findLatin1("ipsum", text->movePosition(at, 1)))
                 ++count;
             return count;
         }},
        {"replace every word", phrases,
         [](const String& text) { return static_cast<size_t>(text.replace("ipsum", "IPSUM!").getLength()); }},
        {"tokens at each comma, by position", phrases,
         [](const String& text) {
             size_t count = 0;
             for (IString::Position at = IString::kBegin; at != IString::kEnd;) {
                 // The call itself moves `at` past the token; nothing else in the loop does, and
                 // the loop ends when it reaches kEnd.
                 const tavo::P<IString> token = text->nextTokenChar(at, U',');
                 count += token && !token->isNull();
             }
             return count;
         }},
        {"tokens at each comma, by CStringTokenizerEnum", phrases,
         [](const String& text) {
             tavo::CStringTokenizerEnum tokens(text, L',');
             size_t count = 0;
             while (tokens.hasMoreElements())
                 count += !tokens.nextElement().isNull();
             return count;
         }},
        {"parse JSON", [](int size) { return "[" + repeatToSize(kRecord, size - 16) + "{}]"; },
         [](const String& text) {
             // Each run creates its own parser, so that is part of the time.
             return static_cast<size_t>(tavo::createObject<tavo::CJsonParser>()->parseText(text) != nullptr);
         }},
    };
    return works;
}

double nanosecondsPerByte(const Work& work, int size) {
    const std::string bytes = work.makeText(size);
    // Converted before any clock starts, so that only the work on the String is measured.
    const String text = String::fromUTF8(bytes);
    std::vector<double> times;
    double total = 0;
    size_t kept = 0;
    // Both limits must be met. Work of 1 ms runs about 300 times; work of 200 ms passes 0.3 s
    // after two runs but still gets its third.
    while (std::ssize(times) < kLeastRepeats || total < kLeastSeconds) {
        const CStopwatch clock;
        kept += work.run(text);
        times.push_back(clock.getSeconds());
        total += times.back();
    }
    // Written out because C++20 deprecates += on a volatile.
    keptResults = keptResults + kept;
    // Uses the real length of the text, which can be a little below size. A median of 1 ms over
    // 1000000 bytes gives 1 ns.
    return median(times) * 1e9 / bytes.size();
}

} // namespace

void printTextTimes(const std::function<bool(const std::string&)>& isWanted) {
    // The heading names the whole table, so that asking for it by that name keeps every work.
    const char* heading = "text work, nanoseconds per byte";
    const bool all = isWanted(heading);
    std::vector<const Work*> wanted;
    for (const Work& work : getWorks()) {
        if (all || isWanted(work.name))
            wanted.push_back(&work);
    }
    // Returns before the blank line and the heading, so an unwanted table leaves no trace in the
    // output.
    if (wanted.empty())
        return;
    host::printLine("");
    char line[256];
    std::snprintf(line, sizeof line, "%-52s %9s %9s %9s", heading, "256 KiB", "1 MiB", "4 MiB");
    host::printLine(line);
    for (const Work* work : wanted) {
        int used = std::snprintf(line, sizeof line, "%-52s", work->name);
        // `used` is the end of the row so far, and each column of 10 characters goes behind it. A
        // usual row has 52 + 3 * 10 = 82 characters, well within the buffer.
        for (const int size : kSizes)
            used += std::snprintf(line + used, sizeof line - used, " %9.2f", nanosecondsPerByte(*work, size));
        host::printLine(line);
    }
}

} // namespace zel2::bench
