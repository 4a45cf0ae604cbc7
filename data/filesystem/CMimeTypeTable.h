#pragma once

#include <string>
#include <string_view>

namespace tavo {

// Names the MIME type of a file extension. It has no state, so it costs nothing to make and is safe on any thread.
class CMimeTypeTable {
public:
    // `extension` includes its dot, and may be in any case. Empty for an unknown one.
    std::string getMimeTypeForExtension(std::string_view extension) const;
};

} // namespace tavo
