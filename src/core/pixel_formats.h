#pragma once

#include "core/palette_quantizer.h"

constexpr std::int32_t fourccOf(const char (&code)[5])
{
    return code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24;
}

enum class SQFourcc : std::int32_t {
    lut8 = fourccOf("LUT8"), // index into a palette
    bgr3 = fourccOf("BGR3"),
    bgr4 = fourccOf("BGR4"), // the program's frames
    r555 = fourccOf("R555"),
    r565 = fourccOf("R565"), // as a target only
    yuv9 = fourccOf("YUV9"), // as a source only: planes Y, V, U with one chroma sample per 4 x 4
    rgb3 = fourccOf("RGB3"), // has a size, but no conversion
};

// In bytes. The planes of "YUV9" are unpadded; 2 is what they are allocated with.
std::uint32_t pixelSize(SQFourcc fourcc);

// A run of pixels within one row of a picture.
struct SQPixelRun {
    const SQImage& image;
    const SQPalette* palette; // for "LUT8"
    std::uint32_t row;
    std::uint32_t first;
    std::uint32_t count;
};

// The mapper is needed for a "LUT8" target only.
using SQRowConverter = void (*)(const SQPixelRun& from, std::uint8_t* to, SQPaletteMapper* mapper);

// Null for a pair without a conversion.
SQRowConverter rowConverter(SQFourcc source, SQFourcc target);
