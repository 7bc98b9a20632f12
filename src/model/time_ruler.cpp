/*
 * Draws the time ruler in two layers. paint() fills in background, labels, ticks and edges, and
 * runs again when the scale or the visible start changes; drawMarks() puts the pointer time, range
 * marker, pointer line and cursor on an image. Changes to the marks alone are stored and followed
 * by update(), without a new paint(). Both layers convert between columns and times through view.
 */
#include "model/time_ruler.h"

#include "controls/painter.h"

namespace {

constexpr int rulerId = 16500;
constexpr int rulerHeight = 24;

constexpr int labelInset = 4;
// Rows count from 0 at the top to 23, so ticks end just above the base line at 20.
constexpr int labelTop = 2;
constexpr int markerTop = 2;
constexpr int majorTickTop = 6;
constexpr int minorTickTop = 14;
constexpr int rangeMarkerTop = 16;
constexpr int tickEnd = 19;
constexpr int baseLine = 20;

// The zoom at which whole seconds lie half a unit apart, and get a tick of their own.
constexpr double minorTickZoom = 2.0;

// The cursor is an arrowhead of this many rows for each step by which it narrows.
constexpr int arrowRows[] = {3, 2, 3, 3, 3, 3, 2};
constexpr int arrowTipWidth = 2;

QString textOf(SQTimecode time)
{
    return QString::fromStdString(time.toText());
}

void drawRow(SQPainter& painter, int y, int left, int right)
{
    // Callers clip their ends to the visible columns, which can leave left at or beyond right;
    // nothing is drawn then.
    if (left < right)
        painter.drawLine({left, y}, {right, y});
}

// A groove whose lit side is at x.
void drawTick(SQPainter& painter, int x, int top)
{
    painter.setColor(Colors::darkGrey);
    painter.drawLine({x - 1, top}, {x - 1, tickEnd});
    painter.setColor(Colors::white);
    painter.drawLine({x, top}, {x, tickEnd});
}

void drawEdges(SQPainter& painter)
{
    const auto drawEdge = [&](int y, int left, SQColor color) {
        painter.setColor(color);
        drawRow(painter, y, left, painter.width());
    };
    drawEdge(0, 0, Colors::darkGrey);
    drawEdge(1, 0, Colors::white);
    drawEdge(baseLine, labelColumnWidth + 1, Colors::darkGrey);
    drawEdge(baseLine + 1, labelColumnWidth, Colors::white);
    drawEdge(rulerHeight - 1, 0, Colors::black);
}

// In a sunken frame in the middle of the label column.
void drawPointerTime(SQPainter& painter, SQTimecode time)
{
    constexpr QMargins padding(4, 2, 4, 2);
    // Covers rows 2 to 22, between the two edge lines at the top and the one at the bottom.
    constexpr QRect room(1, 2, labelColumnWidth - 2, rulerHeight - 3);
    const QString text = textOf(time);
    QRect textBox({}, SQPainter::textSize(text));
    textBox.moveCenter(room.center());
    painter.drawInnerBevel((textBox + padding) & room, Bevel::sunken);
    painter.setColor(Colors::black);
    painter.drawText(text, textBox.topLeft());
}

void drawArrowhead(SQPainter& painter, int x)
{
    int y = markerTop;
    // With seven steps the spread runs from 6 to 0: the first rows go from x - 6 to x + 8, the
    // last from x to x + 2. The steps add up to 19 rows, 2 to 20.
    int spread = static_cast<int>(std::size(arrowRows)) - 1;
    for (const int rows : arrowRows) {
        for (const int end = y + rows; y < end; ++y)
            drawRow(painter, y, std::max(x - spread, labelColumnWidth), x + arrowTipWidth + spread);
        --spread;
    }
}

} // namespace

SQTimeRuler::SQTimeRuler(QWidget* parent) : SQSurface(rulerId, parent, toQColor(Colors::paleGrey))
{
    setFixedHeight(rulerHeight);
    setPaintHandler([this] { paint(); });
    setMarksHandler([this](QImage& image) { drawMarks(image); });
}

SQTimeScale SQTimeRuler::scale() const
{
    SQTimeScale current = view;
    // Worked out on each call, because it depends on the current width; view's own visibleEnd is
    // not updated here.
    current.visibleEnd = view.timeAtX(width() - 1);
    return current;
}

