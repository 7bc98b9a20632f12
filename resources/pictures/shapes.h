#pragma once

#include <QImage>
#include <QPainter>

#include <functional>

// The numbers in the drawings are the artwork: coordinates in the drawing's own box, and colours.
using Drawing = std::function<void(QPainter&)>;

// Stretches a drawing's box over an image of the given size.
QImage render(const Drawing& drawing, QSizeF box, QSize size);
// The same within another drawing.
void place(QPainter& painter, const Drawing& drawing, QSizeF box, const QRectF& where);

// The colours are spread evenly from top to bottom.
QBrush gradient(double top, double bottom, std::initializer_list<QColor> colors);

void disc(QPainter& painter, QPointF centre, double radius, const QBrush& brush);
void polygon(QPainter& painter, const QList<QPointF>& corners, const QBrush& brush);
void roundedBox(QPainter& painter, const QRectF& box, double radius, const QBrush& brush);
void centredText(QPainter& painter, const QRectF& box, const QString& text, int pixelSize,
                 const QColor& color, QFont::Weight weight = QFont::Normal);
