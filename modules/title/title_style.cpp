/*
 * Turns a title's raw option record into plain values and works out its timing and placement. The
 * constructor clamps or wraps the numbers once. lastFrame() and wayAt() then derive the timing
 * from the stored text and the animated flag, while TitlePlace::edge() waits for the actual text
 * and picture lengths. Sizes and offsets are kept as fractions of the picture, so that one style
 * fits any frame size.
 */
#include "title/title_style.h"

#include <cstring>

namespace {

constexpr double referenceRows = 240;
constexpr int largestPointSize = 999;
constexpr int fullTurn = 360;
constexpr int mostCoverageLevels = 32;

constexpr int widestOutlineLevel = 9;
constexpr double thinnestOutline = 0.025;
constexpr double outlineStep = 0.006;

constexpr int furthestOffset = 900;
constexpr double offsetUnit = 0.001;
constexpr double edgeMargin = 0.04; // of the picture's length

constexpr int32_t shortestAnimation = 100;
constexpr int32_t framesPerFurtherLine = 15;
constexpr qsizetype charactersInView = 30;
constexpr int32_t framesPerFurtherCharacter = 3;
constexpr qsizetype longestAnimation = 100'000;

constexpr int darkLetterLuma = 80;
constexpr Pixel shadowOfDarkLetters = 0xFF909090;
constexpr Pixel shadowOfLightLetters = 0xFF181818;

QStringList linesOf(const char* text)
{
    // Dropping '\r' first makes a CRLF pair a single break. Null counts as empty text, and split()
    // keeps empty parts, so the list has at least one line; lastFrame() relies on that when it
    // subtracts 1.
    return QString::fromUtf8(text ? text : "").remove('\r').replace('\t', ' ').split('\n');
}

Pixel colorOf(const SQTitleColor& color)
{
    return pixelOf(color.red, color.green, color.blue);
}

TitlePlace titlePlace(int32_t place, int32_t offset)
{
    // An offset of 250 becomes 0.25 of the picture's length, and anything past 900 either way
    // stops at 0.9.
    return {place, std::clamp(offset, -furthestOffset, furthestOffset) * offsetUnit};
}

} // namespace

double TitlePlace::edge(double textLength, double pictureLength) const
{
    // With a text of 200 in a picture of 1000 and no offset, the edge lies at -200, 40, 760 or
    // 1000 in the order of the cases, and at 400 for any other place, which centres the text.
    const double shift = offset * pictureLength;
    switch (place) {
    case SQ_PLACE_BEFORE: return shift - textLength;
    case SQ_PLACE_START: return shift + edgeMargin * pictureLength;
    case SQ_PLACE_END: return shift + (1 - edgeMargin) * pictureLength - textLength;
    case SQ_PLACE_BEYOND: return shift + pictureLength;
    default: return shift + (pictureLength - textLength) / 2;
    }
}

TitleStyle::TitleStyle(const SQTitleOptions& options)
    : lines(linesOf(options.textAddress)),
      fontSize(std::clamp(options.pointSize, 1, largestPointSize) / referenceRows),
      fontStyle(options.fontStyle), angle(options.angle % fullTurn),
      alignment(std::clamp<int>(options.alignment, SQ_ALIGN_LEFT, SQ_ALIGN_RIGHT) / 2.0),
      letterColor(colorOf(options.colorA)), animated(options.animated != 0),
      fromX(titlePlace(options.fromListA, options.fromOffsetA)),
      fromY(titlePlace(options.fromListB, options.fromOffsetB)),
      toX(titlePlace(options.toListA, options.toOffsetA)),
      toY(titlePlace(options.toListB, options.toOffsetB)),
      coverageLevels(std::clamp(options.antiAlias, 1, mostCoverageLevels))
{
    // The name may fill its array without a terminator, so the search for the end is bounded by
    // the array.
    const size_t nameLength = strnlen(options.fontName, sizeof options.fontName);
    // A cut may have gone through a character, or stopped short of one.
    constexpr size_t longestCharacter = 4;
    fontNameMayBeCut = nameLength + longestCharacter >= sizeof options.fontName;
    // A character cut in half decodes to replacement characters; removing them keeps the intact
    // part of the name.
    fontName = QString::fromUtf8(options.fontName, qsizetype(nameLength))
                   .remove(QChar::ReplacementCharacter);

    // Levels 0 to 9 give widths from 0.025 to 0.079 of the font size. With the mode off, the width
    // stays empty and the letters are solid.
    if (options.modeA != 0)
        outlineWidth =
            thinnestOutline + outlineStep * std::clamp(options.levelA, 0, widestOutlineLevel);
    if (options.modeB != 0)
        panelColor = colorOf(options.colorB);
    if (options.switchC != 0)
        shadowColor =
            lumaOf(letterColor) < darkLetterLuma ? shadowOfDarkLetters : shadowOfLightLetters;
}

int32_t TitleStyle::lastFrame() const
{
    if (!animated)
        return 0;
    // Starting from this count means shorter lines add no time and the last term below cannot go
    // negative.
    qsizetype longestLine = charactersInView;
    for (const QString& line : lines)
        longestLine = std::max(longestLine, line.size());
    // Three lines, the longest of 40 characters, take 100 + 30 + 30 = 160 frames.
    const qsizetype frames = shortestAnimation + framesPerFurtherLine * (lines.size() - 1) +
                             framesPerFurtherCharacter * (longestLine - charactersInView);
    return int32_t(std::min(frames, longestAnimation));
}

double TitleStyle::wayAt(int32_t frame) const
{
    // The flag is tested first because lastFrame() is 0 for a still title and would be the divisor
    // here.
    return animated ? std::clamp(double(frame) / lastFrame(), 0.0, 1.0) : 0;
}
