#include <array>
#include <cstdint>
#include <string_view>

#include "data/filesystem/IIconFactory.h"
#include "win32/files/CFileSystem.h"

// The icon of a file without one of its own.
namespace tavo::win32 {
namespace {

constexpr int kIconSize = 16;
constexpr int kBytesPerPixel = 4;

struct Colour {
    char symbol;
    uint8_t red, green, blue, alpha;
};

// Half-transparent corners and a faint shadow soften its edges.
constexpr std::array<Colour, 9> kPalette{{
    {'.', 0, 0, 0, 0},
    {',', 64, 64, 64, 96},
    {'o', 64, 64, 64, 255},
    {'l', 224, 224, 224, 255},
    {'m', 176, 176, 176, 255},
    {'d', 128, 128, 128, 255},
    {'s', 48, 48, 48, 255},
    {'g', 32, 200, 64, 255},
    {'_', 0, 0, 0, 48},
}};

// A disk drive: its top, its front with a slot and a green light, and its shadow.
constexpr std::array<std::string_view, kIconSize> kDiskDrive{{
    "................",
    "................",
    "................",
    "................",
    ".,oooooooooooo,.",
    ".ollllllllllllo.",
    ".ommmmmmmmmmmmo.",
    ".omsssssmmmggmo.",
    ".ommmmmmmmmmmmo.",
    ".oddddddddddddo.",
    ".,oooooooooooo,.",
    "..____________..",
    "................",
    "................",
    "................",
    "................",
}};

constexpr const Colour* findColour(char symbol) {
    for (const Colour& colour : kPalette)
        if (colour.symbol == symbol)
            return &colour;
    return nullptr;
}

constexpr bool isPainted() {
    for (const std::string_view row : kDiskDrive) {
        if (row.size() != kIconSize)
            return false;
        for (const char symbol : row)
            if (!findColour(symbol))
                return false;
    }
    return true;
}
static_assert(isPainted(), "every row of the picture has 16 pixels, each of a colour of the palette");

} // namespace

P<IURI> CFileSystem::getDefaultIcon() {
    // Blue first, as Windows keeps a pixel.
    std::array<uint8_t, kIconSize * kIconSize * kBytesPerPixel> pixels{};
    uint8_t* pixel = pixels.data();
    for (const std::string_view row : kDiskDrive) {
        for (const char symbol : row) {
            const Colour& colour = *findColour(symbol);
            *pixel++ = colour.blue;
            *pixel++ = colour.green;
            *pixel++ = colour.red;
            *pixel++ = colour.alpha;
        }
    }
    return getIconFactory()->createEmbeddedIconURI(pixels.data(), kIconSize * kBytesPerPixel, kIconSize);
}

} // namespace tavo::win32
