/*
 * Draws a picture into the surface's own image, inside the border when the frame is sunken.
 * Showing and resizing share one calculation of that area, so both leave the border free.
 */
#include "controls/picture_canvas.h"

#include "controls/painter.h"

#include <QPainter>
#include <QResizeEvent>

SQPictureCanvas::SQPictureCanvas(int id, QSize size, Frame frame, SQColor fill)
    : SQSurface(id, nullptr, toQColor(fill)), frame(frame)
{
    setMinimumSize(size);
    resize(size);
    // Qt holds that resize back until the canvas shows, but a picture may come earlier.
    QResizeEvent firstSize(size, {});
    SQPictureCanvas::resizeEvent(&firstSize);
}

void SQPictureCanvas::showImage(const SQImage& image)
{
    SQPainter painter(*this);
    painter.drawImage(pictureArea({0, 0, painter.width(), painter.height()}), image);
}

void SQPictureCanvas::resizeEvent(QResizeEvent* event)
{
    const Access access(*this);
    QImage& shown = access.image();
    // Taken before the base class handles the resize, and without the old bevel, which would
    // otherwise be stretched into the picture.
    const QImage picture = shown.copy(pictureArea(shown.rect()));
    SQSurface::resizeEvent(event);
    QPainter(&shown).drawImage(pictureArea(shown.rect()), picture);
    if (frame == Frame::sunken)
        SQPainter(shown).drawInnerBevel(shown.rect(), Bevel::sunken);
}

QRect SQPictureCanvas::pictureArea(const QRect& whole) const
{
    return frame == Frame::sunken ? whole.adjusted(1, 1, -1, -1) : whole;
}
