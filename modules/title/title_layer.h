#pragma once

#include "common/picture.h"

#include <QRect>

#include <functional>
#include <optional>

class QPainter;
class QTransform;

// One frame of a title: a colour and a coverage for each pixel of an area of the picture.
//
// It reaches the picture in two steps, because a colour key may come between them. stamp() draws
// the pixels that are covered by half or more, in their full colour, so that no pixel holds a blend
// with the key colour. smooth() then blends the edges with whatever has come to lie around them.
class TitleLayer {
public:
    TitleLayer(const QRect& area, int coverageLevels);

    // Lays a colour over the earlier ones, wherever `paint` draws.
    void addCoat(Pixel color, const QTransform& toPicture,
                 const std::function<void(QPainter&)>& paint);

    void stamp(const SQImage& image) const;
    // Does nothing unless the stamp still stands in its place, solid or transparent.
    void smooth(const SQImage& image) const;

private:
    struct Spot {
        Pixel color = black;
        int coverage = 0; // up to fullWeight

        bool isStamped() const { return 2 * coverage >= fullWeight; }
    };

    void forEachSpot(const SQImage& image, auto visit) const;
    bool isStampedOn(const SQImage& image) const;
    bool showsFaintlyOn(const SQImage& image) const;
    bool isStampedAt(int x, int y) const;
    std::optional<Pixel> meanAround(const SQImage& image, QPoint point, bool stamped) const;

    QRect area;
    int coverageLevels;
    std::vector<Spot> spots; // row by row
};
