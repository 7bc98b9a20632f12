/*
 * Motion paths are checked by where a plain red picture lands on the background. Tests write
 * points straight into the library's path record, draw at a position from 0 to 1 and take the
 * bounds of whatever is not background. Point 0 is the start and point 1 the end, whatever further
 * points are in use between them. The record belongs to the library, so changes stay until a new
 * Plugin resets it.
 */
#include "plugins.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QSize editorSize(200, 200);

SQPathPoint point(int x, int y, int width, int height, int anchor, int defaultFrame = 0)
{
    return {1, x, y, width, height, anchor, defaultFrame, {}};
}

// Gives a null rectangle when nothing of the picture shows.
QRect landing(const Plugin& plugin, double position, QSize size = editorSize)
{
    return boundsOfAllBut(backgroundRgb, plugin.drawn(plainPicture(size, red), position));
}

class EveryPath : public testing::TestWithParam<std::string> {
protected:
    const Plugin plugin{"vidpath/" + GetParam() + ".dll"};
};

TEST_P(EveryPath, LandsWhereTheEditorShowsItAtAnyOutputSize)
{
    // The anchor tells which spot of the picture sits at x and y. With 3 it is the top right
    // corner, so the left edge is 100 - 40 = 60; with 5 the centre, with 8 the middle of the lower
    // edge. A picture partly outside is cut off, and a default frame of 1 fills the output
    // whatever the other fields say.
    const std::pair<SQPathPoint, QRect> cases[] = {
        {point(100, 80, 40, 20, 1), {100, 80, 40, 20}},
        {point(100, 80, 40, 20, 3), {60, 80, 40, 20}},
        {point(100, 80, 40, 20, 5), {80, 70, 40, 20}},
        {point(100, 80, 40, 20, 8), {80, 60, 40, 20}},
        {point(-20, 190, 40, 20, 1), {0, 190, 20, 10}},
        {point(100, 80, 40, 20, 5, 1), {0, 0, 200, 200}}};
    for (const auto& [end, expected] : cases) {
        plugin.path().point[1] = end;
        EXPECT_EQ(landing(plugin, 1), expected);
        // A value that must not sway the result: the output's own size decides, 640 / 200 = 3.2
        // and 360 / 200 = 1.8. It stays in the record for the rows that follow.
        plugin.path().scaleX = 0.3;
        EXPECT_EQ(landing(plugin, 1, {640, 360}),
                  QTransform::fromScale(3.2, 1.8).mapRect(expected));
    }
}

TEST_P(EveryPath, EndsAtTheUntouchedPictureInANewClip)
{
    const QImage source("vptprv.bmp");
    EXPECT_EQ(plugin.drawn(source, 1), source);
}

// Or a colour key would leave a fringe around the picture, and around the letters of a title.
TEST_P(EveryPath, BlendsNothingWithTheBackground)
{
    QImage title = plainPicture(editorSize, backgroundRgb);
    QPainter(&title).fillRect(0, 53, 137, 71, red);
    // Equal sets mean that both colours must show, and no blend of them.
    for (const double position : {0.0, 0.33, 0.9})
        EXPECT_EQ(colorsOf(plugin.drawn(title, position)), (std::set{red, backgroundRgb}));
}

INSTANTIATE_TEST_SUITE_P(Bundled, EveryPath, testing::Values("vptMove", "vptFly"),
                         [](const auto& test) { return test.param; });

TEST(Move, TravelsEvenlyOrGentlyThroughThePointsInUse)
{
    const Plugin plugin("vidpath/vptMove.dll");
    plugin.path().point[0] = point(0, 0, 20, 20, 1);
    plugin.path().point[1] = point(148, 20, 20, 84, 3);
    // Anchor 3 puts the end's left edge at 128. A quarter of the way gives 128 / 4 = 32, 20 / 4 =
    // 5 and a height of 20 + 64 / 4 = 36. Gentle motion has covered 3 * 0.25² - 2 * 0.25³ =
    // 0.15625 of the way by then, which is 20.
    EXPECT_EQ(landing(plugin, 0.25), QRect(32, 5, 20, 36));
    EXPECT_EQ(landing(plugin.set("Motion", 1), 0.25).left(), 20);
    plugin.path().point[4] = point(10, 150, 30, 30, 1);
    EXPECT_EQ(landing(plugin, 0.5), QRect(10, 150, 30, 30));
}

TEST(Move, AveragesFineDetailWhenItShrinksThePicture)
{
    QImage stripes = plainPicture(editorSize, 0xFF000000);
    for (int x = 0; x < stripes.width(); x += 5)
        QPainter(&stripes).fillRect(x, 0, 1, stripes.height(), Qt::white);
    const Plugin plugin("vidpath/vptMove.dll");
    plugin.path().point[0] = point(0, 0, 20, 20, 1);
    // Ten columns shrink into one pixel, and two of them are white. Picking a single column would
    // give 0 or 255 instead of about 51.
    EXPECT_NEAR(qRed(plugin.drawn(stripes, 0).pixel(10, 10)), 255 / 5, 3);
}

TEST(Fly, TurnsEdgeOnAndShowsTheBackMirrored)
{
    const Plugin plugin = Plugin("vidpath/vptFly.dll").set("Turn", 180).set("Tilt", 0);
    plugin.path().point[0].defaultFrame = 1;
    const QImage source("vptprv.bmp");
    EXPECT_EQ(plugin.drawn(source, 0), source.mirrored(true, false));
    // Halfway from 180 to 0 the picture stands at 90 degrees, and no pixel of it shows.
    EXPECT_EQ(landing(plugin, 0.5), QRect());
}

} // namespace
