/*
 * Paints the three icons in a box of 60 by 52 units, from plain shapes and, for the film, from
 * whole scenes scaled down. Later calls paint over earlier ones, so their order counts.
 */
#include "icons.h"

#include "scenes.h"

void drawMovieIcon(QPainter& painter)
{
    painter.fillRect(QRectF({}, iconBox), QColor(0x1C2029));
    for (int hole = 0; hole < 6; ++hole)
        for (const double top : {3, 44})
            roundedBox(painter, {2.0 + hole * 10, top, 6, 5}, 1, QColor(0xE9ECF2));
    // The outer two pictures hang over the box, and only 7 units of each show, as if the film ran
    // on.
    place(painter, drawSunset, sceneBox, {-33, 11, 40, 30});
    place(painter, drawMeadow, sceneBox, {10, 11, 40, 30});
    place(painter, drawSunset, sceneBox, {53, 11, 40, 30});
}

void drawAnimationIcon(QPainter& painter)
{
    painter.fillRect(QRectF({}, iconBox), gradient(0, 52, {0xFFF8E3, 0xFFE2A8}));
    painter.fillRect(QRectF(0, 45, 60, 7), QColor(0xB9853E));
    QColor ball(0xE5352F);
    int alpha = 15;
    for (const QPointF centre : {QPointF(8, 11), {17, 21}, {24, 38}, {34, 24}, {48, 14}}) {
        // Raised before use: the five balls get 63, 111, 159, 207 and 255, so the last is solid.
        ball.setAlpha(alpha += 48);
        disc(painter, centre, 7, ball);
    }
    disc(painter, {46, 11.5}, 2, QColor(255, 255, 255, 190));
}

void drawSoundIcon(QPainter& painter)
{
    // drawArc() counts in sixteenths of a degree; the arcs span 40 degrees either side of due
    // right.
    constexpr int arcUnitsPerDegree = 16;
    painter.fillRect(QRectF({}, iconBox), gradient(0, 52, {0x17897F, 0x0C4F57}));
    polygon(painter, {{9, 20}, {17, 20}, {28, 11}, {28, 41}, {17, 32}, {9, 32}}, Qt::white);
    painter.setPen(QPen(QColor(0xC6F5E6), 3, Qt::SolidLine, Qt::RoundCap));
    for (const double radius : {10, 17, 24})
        painter.drawArc(QRectF(26 - radius, 26 - radius, 2 * radius, 2 * radius),
                        -40 * arcUnitsPerDegree, 80 * arcUnitsPerDegree);
}
