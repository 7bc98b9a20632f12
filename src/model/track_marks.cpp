/*
 * Paints the marks that lie over the clip boxes. Borders and the fill of a drag outline overpaint
 * what is there, while the cursor lines and the outline's edges invert it. Positions come from
 * each track's rectangles and band, except for the cursor's x and the outline, which the caller
 * supplies.
 */
#include "model/track_marks.h"

#include "controls/painter.h"
#include "model/envelope_handles.h"

namespace {

constexpr int cursorLineWidth = 2;
constexpr int narrowestOutline = 3;
constexpr int textInset = 2;
constexpr int textSpacing = 5;

void drawFrame(SQPainter& painter, const QRect& frame)
{
    for (const int y : {frame.top(), frame.bottom()})
        painter.drawLine({frame.left(), y}, {frame.right() + 1, y});
    for (const int x : {frame.left(), frame.right()})
        painter.drawLine({x, frame.top()}, {x, frame.bottom()});
}

// The inner line differs from a plain box, or neighbours would merge into one.
void drawBorder(SQPainter& painter, const QRect& box, bool selected)
{
    // A box over columns 100 to 149 gets its inner frame at 100 and 150 and its outer one at 99
    // and 151, so the borders of adjoining clips overlap and the order of drawing decides which
    // one shows.
    const QRect span = box.adjusted(0, 0, 1, 0);
    painter.setColor(selected ? Colors::darkBlue : Colors::paleGrey);
    drawFrame(painter, span.adjusted(-1, -1, 1, 1));
    painter.setColor(selected ? Colors::darkBlue : Colors::darkGrey);
    drawFrame(painter, span);
}

// Exclusive-or with white flips the colours, so the line shows on any box colour, and a second
// call on the same column restores it.
void invertColumn(SQPainter& painter, int x, int top, int bottom)
{
    painter.setMix(Mix::exclusiveOr);
    painter.setColor(Colors::white);
    painter.drawLine({x, top}, {x, bottom + 1});
}

// As many of the two times as there is room for.
void drawOutlineTimes(SQPainter& painter, const SQDragOutline& outline)
{
    const QRect& box = outline.rectangle;
    const QString end = QString::fromStdString(outline.end.toText());
    const int textWidth = SQPainter::textSize(end).width();
    const int y = box.top() + textInset;
    painter.setMix(Mix::overpaint);
    painter.setColor(Colors::black);
    // With a text 60 wide, the start appears from a box width of 63 and the end joins it from 131.
    // Without a start, the end needs only 66.
    if (outline.start && box.width() > textWidth + textInset)
        painter.drawText(QString::fromStdString(outline.start->toText()),
                         {box.left() + textInset, y});
    if (box.width() > (outline.start ? 2 : 1) * (textWidth + textSpacing))
        painter.drawText(end, {box.right() - textWidth - textInset, y});
}

} // namespace

void drawBorders(SQPainter& painter, const SQTrackSet& set)
{
    painter.setMix(Mix::overpaint);
    // Two passes over all tracks: a selected border drawn in the first could be covered by a later
    // neighbour.
    for (const bool selected : {false, true}) {
        for (const auto& track : set.tracks()) {
            for (const SQClip& clip : track->clips()) {
                const QRect& box = track->rectangleOf(*clip);
                if (clip->selected == selected && !box.isNull())
                    drawBorder(painter, box, selected);
            }
        }
    }
}

void drawEnvelopes(SQPainter& painter, const SQTrackSet& set, const SQTimeScale& scale)
{
    for (const auto& track : set.tracks()) {
        for (const SQClip& clip : track->clips())
            drawEnvelope(painter, *clip, scale);
    }
}

void drawCursorLines(SQPainter& painter, const SQTrackSet& set, int x)
{
    for (const auto& track : set.tracks()) {
        for (int column = x; column < x + cursorLineWidth; ++column)
            invertColumn(painter, column, track->bounds.top(), track->bounds.bottom());
    }
}

void drawDragOutline(SQPainter& painter, const SQDragOutline& outline)
{
    const QRect& box = outline.rectangle;
    if (box.width() < narrowestOutline)
        return;
    // Keeps the fill off the label column.
    const QRect clipArea(labelColumnWidth, 0, painter.width(), painter.height());
    if (outline.filled && box.intersects(clipArea)) {
        painter.fillRect(box & clipArea, outline.cutShort ? Colors::red : Colors::darkGrey);
        drawOutlineTimes(painter, outline);
    }
    // The edges come after the fill, which would otherwise paint over the left one. For a box over
    // columns 100 to 149 they are columns 100 and 150.
    if (outline.start)
        invertColumn(painter, box.left(), 1, clipArea.bottom());
    if (outline.rightEdge)
        invertColumn(painter, box.right() + 1, 1, clipArea.bottom());
}
