/*
 * Turns a command's words into files and options, and turns whatever a command throws into a
 * message and an exit code. The constructor sorts the words once, and the typed getters parse a
 * value only when a command asks for it, so a malformed number surfaces at that call. They share
 * parseNumbers(), whose empty result means bad text, and refuse(), which raises the usage error.
 * runCommandLine() wraps all this and lets none of the three exception kinds it names escape.
 */
#include "Arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "Console.h"
#include "core/error/CException.h"

namespace zel2::host {
namespace {

// Empty unless every part of the text is a finite number that is not negative.
template <class Number>
std::vector<Number> parseNumbers(std::string_view text, char separator) {
    std::vector<Number> numbers;
    const char* const end = text.data() + text.size();
    for (const char* next = text.data();;) {
        Number number{};
        const auto [stop, error] = std::from_chars(next, end, number);
        // Rejects an overflowing number and any stray character: for int, "1.5" stops at the dot,
        // which is neither the end nor the separator. The finite test is needed because from_chars
        // accepts "inf" and "nan".
        if (error != std::errc() || !std::isfinite(number) || number < 0 || (stop != end && *stop != separator))
            return {};
        numbers.push_back(number);
        if (stop == end)
            return numbers;
        // After a trailing separator, as in "1,", this equals end. The next round then finds no
        // digits and refuses the whole text.
        next = stop + 1;
    }
}

} // namespace

CArguments::CArguments(std::span<const std::string> words, Names options, Names flags) {
    for (auto word = words.begin(); word != words.end(); ++word) {
        // Refers to the element and not to the iterator, so it still names the option after ++word
        // below has moved on to the value.
        const std::string& name = *word;
        if (!name.starts_with("--")) {
            files_.push_back(name);
            continue;
        }
        const bool takesValue = std::ranges::count(options, name) > 0;
        if (!takesValue && std::ranges::count(flags, name) == 0)
            throw CUsageError("unknown option " + name);
        // Steps onto the value, which the loop's own increment then skips. A value may start with
        // one dash but not with two.
        if (takesValue && (++word == words.end() || word->starts_with("--")))
            throw CUsageError(name + " needs a value");
        // A flag is stored with an empty text, so that has() finds it. emplace() leaves an
        // existing entry alone and reports that, which catches repeats.
        if (!values_.emplace(name, takesValue ? *word : "").second)
            throw CUsageError(name + " is given twice");
    }
}

// The result refers to a member, so it must not outlive this object.
const std::vector<std::string>& CArguments::getFiles(size_t fewest, size_t most, const std::string& what) const {
    if (files_.size() < fewest || files_.size() > most)
        throw CUsageError("expected " + what + ", but got " + std::to_string(files_.size()));
    return files_;
}

std::optional<std::string> CArguments::getText(const std::string& name) const {
    return has(name) ? std::optional(values_.at(name)) : std::nullopt;
}

int CArguments::getPositive(const std::string& name, int fallback) const {
    if (!has(name))
        return fallback;
    const std::vector<int> numbers = parseNumbers<int>(values_.at(name), ',');
    // "3,4" yields two numbers, and "-3" or "abc" none, so the one size test covers them all.
    if (numbers.size() != 1 || numbers[0] == 0)
        refuse(name, "a whole number above 0");
    return numbers[0];
}

std::vector<double> CArguments::getTimes(const std::string& name) const {
    if (!has(name))
        return {};
    std::vector<double> times = parseNumbers<double>(values_.at(name), ',');
    if (times.empty())
        refuse(name, "seconds such as 0,1.5");
    return times;
}

std::pair<int, int> CArguments::getSize(const std::string& name) const {
    if (!has(name))
        return {};
    const std::vector<int> sides = parseNumbers<int>(values_.at(name), 'x');
    if (sides.size() != 2)
        refuse(name, "a size such as 640x480");
    return {sides[0], sides[1]};
}

// The option must be present, since at() throws otherwise. The getters check has() before they
// come here.
void CArguments::refuse(const std::string& name, const std::string& expected) const {
    throw CUsageError(name + " takes " + expected + ", not \"" + values_.at(name) + "\"");
}

int runCommandLine(int count, wchar_t** arguments, void (*run)(std::span<const std::string> words),
                   const std::string& usageNote) {
    try {
        std::vector<std::string> words;
        for (int i = 1; i < count; ++i)
            words.push_back(tavo::String::fromWide(arguments[i]).toStdString());
        run(words);
        return EXIT_SUCCESS;
    } catch (const CUsageError& error) {
        // CUsageError is a std::exception too, so its handler has to stay ahead of that one or the
        // usage note would be lost.
        printError(std::string("error: ") + error.what() + usageNote);
    } catch (const tavo::CException& error) {
        printError("error: " + error.getDescription().toStdString());
    } catch (const std::exception& error) {
        printError(std::string("error: ") + error.what());
    }
    return EXIT_FAILURE;
}

} // namespace zel2::host
