/*
 * Draws a path on a small map of the picture and its surroundings, draws a grid of nine anchors,
 * and turns mouse events on either into callbacks. Neither surface changes its own state on a
 * click: the owner is told the chosen point, the new place in path units or the anchor, and calls
 * showPath or showAnchor to have the result drawn. Drawing and hit tests share the same
 * rectangles, so what is seen is what can be hit.
 */
#include "editors/path_canvas.h"

#include "controls/painter.h"

#include <algorithm>
#include <array>

namespace {

constexpr QSize mapSize(220, 180);
constexpr QSize bevelSize(2, 2);
// The same number of units spans the map's width and its height, so the scales differ: 300 units
// are 110 pixels across but 90 down.
constexpr int unitsAcrossMap = 600;
constexpr QPoint pictureCorner(74, 60);
constexpr int pointRadius = 2;

// Far outside the map; keeps whatever a project file holds from overflowing.
constexpr int farthestUnit = 20000;

// The way runs from the start through points 2 to 9 to the end, so loops follow this list and not
// the plain index order.
constexpr std::array<int, SQ_PATH_POINTS> drawingOrder{pathStart, 2, 3, 4, 5, 6, 7, 8, 9, pathEnd};

constexpr int anchorsPerRow = 3;
constexpr int anchorCount = anchorsPerRow * anchorsPerRow;
constexpr int anchorSquare = 12;
// Three squares and two gaps of the same width: 5 * 12 = 60 pixels.
constexpr int pickerSide = 5 * anchorSquare;

QPoint toPixels(int x, int y)
{
    const auto scaled = [](int units, int pixels) {
        // Clamped before multiplying, so the product stays within 20000 * 220. The division drops
        // the fraction: 100 units across give 36 pixels.
        return std::clamp(units, -farthestUnit, farthestUnit) * pixels / unitsAcrossMap;
    };
    return {scaled(x, mapSize.width()), scaled(y, mapSize.height())};
}

// The inverse of placeOf, apart from rounding. A click at (184, 150) lies (110, 90) from the
// picture's corner and gives (300, 300); left of or above the corner the units are negative.
QPoint toUnits(QPoint onCanvas)
{
    const QPoint pixels = onCanvas - pictureCorner;
    return {pixels.x() * unitsAcrossMap / mapSize.width(),
            pixels.y() * unitsAcrossMap / mapSize.height()};
}

QPoint placeOf(const SQPathPoint& point)
{
    return pictureCorner + toPixels(point.x, point.y);
}

// A QRect built from two corners includes both, so a radius of 2 gives a box of 5 by 5 pixels
// around the point.
QRect boxOf(const SQPathPoint& point)
{
    const QPoint reach(pointRadius, pointRadius);
    return {placeOf(point) - reach, placeOf(point) + reach};
}

// 0, 1 or 2 each way.
QPoint cellOf(int anchor)
{
    // Anchors count from 1, row by row: 6 becomes index 5, which is column 2, row 1. Values
    // outside 1 to 9 go to the nearest end.
    const int index = std::clamp(anchor, 1, anchorCount) - 1;
    return {index % anchorsPerRow, index / anchorsPerRow};
}

QRect frameOf(const SQPathPoint& point)
{
    const QPoint extent = toPixels(point.width, point.height);
    const QPoint cell = cellOf(point.anchor);
    // Moves the frame by half its extent per cell, so that the anchor lies on the point. An extent
    // of 80 by 60 with anchor 5, cell (1, 1), starts 40 pixels left of the point and 30 above it.
    const QPoint corner =
        placeOf(point) - QPoint(extent.x() * cell.x() / 2, extent.y() * cell.y() / 2);
    return {corner, corner + extent};
}

void drawFrame(SQPainter& painter, const QRect& frame)
{
    const std::array corners{frame.topLeft(), frame.topRight(), frame.bottomRight(),
                             frame.bottomLeft()};
    // Joins each pair of corners once, which gives six lines: the four sides and both diagonals.
    for (auto from = corners.begin(); from != corners.end(); ++from) {
        for (auto to = from + 1; to != corners.end(); ++to)
            painter.drawLine(*from, *to);
    }
}

// Reaches one pixel further right and down than it is drawn.
QRect squareOf(int anchor)
{
    // Squares start 24 pixels apart and are 13 wide here, so they never overlap; anchor 5 starts
    // at (24, 24).
    return {cellOf(anchor) * 2 * anchorSquare, QSize(anchorSquare + 1, anchorSquare + 1)};
}

bool isLeftButton(const SQMouseEvent& event)
{
    return event.window && event.button == Qt::LeftButton;
}

} // namespace

