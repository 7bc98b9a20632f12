#pragma once

#include <cstdint>

// Aligned so that it can be an atomic.
struct alignas(4) SQColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // Takes the low byte of each, as stored records ask.
    static constexpr SQColor of(int red, int green, int blue)
    {
        return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                static_cast<std::uint8_t>(blue)};
    }

    // From 0x00RRGGBB.
    static constexpr SQColor ofRgb(std::int32_t rgb) { return of(rgb >> 16, rgb >> 8, rgb); }

    constexpr std::int32_t rgb() const { return red << 16 | green << 8 | blue; }

    // As an image holds it, with the fourth byte 255.
    constexpr std::uint32_t pixel() const
    {
        return 0xFF000000u | static_cast<std::uint32_t>(rgb());
    }

    bool operator==(const SQColor&) const = default;
};

namespace Colors {
constexpr SQColor white{255, 255, 255};
constexpr SQColor black{0, 0, 0};
constexpr SQColor darkGrey{128, 128, 128};
constexpr SQColor paleGrey{204, 204, 204};
constexpr SQColor red{255, 0, 0};
constexpr SQColor cyan{0, 255, 255};
constexpr SQColor darkBlue{0, 0, 170};
constexpr SQColor yellow{250, 225, 130};
constexpr SQColor paleYellow{255, 255, 220}; // behind lists
constexpr SQColor magenta{255, 0, 255};      // transparent in plug-ins' bitmaps
constexpr SQColor projectDefault{255, 255, 238};
} // namespace Colors
