/*
 * Gives the pictures their canvas and basic shapes. A drawing works in units of its own box, and
 * place() maps that box to a target rectangle, so one drawing serves every size.
 */
#include "shapes.h"

QImage render(const Drawing& drawing, QSizeF box, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shapes are filled without an outline; a drawing that needs lines sets its own pen.
    painter.setPen(Qt::NoPen);
    place(painter, drawing, box, image.rect());
    painter.end();
    return image;
}

void place(QPainter& painter, const Drawing& drawing, QSizeF box, const QRectF& where)
{
    painter.save();
    // Set before the transform, since `where` is in the caller's units. Intersecting keeps a
    // nested drawing within the outer one's area.
    painter.setClipRect(where, Qt::IntersectClip);
    painter.translate(where.topLeft());
    painter.scale(where.width() / box.width(), where.height() / box.height());
    drawing(painter);
    painter.restore();
}

QBrush gradient(double top, double bottom, std::initializer_list<QColor> colors)
{
    QLinearGradient ramp(0, top, 0, bottom);
    double step = 0;
    for (const QColor& color : colors)
        ramp.setColorAt(step++ / double(colors.size() - 1), color);
    return ramp;
}

void disc(QPainter& painter, QPointF centre, double radius, const QBrush& brush)
{
    painter.setBrush(brush);
    painter.drawEllipse(centre, radius, radius);
}

void polygon(QPainter& painter, const QList<QPointF>& corners, const QBrush& brush)
{
    painter.setBrush(brush);
    painter.drawPolygon(corners);
}

void roundedBox(QPainter& painter, const QRectF& box, double radius, const QBrush& brush)
{
    painter.setBrush(brush);
    painter.drawRoundedRect(box, radius, radius);
}

void centredText(QPainter& painter, const QRectF& box, const QString& text, int pixelSize,
                 const QColor& color, QFont::Weight weight)
{
    QFont font("Liberation Sans");
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    // Keeps the text's pen from outlining the shapes drawn afterwards.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}
