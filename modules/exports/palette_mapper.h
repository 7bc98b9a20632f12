#pragma once

#include "media/picture_pool.h"

#include <korvanite_plugin.h>

#include <array>
#include <span>
#include <vector>

// Gives each pixel the nearest colour of a palette.
class PaletteMapper {
public:
    // Dithering passes what a pixel misses on to its neighbours, after Floyd and Steinberg.
    PaletteMapper(std::span<const SQPaletteEntry, AVPALETTE_COUNT> entries, bool dithers);

    // From BGR0 to PAL8.
    FramePtr map(const AVFrame& picture);

private:
    using Color = std::array<int, 3>; // blue, green, red

    Color colorOf(const uint8_t* pixel) const;
    uint8_t nearest(const Color& color);
    void mapRow(const uint8_t* pixels, std::span<uint8_t> indices);
    void ditherRow(const uint8_t* pixels, std::span<uint8_t> indices, std::vector<Color>& errors);

    std::array<Color, AVPALETTE_COUNT> palette{};
    bool dithers;
    bool grey = true;
    // For every colour there is: its index once it has been looked for.
    std::vector<int16_t> known;
    PicturePool pictures;
};
