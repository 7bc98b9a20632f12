/*
 * Paints the splash screen and the long credits picture from the same two parts, a nameplate and a
 * slanted film strip. Both pictures use fixed coordinates in their own size, so a change of size
 * or text means placing the parts again by hand.
 */
#include "brand.h"

#include "scenes.h"

#include <array>

namespace {

constexpr QRgb night = 0x121A33;
constexpr QRgb dusk = 0x2D3F73;
constexpr QRgb amber = 0xFFC15A;
constexpr QRgb mist = 0xC3CEE8;

struct Credit {
    const char* role;
    const char* name;
};

constexpr Credit credits[] = {{"Windows, controls and text", "Qt"},
                              {"Decoding and encoding", "FFmpeg"},
                              {"Sound output", "SDL"},
                              {"Typefaces", "Liberation Fonts"},
                              {"Building and testing", "CMake, Ninja, GoogleTest"}};

// The second line starts where the box of the first ends and scales with it: size 60 gives 60 * 36
// / 100 = 21 pixels.
void nameplate(QPainter& painter, double width, double top, int size)
{
    centredText(painter, {0, top, width, size * 1.2}, "Korvanite/2", size, Qt::white, QFont::Bold);
    centredText(painter, {0, top + size * 1.2, width, size * 0.5}, "Video Sequencer",
                size * 36 / 100, amber);
}

void filmStrip(QPainter& painter, QPointF centre, double degrees)
{
    constexpr int framesEachWay = 3;
    constexpr int holesEachWay = 20;
    const std::array scenes{drawSunset, drawLighthouse, drawMeadow, drawBalloon};
    // From here the origin is the strip's centre, so the numbers below hold for any place and
    // slant. The restore at the end also takes back the smoothing hint.
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    painter.fillRect(QRectF(-320, -58, 640, 116), QColor(0x080A12));
    // 40 holes, 16 apart, run from -317 to 317 and so leave 3 units free at either end of the
    // strip.
    for (int hole = -holesEachWay; hole < holesEachWay; ++hole)
        for (const double top : {-53, 45})
            roundedBox(painter, {hole * 16.0 + 3, top, 10, 8}, 2, QColor(mist));
    for (int frame = 0; frame < 2 * framesEachWay; ++frame) {
        // Each frame is drawn upright first, since a clip at a slant would have jagged edges.
        const QImage picture = render(scenes[frame % scenes.size()], sceneBox, {90, 80});
        // Six frames, 96 apart, run from -285 to 285; the four scenes repeat from the fifth on.
        const QRectF where((frame - framesEachWay) * 96 + 3, -40, 90, 80);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(where, picture);
    }
    painter.restore();
}

} // namespace

void drawSplash(QPainter& painter)
{
    painter.fillRect(QRect({}, splashSize), gradient(0, splashSize.height(), {night, dusk}));
    nameplate(painter, splashSize.width(), 34, 60);
    filmStrip(painter, {splashSize.width() / 2.0, 228}, -5);
}

void drawCredits(QPainter& painter)
{
    const double width = creditsSize.width();
    // Five colours put a stop at every quarter, about 274 rows apart, so each windowful of the
    // scrolling box runs from one colour to the other.
    painter.fillRect(QRect({}, creditsSize),
                     gradient(0, creditsSize.height(), {night, dusk, night, dusk, night}));
    nameplate(painter, width, 22, 50);
    filmStrip(painter, {width / 2, 192}, -5);

    centredText(painter, {0, 330, width, 30}, "Made with", 24, amber, QFont::Bold);
    double top = 392;
    for (const auto [role, name] : credits) {
        centredText(painter, {0, top, width, 20}, role, 15, mist);
        centredText(painter, {0, top + 22, width, 30}, name, 24, Qt::white, QFont::Bold);
        // The five entries start at 392 to 728. A sixth would start at 812, and its name would run
        // into the film strip below.
        top += 84;
    }

    filmStrip(painter, {width / 2, 910}, 5);
    centredText(painter, {0, 1006, width, 50}, "Thanks to all who make\nand maintain them.", 19,
                amber);
}
