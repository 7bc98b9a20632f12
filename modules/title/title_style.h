#pragma once

#include "common/picture.h"

#include <QString>
#include <QStringList>

#include <optional>

// Where the text stands along one axis.
struct TitlePlace {
    int place;     // SQ_PLACE_*
    double offset; // 1 is the picture's whole length

    // The left or top edge, in pixels, of a text of that length.
    double edge(double textLength, double pictureLength) const;
};

// A title's record as plain values, each within its range.
struct TitleStyle {
    explicit TitleStyle(const SQTitleOptions& options);

    // The length of a title depends on its text alone: more to read takes more time.
    int32_t lastFrame() const;
    // From 0 at the "from" placement to 1 at the "to" placement.
    double wayAt(int32_t frame) const;

    QStringList lines; // one at least
    QString fontName;
    bool fontNameMayBeCut;
    double fontSize; // in picture heights
    uint32_t fontStyle;
    int angle;
    double alignment;                   // 0 left to 1 right
    std::optional<double> outlineWidth; // in font sizes; none for solid letters
    Pixel letterColor;
    std::optional<Pixel> panelColor;
    std::optional<Pixel> shadowColor;
    bool animated;
    TitlePlace fromX, fromY, toX, toY;
    int coverageLevels;
};
