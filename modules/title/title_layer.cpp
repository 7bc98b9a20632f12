#include "title/title_layer.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>

TitleLayer::TitleLayer(const QRect& area, int coverageLevels)
    : area(area), coverageLevels(coverageLevels), spots(size_t(area.width()) * area.height())
{
}

void TitleLayer::addCoat(Pixel color, const QTransform& toPicture,
                         const std::function<void(QPainter&)>& paint)
{
    QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toPicture * QTransform::fromTranslate(-area.left(), -area.top()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    paint(painter);
    painter.end();

    std::array<int, channelMaximum + 1> coverageOf;
    for (int alpha = 0; alpha <= channelMaximum; ++alpha)
        coverageOf[alpha] =
            weightOf(std::round(double(alpha) * coverageLevels / channelMaximum) / coverageLevels);

    const auto* painted = reinterpret_cast<const QRgb*>(mask.constBits());
    for (Spot& spot : spots) {
        const int coverage = coverageOf[qAlpha(*painted++)];
        if (coverage == 0)
            continue;
        spot.coverage = coverage + spot.coverage * (fullWeight - coverage) / fullWeight;
        spot.color = mix(spot.color, color, coverage * fullWeight / spot.coverage);
    }
}

// Calls visit(spot, its pixel in the image, its place there) for the spots that are covered at all.
void TitleLayer::forEachSpot(const SQImage& image, auto visit) const
{
    auto spot = spots.begin();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++spot)
            if (spot->coverage > 0)
                visit(*spot, rowOf(image, y)[x], QPoint(x, y));
}

void TitleLayer::stamp(const SQImage& image) const
{
    forEachSpot(image, [](const Spot& spot, Pixel& pixel, QPoint) {
        if (spot.isStamped())
            pixel = spot.color;
    });
}

bool TitleLayer::isStampedOn(const SQImage& image) const
{
    bool anyFound = false;
    bool anyMissing = false;
    forEachSpot(image, [&](const Spot& spot, Pixel pixel, QPoint) {
        if (spot.isStamped())
            (sameColor(pixel, spot.color) ? anyFound : anyMissing) = true;
    });
    return anyFound && !anyMissing;
}

// What the stamp has hidden at a point is gone, so its bare neighbours stand in for it.
std::optional<Pixel> TitleLayer::groundBeside(const SQImage& image, QPoint point) const
{
    const QRect around = QRect(point - QPoint(1, 1), point + QPoint(1, 1)) &
                         QRect(0, 0, int(image.width), int(image.height));
    ColorMean ground;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (!area.contains(x, y) ||
                !spots[size_t(y - area.top()) * area.width() + x - area.left()].isStamped())
                ground.add(rowOf(image, y)[x]);
    return ground.count() > 0 ? std::optional(ground.color()) : std::nullopt;
}

void TitleLayer::smooth(const SQImage& image) const
{
    if (!isStampedOn(image))
        return;
    // The inner side of the edges comes first, while the outer one is still bare.
    forEachSpot(image, [&](const Spot& spot, Pixel& pixel, QPoint point) {
        if (spot.isStamped() && spot.coverage < fullWeight)
            pixel = mix(groundBeside(image, point).value_or(pixel), spot.color, spot.coverage);
    });
    forEachSpot(image, [](const Spot& spot, Pixel& pixel, QPoint) {
        if (!spot.isStamped())
            pixel = mix(pixel, spot.color, spot.coverage);
    });
}