void SQTimeRuler::setScale(int frameRate, double secondsPerUnit, SQTimecode newProjectEnd)
{
    view.secondsPerUnit = secondsPerUnit;
    // At 25 frames a second and 2 seconds a unit, a unit holds 50 frames, so a frame gets
    // rulerUnitWidth / 50 pixels. Neither factor may be zero.
    view.pixelsPerFrame = rulerUnitWidth / (frameRate * secondsPerUnit);
    projectEnd = newProjectEnd;
    SQTimecode position = cursor();
    for (SQTimecode* time : {&view.visibleStart, &timeUnderPointer, &projectEnd, &position})
        time->setFrameRate(frameRate);
    setCursor(position);
    paint();
}

void SQTimeRuler::setVisibleStart(SQTimecode time)
{
    time.setFrameRate(view.rate());
    view.visibleStart = time;
    paint();
}

SQTimecode SQTimeRuler::cursor() const
{
    const std::scoped_lock lock(cursorLock);
    return cursorTime;
}

void SQTimeRuler::setCursor(SQTimecode time)
{
    {
        // The inner block frees the lock before update(), as drawing the marks takes it again
        // through cursor().
        const std::scoped_lock lock(cursorLock);
        cursorTime = time;
    }
    update();
}

void SQTimeRuler::enableCursor()
{
    cursorEnabled = true;
    update();
}

void SQTimeRuler::movePointerMarker(int x)
{
    pointerX = view.snapX(x);
    // The time comes from the pointer's real place, not from the snapped column.
    timeUnderPointer = view.timeAtX(x);
    update();
}

SQTimecode SQTimeRuler::pointerTime() const
{
    return timeUnderPointer;
}

void SQTimeRuler::drawRangeMarker(int x0, int x1)
{
    rangeMarker = Range{x0, x1};
    update();
}

void SQTimeRuler::eraseRangeMarker()
{
    rangeMarker.reset();
    update();
}

void SQTimeRuler::paint()
{
    // The column belongs to the view as it was. The line returns with the next pointer move, while
    // timeUnderPointer stays.
    pointerX.reset();
    SQPainter painter(*this);
    painter.fillRect({0, 0, painter.width(), painter.height()}, Colors::paleGrey);
    drawLabels(painter);
    drawTicks(painter);
    drawEdges(painter);
}

// Each label is the time at its own tick, since a unit need not be a whole number of frames.
void SQTimeRuler::drawLabels(SQPainter& painter) const
{
    for (int x = labelColumnWidth; x + labelInset < painter.width(); x += rulerUnitWidth)
        painter.drawText(textOf(view.timeAtX(x)), {x + labelInset, labelTop});
}

void SQTimeRuler::drawTicks(SQPainter& painter) const
{
    for (int x = labelColumnWidth; x < painter.width(); x += rulerUnitWidth) {
        // The first tick moves right by one, or its dark side would fall in the label column.
        drawTick(painter, x == labelColumnWidth ? x + 1 : x, majorTickTop);
        if (view.secondsPerUnit == minorTickZoom)
            drawTick(painter, x + rulerUnitWidth / 2, minorTickTop);
    }
}

void SQTimeRuler::drawMarks(QImage& image) const
{
    SQPainter painter(image);
    drawPointerTime(painter, timeUnderPointer);
    // Set after the pointer time is drawn, so that its frame and text are not inverted. From here
    // on marks invert what lies below them, and the pointer line shows even across the range
    // marker.
    painter.setMix(Mix::exclusiveOr);
    painter.setColor(Colors::white);
    if (rangeMarker) {
        for (int y = rangeMarkerTop; y < baseLine; ++y)
            drawRow(painter, y, std::max(rangeMarker->x0, labelColumnWidth),
                    std::min(rangeMarker->x1, painter.width()));
    }
    if (pointerX)
        painter.drawLine({*pointerX, markerTop}, {*pointerX, baseLine});
    // The cursor is read once, so that the test and the arrowhead use the same time.
    if (const SQTimecode position = cursor(); cursorEnabled && scale().shows(position))
        drawArrowhead(painter, view.xOfTime(position));
}
