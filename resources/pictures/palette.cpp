/*
 * Computes the palette pixel by pixel, in three bands from top to bottom: hues, greys and pure
 * colours.
 */
#include "palette.h"

#include <QColor>

namespace {

constexpr QSize paletteSize(360, 200); // one column for each degree of hue
constexpr int hueRows = 161;           // odd, so that the middle one has the pure hues
constexpr int greyRows = 19;
constexpr int fullLevel = 255;

constexpr QRgb pureColors[] = {0x000000, 0x808080, 0xFFFFFF, 0xFF0000, 0xFF8000, 0xFFFF00,
                               0x00FF00, 0x008000, 0x00FFFF, 0x0000FF, 0x000080, 0xFF00FF};

QColor colorAt(int x, int y)
{
    // Lightness falls from 1 in row 0 through 0.5 in row 80 to 0 in row 160.
    if (y < hueRows)
        return QColor::fromHslF(float(x) / paletteSize.width(), 1, 1 - float(y) / (hueRows - 1));
    if (y < hueRows + greyRows) {
        // Dividing by 359 lets the last column reach 255 exactly.
        const int level = x * fullLevel / (paletteSize.width() - 1);
        return {level, level, level};
    }
    // Twelve colours share 360 columns, 30 each: column 29 is still the first, column 30 the
    // second.
    return pureColors[x * std::size(pureColors) / paletteSize.width()];
}

} // namespace

QImage colorPalette()
{
    QImage image(paletteSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, colorAt(x, y));
    return image;
}
