/*
 * Draws into the 32-bit pixels of a surface or a QImage. Level and upright lines, filled boxes and
 * bevels end in paintPixels(), which clips to the canvas and writes the rows itself, while slanted
 * lines and text use a QPainter made for the one call. The mix and colour set on the object hold
 * for later lines and text, and drawing a bevel leaves its last colour set. A painter made from a
 * surface keeps access to its image until it is destroyed.
 */
#include "controls/painter.h"

#include "core/image.h"

#include <QPainter>

#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr int fontPixels = 11;
constexpr std::size_t bytesPerPixel = 4;

// Made for each use, because threads must not share a QFont.
QFont drawingFont()
{
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(fontPixels);
    return font;
}

void setPen(QPainter& painter, SQColor color, Mix mix)
{
    painter.setPen(toQColor(color));
    if (mix == Mix::exclusiveOr)
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
}

// The source row or column under the middle of a target one.
std::size_t sourceIndex(int targetIndex, int targetCount, std::uint32_t sourceCount)
{
    // Works from middle to middle in whole numbers: shrinking 4 columns to 2 picks columns 1 and
    // 3, and stretching 2 to 4 picks 0, 0, 1, 1. The 64-bit factors keep the product from
    // overflowing.
    return static_cast<std::size_t>((2 * std::int64_t{targetIndex} + 1) * sourceCount /
                                    (2 * std::int64_t{targetCount}));
}

} // namespace

// access is declared before canvas and so is built first, which canvas needs to refer to its
// image.
SQPainter::SQPainter(SQSurface& surface) : access(std::in_place, surface), canvas(access->image())
{
}

SQPainter::SQPainter(QImage& image) : canvas(image) {}

int SQPainter::width() const
{
    return canvas.width();
}

int SQPainter::height() const
{
    return canvas.height();
}

void SQPainter::setMix(Mix newMix)
{
    mix = newMix;
}

void SQPainter::setColor(SQColor newColor)
{
    color = newColor;
}

void SQPainter::drawLine(QPoint from, QPoint to)
{
    if (from.x() == to.x()) {
        // From (5, 2) down to (5, 6) this paints rows 2 to 5.
        paintPixels(QRect::span(from, {to.x(), to.y() - 1}), color, mix);
    } else if (from.y() == to.y()) {
        paintPixels(QRect::span(from, {to.x() - 1, to.y()}), color, mix);
    } else {
        QPainter painter(&canvas);
        setPen(painter, color, mix);
        painter.drawLine(from, to);
    }
}

void SQPainter::fillRect(const QRect& rectangle, SQColor fill)
{
    if (rectangle.top() != rectangle.bottom())
        paintPixels(rectangle, fill, Mix::overpaint);
}

void SQPainter::drawText(const QString& text, QPoint topLeft)
{
    QPainter painter(&canvas);
    painter.setFont(drawingFont());
    setPen(painter, color, mix);
    // QPainter places text by its baseline, so the ascent is added to make topLeft the upper
    // corner.
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

QSize SQPainter::textSize(const QString& text)
{
    const QFontMetrics metrics(drawingFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void SQPainter::drawOuterBevel(const QRect& rectangle, Bevel bevel)
{
    if (bevel == Bevel::sunken)
        drawEdges(rectangle, Colors::black, Colors::paleGrey);
    else
        drawEdges(rectangle, Colors::paleGrey, Colors::black);
}

void SQPainter::drawInnerBevel(const QRect& rectangle, Bevel bevel)
{
    if (bevel == Bevel::sunken) {
        drawEdges(rectangle, Colors::darkGrey, Colors::white);
    } else {
        drawEdges(rectangle, Colors::white, Colors::darkGrey);
        // When overpainting, the right edge has just made this corner dark; a raised bevel turns
        // it white again.
        paintPixels({rectangle.topRight(), rectangle.topRight()}, Colors::white, mix);
    }
}

void SQPainter::drawImage(const QRect& target, const SQImage& image)
{
    if (target.isEmpty() || !image.pixels || image.width == 0 || image.height == 0)
        return;
    // Only the visible part is drawn, but the scaling below still uses the whole target, so an
    // image that runs off the canvas is cut and not squeezed.
    const QRect visible = target & canvas.rect();
    std::vector<std::size_t> offsets;
    offsets.reserve(visible.width());
    // The offsets are the same for every row, so they are worked out once.
    for (int x = visible.left(); x <= visible.right(); ++x)
        offsets.push_back(bytesPerPixel * sourceIndex(x - target.x(), target.width(), image.width));

    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const std::uint8_t* source =
            rowOf(image, sourceIndex(y - target.y(), target.height(), image.height));
        std::uint32_t* out = row(y) + visible.left();
        for (const std::size_t offset : offsets) {
            std::uint32_t pixel;
            // Copying the bytes reads a pixel without requiring the source to be aligned for
            // 32-bit access.
            std::memcpy(&pixel, source + offset, sizeof pixel);
            *out++ = pixel | Colors::black.pixel(); // Qt takes the fourth byte for opacity
        }
    }
}

void SQPainter::drawEdges(const QRect& rectangle, SQColor topLeft, SQColor bottomRight)
{
    setColor(topLeft);
    drawLine(rectangle.topLeft(), rectangle.topRight());
    drawLine(rectangle.topLeft(), rectangle.bottomLeft());
    setColor(bottomRight);
    // The extra pixel makes up for the one that drawLine() leaves out, so this line also paints
    // the lower right corner.
    drawLine(rectangle.bottomLeft(), rectangle.bottomRight() + QPoint(1, 0));
    drawLine(rectangle.topRight(), rectangle.bottomRight());
}

void SQPainter::paintPixels(const QRect& area, SQColor paint, Mix how)
{
    if (area.isEmpty())
        return;
    const QRect visible = area & canvas.rect();
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        // Exclusive or undoes itself: painting the same area twice in one colour brings the old
        // pixels back.
        for (std::uint32_t& pixel : std::span(row(y) + visible.left(), visible.width()))
            pixel = how == Mix::overpaint ? paint.pixel() : pixel ^ paint.rgb();
    }
}

std::uint32_t* SQPainter::row(int y)
{
    // The cast relies on the canvas having 32 bits a pixel; callers clip y first.
    return reinterpret_cast<std::uint32_t*>(canvas.scanLine(y));
}
