/*
 * Divides the picture into a grid of tiles and fills each with the mean color of its source
 * pixels. draw() derives a tile size from the settings and the course, tileEdges() fits whole
 * tiles to each axis, and drawTile() handles one cell. The edges come from the target's size but
 * index the source as well, so both must have the same dimensions.
 */
#include "videofx/effect.h"

#include <cmath>

namespace {

enum Id { group = 1, columns, square, rows, course };

// Where the tiles begin, and the picture's end. Tiles are at least one pixel long.
std::vector<uint32_t> tileEdges(uint32_t pixels, double tilePixels)
{
    // The count is rounded so that the tiles fill the axis: 100 pixels at 30 per tile make 3
    // tiles. The lower limit of 1.0 also covers a tile length of 0, which would otherwise be a
    // divisor.
    const auto count = uint32_t(std::max(std::lround(pixels / std::max(tilePixels, 1.0)), 1L));
    std::vector<uint32_t> edges;
    // The 64-bit index keeps i * pixels from overflowing. For 100 pixels and 3 tiles the edges are
    // 0, 33, 67 and 100, so leftover pixels are spread out and neighbours share an edge without
    // gap or overlap.
    for (uint64_t i = 0; i <= count; ++i)
        edges.push_back(uint32_t((i * pixels + count / 2) / count));
    return edges;
}

void drawTile(const EffectFrame& frame, uint32_t left, uint32_t top, uint32_t right,
              uint32_t bottom)
{
    // Right and bottom are exclusive, matching the next tile's left and top.
    ColorMean mean;
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x)
            mean.add(rowOf(frame.source, y)[x]);
    const Pixel color = mean.color();
    for (uint32_t y = top; y < bottom; ++y)
        std::fill(rowOf(frame.target, y) + left, rowOf(frame.target, y) + right, color);
}

void draw(const EffectFrame& frame)
{
    const SettingsTable& settings = frame.settings;
    const double amount = courseAt(frame, course);
    // The course scales the tile size, not a blend: at an amount of 0 the tiles shrink to single
    // pixels, and a rising course makes them grow from there.
    const double tileWidth = amount * frame.target.width / settings.value(columns);
    // Square tiles take their height in pixels from the width, so the rows setting has no effect
    // on them.
    const double tileHeight =
        settings.isOn(square) ? tileWidth : amount * frame.target.height / settings.value(rows);
    const auto x = tileEdges(frame.target.width, tileWidth);
    const auto y = tileEdges(frame.target.height, tileHeight);
    for (size_t row = 1; row < y.size(); ++row)
        for (size_t column = 1; column < x.size(); ++column)
            drawTile(frame, x[column - 1], y[row - 1], x[column], y[row]);
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_SPECIAL,
    .name = {"Mosaic", "Mosaik"},
    .description = {"Breaks the picture up into tiles of one color each.",
                    "Zerlegt das Bild in einfarbige Kacheln."},
    .settings = {{group,
                  "",
                  {Setting::number(columns, {"Columns", "Spalten"}, 1, 200, 20)
                       .withHelp({"Tiles side by side", "Kacheln nebeneinander"}),
                   Setting::checkBox(square, {"Square tiles", "Quadratische Kacheln"}, true)
                       .disabling({rows}),
                   Setting::number(rows, {"Rows", "Zeilen"}, 1, 200, 15)
                       .withHelp({"Tiles above one another", "Kacheln übereinander"}),
                   courseSetting(course)}}},
    .draw = draw};
