#include "title/title_layer.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>

namespace {

// What it takes to recognise transparent letters.
constexpr int leastContrast = 48;
constexpr size_t fewestEdgeSpots = 16;
constexpr double leastOpacity = 0.1;
constexpr double opacityTolerance = 0.3;
constexpr double leastAgreement = 0.85;

// How far a pixel lies on the way from the ground to a colour; none if those two are too alike.
std::optional<double> opacityOf(Pixel pixel, Pixel ground, Pixel color)
{
    const Channels from = channelsOf(ground);
    const Channels to = channelsOf(color);
    const auto wayTo = [&](Channels end) {
        return (end.red - from.red) * (to.red - from.red) +
               (end.green - from.green) * (to.green - from.green) +
               (end.blue - from.blue) * (to.blue - from.blue);
    };
    if (wayTo(to) < leastContrast * leastContrast)
        return std::nullopt;
    return double(wayTo(channelsOf(pixel))) / wayTo(to);
}

} // namespace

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

// A key's transparency or fade takes the same share from every edge, whereas letters that have
// moved leave a good part of their old edges bare.
bool TitleLayer::showsFaintlyOn(const SQImage& image) const
{
    std::vector<double> opacities;
    forEachSpot(image, [&](const Spot& spot, Pixel pixel, QPoint point) {
        if (!spot.isStamped() || spot.coverage == fullWeight)
            return;
        if (const auto ground = meanAround(image, point, false))
            if (const auto opacity = opacityOf(pixel, *ground, spot.color))
                opacities.push_back(*opacity);
    });
    if (opacities.size() < fewestEdgeSpots)
        return false;
    const auto middle = opacities.begin() + std::ssize(opacities) / 2;
    std::ranges::nth_element(opacities, middle);
    const auto agreeing = std::ranges::count_if(opacities, [usual = *middle](double opacity) {
        return std::abs(opacity - usual) <= opacityTolerance * usual;
    });
    return *middle >= leastOpacity && double(agreeing) >= leastAgreement * double(opacities.size());
}

bool TitleLayer::isStampedAt(int x, int y) const
{
    return area.contains(x, y) &&
           spots[size_t(y - area.top()) * area.width() + x - area.left()].isStamped();
}

// Of a point's stamped neighbours, or of its bare ones.
std::optional<Pixel> TitleLayer::meanAround(const SQImage& image, QPoint point, bool stamped) const
{
    const QRect around = QRect(point - QPoint(1, 1), point + QPoint(1, 1)) &
                         QRect(0, 0, int(image.width), int(image.height));
    ColorMean mean;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (isStampedAt(x, y) == stamped)
                mean.add(rowOf(image, y)[x]);
    return mean.count() > 0 ? std::optional(mean.color()) : std::nullopt;
}

void TitleLayer::smooth(const SQImage& image) const
{
    const bool solid = isStampedOn(image);
    if (!solid && !showsFaintlyOn(image))
        return;
    // What the stamp has hidden is gone, so the bare neighbours stand in for it. Faint letters
    // likewise take their colour from the image, so that nothing is drawn that is not there.
    std::vector<std::pair<Pixel*, Pixel>> changes;
    forEachSpot(image, [&](const Spot& spot, Pixel& pixel, QPoint point) {
        if (spot.coverage == fullWeight)
            return;
        const auto across = [&] {
            return meanAround(image, point, !spot.isStamped()).value_or(pixel);
        };
        changes.emplace_back(
            &pixel, spot.isStamped() ? mix(across(), pixel, spot.coverage)
                                     : mix(pixel, solid ? spot.color : across(), spot.coverage));
    });
    for (const auto& [pixel, color] : changes)
        *pixel = color;
}
