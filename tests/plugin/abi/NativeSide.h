#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text/String.h"
#include "tests/plugin/abi/Answers.h"

namespace hostcheck {

// The project's own host, built with the real declarations. It supplies what a host hands the plug-in, and makes the
// same calls through its own plug-in object, to compare answers with. Objects cross as the address of the face that
// each function names, since the other side declares that face itself.
class NativeSide {
public:
    NativeSide();
    NativeSide(const NativeSide&) = delete;
    NativeSide& operator=(const NativeSide&) = delete;
    ~NativeSide();

    // In one scratch folder, which both hosts use.
    void ffmpeg(const std::string& arguments) const;
    std::string read(const std::string& name) const;

    // An IURI, which lives as long as this.
    const void* uri(const std::string& name);
    // An IMemoryManager.
    void* memoryManager() const;
    tavo::String extensionOf(const void* uri) const;
    // What `serialize` writes to the IDataOutStream that it gets.
    std::string serialized(const std::function<void(void* out)>& serialize) const;
    // An IDataInStream over the bytes, which lives as long as this.
    void* dataIn(const std::string& bytes);

    // The casts, which go by the interfaces' names: from ISource and from IFormat.
    void* videoSourceOf(void* source) const;
    void* audioSourceOf(void* source) const;
    void* videoFormatOf(void* format) const;
    void* audioFormatOf(void* format) const;

    // What the project's own host gets from the calls of CallSequence.h of the same names.
    Answers plugin();
    Answers source(const std::string& file);
    Answers pictures(const std::string& file, int maxWidth);
    Answers format(unsigned flags, const std::string& output, const std::string& input);
    Answers muxer(const std::string& output, const std::vector<std::string>& inputs);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace hostcheck