SQPathCanvas::SQPathCanvas(int id, std::function<void(int)> onChosen,
                           std::function<void(QPoint)> onPlaced)
    : SQSurface(id, nullptr), onChosen(std::move(onChosen)), onPlaced(std::move(onPlaced)),
      mouse([this](const SQMouseEvent& event) { handleMouse(event); })
{
    setFixedSize(mapSize + bevelSize);
    setPaintHandler([this] { draw(); });
    mouse.handleEventsFor(*this);
}

void SQPathCanvas::showPath(const SQPathRecord& shown, int currentPoint)
{
    path = shown;
    current = currentPoint;
    invalidate();
}

void SQPathCanvas::draw()
{
    const QPoint pictureExtent = toPixels(SQ_PATH_EDITOR_SIZE, SQ_PATH_EDITOR_SIZE);
    SQPainter painter(*this);
    painter.fillRect(rect(), Colors::white);
    painter.fillRect({pictureCorner, QSize(pictureExtent.x(), pictureExtent.y())},
                     Colors::paleGrey);
    painter.setColor(Colors::darkBlue);
    drawFrame(painter, frameOf(path.point[current]));
    drawWay(painter);
    // Drawn after the way, whose black box for the same point would otherwise cover it. The bevel
    // comes last, over everything that reaches the edge.
    painter.fillRect(boxOf(path.point[current]), Colors::red);
    painter.drawInnerBevel(rect(), Bevel::sunken);
}

void SQPathCanvas::drawWay(SQPainter& painter) const
{
    painter.setColor(Colors::black);
    // The way begins at the start point even if that is not in use. Unused points are passed over,
    // and the line joins their neighbours directly.
    QPoint previous = placeOf(path.point[pathStart]);
    for (const int index : drawingOrder) {
        const SQPathPoint& point = path.point[index];
        if (!point.inUse)
            continue;
        painter.drawLine(previous, placeOf(point));
        painter.fillRect(boxOf(point), Colors::black);
        previous = placeOf(point);
    }
}

void SQPathCanvas::handleMouse(const SQMouseEvent& event)
{
    if (!isLeftButton(event))
        return;
    if (event.action == MouseAction::doubleClick) {
        onPlaced(toUnits(event.position));
    } else if (event.action == MouseAction::down) {
        const auto hit = std::ranges::find_if(drawingOrder, [&](int index) {
            return path.point[index].inUse && boxOf(path.point[index]).contains(event.position);
        });
        // The search covers all points in use, but only the start and the end can be chosen by a
        // press; a hit on a point between them does nothing.
        if (hit != drawingOrder.end() && (*hit == pathStart || *hit == pathEnd))
            onChosen(*hit);
    }
}

SQAnchorPicker::SQAnchorPicker(int id, std::function<void(int)> onPicked)
    : SQSurface(id, nullptr), onPicked(std::move(onPicked)),
      mouse([this](const SQMouseEvent& event) { handleMouse(event); })
{
    setFixedSize(pickerSide, pickerSide);
    setPaintHandler([this] { draw(); });
    mouse.handleEventsFor(*this);
}

void SQAnchorPicker::showAnchor(int shown)
{
    anchor = shown;
    invalidate();
}

void SQAnchorPicker::draw()
{
    SQPainter painter(*this);
    painter.fillRect(rect(), Colors::white);
    for (int square = 1; square <= anchorCount; ++square) {
        painter.fillRect(squareOf(square).adjusted(0, 0, -1, -1),
                         square == anchor ? Colors::red : Colors::darkGrey);
    }
    painter.drawInnerBevel(rect(), Bevel::sunken);
}

void SQAnchorPicker::handleMouse(const SQMouseEvent& event)
{
    if (!isLeftButton(event) || event.action == MouseAction::up)
        return;
    for (int square = 1; square <= anchorCount; ++square) {
        // At most one square matches, so one event picks at most one anchor. A press in the gaps
        // usually matches none, apart from the extra pixel that squareOf adds.
        if (squareOf(square).contains(event.position))
            onPicked(square);
    }
}
