/*
 * Lays out a title's lines in font units, places the block in the picture for a given frame, and
 * paints it as a layer. The constructor works out each line's start and bounds once, and the block
 * around them. For each frame, layerOf takes the transform from placement, maps the visible area
 * back into font units to gather the shapes there, and adds coats of panel, shadow and letters, in
 * that order.
 */
#include "title/lettering.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// The font's size in the layout's units. It is large and unhinted, so that the letters have the
// same shapes and spacing at every picture size.
constexpr int em = 256;
// The test is on a glyph's position, not its outline, so glyphs up to 768 units outside the view
// are kept in case they reach into it.
constexpr double glyphReach = 3 * em;
constexpr double sidePadding = 0.3 * em;
// Wider than the shadow's shift of 0.06 em along each axis, which comes to about 0.085 em down a
// turned line, so the bounds leave room for it.
constexpr double topPadding = 0.12 * em;
constexpr double shadowDistance = 0.06 * em;
constexpr double panelCornerRadius = 0.12 * em;

QString familyOf(const TitleStyle& style)
{
    // A cut name is completed to the first family that begins with it, whatever the case; if none
    // does, it is used as it stands.
    if (style.fontNameMayBeCut && !QFontDatabase::hasFamily(style.fontName))
        for (const QString& family : QFontDatabase::families())
            if (family.startsWith(style.fontName, Qt::CaseInsensitive))
                return family;
    return style.fontName;
}

QFont fontOf(const TitleStyle& style)
{
    QFont font(familyOf(style));
    font.setPixelSize(em);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    font.setBold(style.fontStyle & SQ_FONT_BOLD);
    font.setItalic(style.fontStyle & SQ_FONT_ITALIC);
    return font;
}

// Leaves out the glyphs that are far from the view, as a crawl may have thousands of them.
QPainterPath glyphsWithin(const QRectF& view, const QString& text, const QFont& font, QPointF start)
{
    QTextLayout layout(text, font);
    // Without the absolute flag, right-to-left text would be set to the right, though line.start
    // already holds the alignment.
    layout.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignAbsolute));
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The layout counts from the top of the line, while start lies on the baseline.
    const QPointF origin = start - QPointF(0, line.ascent());
    const QRectF near = view.adjusted(-glyphReach, -glyphReach, glyphReach, glyphReach);

    QPainterPath outlines;
    outlines.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (const QPointF position = origin + positions[i]; near.contains(position))
                outlines.addPath(run.rawFont().pathForGlyph(glyphs[i]).translated(position));
    }
    return outlines;
}

} // namespace

Lettering::Lettering(const SQTitleOptions& options) : style(options), font(fontOf(style))
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& text : style.lines) {
        lines.push_back({text, {}, metrics.horizontalAdvance(text), {}});
        widest = std::max(widest, lines.back().width);
    }
    double top = 0;
    for (Line& line : lines) {
        // Alignment is the share of the spare width that goes to the left: with a widest line of
        // 1000 and one of 600, 0.5 starts it at 200. This needs the widest line, hence the second
        // pass.
        line.start = {(widest - line.width) * style.alignment, top + metrics.ascent()};
        line.bounds = QRectF(line.start.x(), top, line.width, metrics.height())
                          .adjusted(-sidePadding, -topPadding, sidePadding, topPadding);
        block |= line.bounds;
        top += metrics.lineSpacing();
    }
}

QTransform Lettering::placement(int32_t frame, QSize pictureSize) const
{
    // The font size is a share of the picture's height: 0.1 of 1080 rows makes an em of 108
    // pixels.
    const double scale = style.fontSize * pictureSize.height() / em;
    const QTransform upright = QTransform::fromScale(scale, scale).rotate(-style.angle);
    const QRectF box = upright.mapRect(block);
    const double way = style.wayAt(frame);
    // Blends the place of the turned box's edge between both ends of the motion: from 1080 to
    // -120, halfway is 480.
    const auto edge = [way](TitlePlace from, TitlePlace to, double length, double pictureLength) {
        return std::lerp(from.edge(length, pictureLength), to.edge(length, pictureLength), way);
    };
    // The left factor applies first. Turning can leave the box's corner away from the origin, so
    // its left and top are taken off the shift.
    return upright *
           QTransform::fromTranslate(
               edge(style.fromX, style.toX, box.width(), pictureSize.width()) - box.left(),
               edge(style.fromY, style.toY, box.height(), pictureSize.height()) - box.top());
}

// The rules through and under the letters are shapes of their own: within one path they would
// cancel out the strokes that they cross.
std::vector<QPainterPath> Lettering::shapesWithin(const QRectF& view) const
{
    const QFontMetricsF metrics(font);
    std::vector<QPainterPath> shapes;
    for (const Line& line : lines) {
        if (line.text.trimmed().isEmpty() || !line.bounds.intersects(view))
            continue;
        shapes.push_back(glyphsWithin(view, line.text, font, line.start));
        const auto addRule = [&](double belowBaseline) {
            shapes.emplace_back().addRect(line.start.x(), line.start.y() + belowBaseline,
                                          line.width, metrics.lineWidth());
        };
        if (style.fontStyle & SQ_FONT_UNDERLINE)
            addRule(metrics.underlinePos());
        // Qt gives this distance upwards from the baseline, the underline's downwards.
        if (style.fontStyle & SQ_FONT_STRIKE_OUT)
            addRule(-metrics.strikeOutPos());
    }
    return shapes;
}

TitleLayer Lettering::layerOf(int32_t frame, QSize pictureSize) const
{
    const QTransform toPicture = placement(frame, pictureSize);
    const QRectF area = toPicture.mapRect(block) & QRectF({}, pictureSize);
    const auto isBlank = [](const Line& line) { return line.text.trimmed().isEmpty(); };
    // A title of blank lines gets no panel either.
    if (area.isEmpty() || std::ranges::all_of(lines, isBlank))
        return TitleLayer({}, style.coverageLevels);

    TitleLayer layer(area.toAlignedRect(), style.coverageLevels);
    if (style.panelColor)
        layer.addCoat(*style.panelColor, toPicture, [&](QPainter& painter) {
            painter.drawRoundedRect(block, panelCornerRadius, panelCornerRadius);
        });

    const auto shapes = shapesWithin(toPicture.inverted().mapRect(area));
    const auto paintLetters = [&](QPainter& painter) {
        if (style.outlineWidth) {
            // The pen takes its colour from the brush, so it must be made before the brush is
            // cleared. The letters are then drawn hollow.
            painter.setPen(QPen(painter.brush(), *style.outlineWidth * em, Qt::SolidLine,
                                Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        }
        for (const QPainterPath& shape : shapes)
            painter.drawPath(shape);
    };
    if (style.shadowColor) {
        // It falls to the lower right of the picture, however the text is turned.
        const double fall = shadowDistance * std::sqrt(toPicture.determinant());
        layer.addCoat(*style.shadowColor, toPicture * QTransform::fromTranslate(fall, fall),
                      paintLetters);
    }
    layer.addCoat(style.letterColor, toPicture, paintLetters);
    return layer;
}
