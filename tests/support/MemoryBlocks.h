#pragma once

#include <string>
#include <string_view>

#include "data/memory/CMemoryBlock.h"

// Blocks to and from strings, which tests can write down and compare.
namespace tavo {

inline P<IMemoryBlock> blockOf(std::string_view bytes) {
    return createObject<CMemoryBlock>(static_cast<int>(bytes.size()), bytes.data());
}

inline std::string contentOf(const P<IMemoryBlock>& block) {
    const auto* first = static_cast<const char*>(block->getConstData());
    return {first, first + block->getSize()};
}

} // namespace tavo
