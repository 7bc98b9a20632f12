/*
 * Paints the sample scenes in a square of 200 units, with y growing downwards. Each scene is a
 * fixed list of calls from back to front, in which later shapes hide the parts of earlier ones
 * that should not show. The helpers take a point to stand on and a size, and scale their
 * proportions by it.
 */
#include "scenes.h"

#include <QPainterPath>

#include <array>

namespace {

void sky(QPainter& painter, double horizon, std::initializer_list<QColor> colors)
{
    // Fills the whole box, though the colours end at the horizon; below it the last one goes on
    // until land or sea covers it.
    painter.fillRect(QRectF({}, sceneBox), gradient(0, horizon, colors));
}

void glow(QPainter& painter, QPointF centre, double radius, QColor color)
{
    QRadialGradient halo(centre, radius * 2.4);
    halo.setColorAt(0, color);
    // The same colour at alpha 0, so the halo fades out with no visible rim at 2.4 times the
    // radius.
    halo.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
    disc(painter, centre, radius * 2.4, halo);
    disc(painter, centre, radius, color);
}

// `base` is the middle of the flat underside: both discs end just above it, and the box closes the
// gap between them.
void cloud(QPainter& painter, QPointF base, double size)
{
    disc(painter, base + QPointF(-0.45, -0.5) * size, 0.42 * size, Qt::white);
    disc(painter, base + QPointF(0.2, -0.62) * size, 0.58 * size, Qt::white);
    roundedBox(painter, {base + QPointF(-1.3, -0.55) * size, QSizeF(2.6, 0.55) * size}, 0.27 * size,
               Qt::white);
}

// Land from edge to edge, whose top line passes near four heights from left to right.
void hill(QPainter& painter, const std::array<double, 4>& heights, QColor light, QColor dark)
{
    QPainterPath land({0, heights[0]});
    // The curve meets the first and last heights exactly, while the middle two only pull at it:
    // 140, 100, 150 and 128 give 127.25 halfway.
    land.cubicTo(70, heights[1], 130, heights[2], 200, heights[3]);
    land.lineTo(200, 200);
    land.lineTo(0, 200);
    // The ramp starts at the land's highest point, so the light colour lies on the crest wherever
    // the hill is.
    painter.fillPath(land, gradient(land.boundingRect().top(), 200, {light, dark}));
}

// `foot` is where the trunk meets the ground, and the crown reaches 1.65 times the size above it.
// The lighter disc stays within the darker one.
void tree(QPainter& painter, QPointF foot, double size)
{
    painter.fillRect(QRectF(foot + QPointF(-0.09, -0.8) * size, QSizeF(0.18, 0.8) * size),
                     QColor(0x5B3A21));
    disc(painter, foot + QPointF(0, -1.1) * size, 0.55 * size, QColor(0x1F6B34));
    disc(painter, foot + QPointF(-0.14, -1.24) * size, 0.32 * size, QColor(0x3A9445));
}

void mountain(QPainter& painter, QPointF peak, QColor color)
{
    polygon(painter, {peak, peak + QPointF(80, 100), peak + QPointF(-80, 100)}, color);
    // The snow's outer corners lie on the slopes, which fall 100 for every 80 across: 18 down is
    // 14.4 out. A change to the slopes must change them too.
    polygon(painter,
            {peak, peak + QPointF(14.4, 18), peak + QPointF(6, 14), peak + QPointF(0, 21),
             peak + QPointF(-6, 14), peak + QPointF(-14.4, 18)},
            QColor(0xF4F8FF));
}

void sea(QPainter& painter, double horizon, double lightX, QColor far, QColor near, QColor light)
{
    painter.fillRect(QRectF(0, horizon, 200, 200 - horizon), gradient(horizon, 200, {far, near}));
    for (int ripple = 0; ripple < 7; ++ripple) {
        // Ripples narrow by 5 each, but odd ones gain 10, which makes the edge ragged: 44, 49, 34,
        // 39, 24, 29, 14.
        const double width = 44 - ripple * 5 + ripple % 2 * 10;
        // `light` is a copy, so the caller's colour keeps its alpha; the last ripple has 220 - 156
        // = 64.
        light.setAlpha(220 - ripple * 26);
        roundedBox(painter, {lightX - width / 2, horizon + 3 + ripple * 7, width, 2.4}, 1.2, light);
    }
}

} // namespace

void drawMeadow(QPainter& painter)
{
    sky(painter, 140, {0x1E6FD9, 0x63B2F5, 0xD2EEFF});
    glow(painter, {166, 34}, 15, 0xFFF3A6);
    cloud(painter, {38, 46}, 19);
    cloud(painter, {168, 98}, 13);
    hill(painter, {140, 100, 150, 128}, 0x8FCF6B, 0x4E9F48);
    tree(painter, {172, 146}, 15);
    // The near hill comes after the first tree and before the second, which stands on it.
    hill(painter, {156, 180, 128, 158}, 0x62B944, 0x1F7434);
    tree(painter, {27, 180}, 28);
}

