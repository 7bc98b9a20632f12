/*
 * Paints a field of one colour with a sunken edge, faded when disabled and marked when it has the
 * focus. A new colour is stored and shows at the next repaint.
 */
#include "controls/color_patch.h"

#include "controls/painter.h"
#include "platform/window_id.h"

#include <QPainter>

namespace {

constexpr qreal disabledOpacity = 0.3;
constexpr int focusInset = 2;

// Black dots on white show on any colour.
void drawFocusMark(QPainter& painter, const QRect& field)
{
    // drawRect covers one pixel more than the width and height, hence the extra 1: in a field of
    // 15 pixels the mark runs from 2 to 12, leaving 2 free on both sides.
    const QRect mark = field.adjusted(focusInset, focusInset, -focusInset - 1, -focusInset - 1);
    painter.setPen(Qt::white);
    painter.drawRect(mark);
    painter.setPen(Qt::DotLine);
    painter.drawRect(mark);
}

} // namespace

SQColorPatch::SQColorPatch(int id, QSize size, SQColor color) : shown(color)
{
    withId(id, this);
    setMinimumSize(size);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SQColorPatch::setColor(SQColor color)
{
    shown = color;
    update();
}

void SQColorPatch::paintEvent(QPaintEvent*)
{
    QImage face(size(), QImage::Format_RGB32);
    // Colour and edge are put together in an image first, so that the opacity fades them as one.
    face.fill(toQColor(shown));
    SQPainter(face).drawOuterBevel(face.rect(), Bevel::sunken); // its edges show on white too

    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(disabledOpacity);
    painter.drawImage(0, 0, face);
    if (hasFocus())
        drawFocusMark(painter, rect());
}
