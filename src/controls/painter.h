#pragma once

#include "core/color.h"
#include "platform/surface.h"

#include <korvanite_plugin.h>

#include <optional>

enum class Mix { overpaint, exclusiveOr };
enum class Bevel { raised, sunken };

// Draws lines, boxes and text; y grows downward. Any thread. It starts black and overpainting.
class SQPainter {
public:
    // Holds the surface's image while it lives, so keep it short-lived and take no lock meanwhile.
    explicit SQPainter(SQSurface& surface);
    explicit SQPainter(QImage& image); // of 32 bits a pixel

    int width() const;
    int height() const;

    void setMix(Mix mix);
    void setColor(SQColor color);

    // A line drawn rightward or downward leaves out its last pixel.
    void drawLine(QPoint from, QPoint to);

    // Both edges included, whatever the mix; a rectangle of one row fills nothing.
    void fillRect(const QRect& rectangle, SQColor color);

    void drawText(const QString& text, QPoint topLeft);
    static QSize textSize(const QString& text);

    void drawOuterBevel(const QRect& rectangle, Bevel bevel);
    void drawInnerBevel(const QRect& rectangle, Bevel bevel);

    // Stretches the image over the rectangle, dropping rows and columns where it shrinks.
    void drawImage(const QRect& target, const SQImage& image);

private:
    void drawEdges(const QRect& rectangle, SQColor topLeft, SQColor bottomRight);
    void paintPixels(const QRect& area, SQColor paint, Mix how);
    std::uint32_t* row(int y);

    std::optional<SQSurface::Access> access;
    QImage& canvas;
    Mix mix = Mix::overpaint;
    SQColor color = Colors::black;
};

inline QColor toQColor(SQColor color)
{
    return {color.red, color.green, color.blue};
}