void drawSunset(QPainter& painter)
{
    sky(painter, 140, {0x5A1E6B, 0xD93F52, 0xFF8A34, 0xFFD066});
    glow(painter, {36, 130}, 20, 0xFFF0B0);
    // Covers the sun below the horizon: its disc reaches from 110 to 150, and the sea starts at
    // 140. The ripples share the sun's x of 36.
    sea(painter, 140, 36, 0xB8414F, 0x3A1650, 0xFFDA85);
    const QColor boat(0x2A0F38);
    polygon(painter, {{148, 166}, {192, 166}, {184, 175}, {155, 175}}, boat);
    polygon(painter, {{171, 112}, {190, 163}, {171, 163}}, boat);
    polygon(painter, {{168, 122}, {168, 163}, {151, 163}}, boat);
}

void drawBalloon(QPainter& painter)
{
    sky(painter, 170, {0x1C58B8, 0x5FA6E8, 0xFFE2BD});
    cloud(painter, {28, 62}, 15);
    cloud(painter, {172, 40}, 13);
    mountain(painter, {168, 112}, 0x6F7FB5);
    mountain(painter, {34, 122}, 0x55679F);
    hill(painter, {184, 160, 196, 172}, 0x58AE4A, 0x236F36);

    const QColor basket(0x6B4020);
    // The ropes reach from 126 to 144, so the hull, which ends at 130, and the basket, which
    // starts at 142, hide their ends when painted after them.
    for (const double ropeX : {92.0, 106.8})
        painter.fillRect(QRectF(ropeX, 126, 1.2, 18), basket);
    roundedBox(painter, {90, 142, 20, 14}, 3, basket);
    double width = 1;
    // Each hull is narrower than the one before, at 1, 0.73, 0.46 and 0.19, and leaves a stripe of
    // it showing on both sides.
    for (const QColor stripe : {0xE5352F, 0xFF9A1F, 0xFFE14D, 0x21B3A0}) {
        QPainterPath hull({100, 20});
        hull.cubicTo(100 + 52 * width, 20, 100 + 70 * width, 76, 100 + 10 * width, 130);
        hull.lineTo(100 - 10 * width, 130);
        hull.cubicTo(100 - 70 * width, 76, 100 - 52 * width, 20, 100, 20);
        painter.fillPath(hull, stripe);
        width -= 0.27;
    }
}

void drawLighthouse(QPainter& painter)
{
    sky(painter, 150, {0x0F1E4D, 0x23558F, 0x5CB6C0});
    for (const QPointF star :
         {QPointF(24, 18), {58, 12}, {112, 24}, {150, 14}, {184, 22}, {18, 96}})
        disc(painter, star, 1.3, Qt::white);
    sea(painter, 150, 156, 0x1E6C8C, 0x0B2A4A, 0xCFF3F0);
    // The beam starts at the lamp's x and comes before the glow and the tower, which cover its
    // blunt end.
    polygon(painter, {{72, 49}, {200, 28}, {200, 84}, {72, 55}}, QColor(255, 240, 160, 110));
    glow(painter, {72, 52}, 9, 0xFFF0A0);

    const QColor red(0xDD3430);
    // Each band is 22 high but only 21 below the last, so no seam shows. It widens by 2 to either
    // side, the half width with which the next begins.
    for (int band = 0; band < 5; ++band) {
        const double top = 64 + band * 21;
        const double half = 11 + band * 2;
        polygon(painter,
                {{72 - half, top}, {72 + half, top}, {74 + half, top + 22}, {70 - half, top + 22}},
                band % 2 == 0 ? QColor(0xF8F5EC) : red);
    }
    const QColor rock(0x1B2333);
    painter.fillRect(QRectF(56, 60, 32, 5), rock);
    polygon(painter, {{72, 28}, {87, 44}, {57, 44}}, red);
    // Painted last, to hide the tower's lower edge.
    polygon(painter, {{0, 176}, {40, 164}, {100, 166}, {124, 182}, {136, 200}, {0, 200}}, rock);
}

Drawing lettered(Drawing scene, const QString& letter)
{
    // The scene and the letter are captured by copy, so the result may outlive the arguments. The
    // shadow goes first, 3 units to the right of the letter and 4 below it.
    return [=](QPainter& painter) {
        scene(painter);
        const QRectF box({}, sceneBox);
        centredText(painter, box.translated(3, 0), letter, 130, QColor(0, 0, 0, 110), QFont::Bold);
        centredText(painter, box.translated(0, -4), letter, 130, Qt::white, QFont::Bold);
    };
}
