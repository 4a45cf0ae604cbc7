#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zel2::host {

// The user asked for something that makes no sense.
class CUsageError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// What follows a command's name, in UTF-8, split into files and options. Whatever is wrong throws CUsageError.
class CArguments {
public:
    using Names = std::initializer_list<std::string_view>;

    // An option takes a value, and a flag does not.
    explicit CArguments(std::span<const std::string> words, Names options = {}, Names flags = {});

    // There must be that many; `what` names them for the message: "one FILE".
    const std::vector<std::string>& getFiles(size_t fewest, size_t most, const std::string& what) const;

    bool has(const std::string& name) const { return values_.contains(name); }
    std::optional<std::string> getText(const std::string& name) const;
    int getPositive(const std::string& name, int fallback) const;
    // "0,1.5". Empty without the option.
    std::vector<double> getTimes(const std::string& name) const;
    // "640x480". Zeros without the option.
    std::pair<int, int> getSize(const std::string& name) const;

private:
    [[noreturn]] void refuse(const std::string& name, const std::string& expected) const;

    std::vector<std::string> files_;
    std::map<std::string, std::string> values_;
};

// The body of a program's wmain: hands `run` the words that follow the program's name, in UTF-8, and prints what it
// throws as an error, a CUsageError with `usageNote` after it. Returns the program's exit code.
int runCommandLine(int count, wchar_t** arguments, void (*run)(std::span<const std::string> words),
                   const std::string& usageNote);

} // namespace zel2::host
