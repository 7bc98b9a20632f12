/*
 * Video effect libraries are loaded, set up through their labelled settings and drawn on pictures
 * whose outcome can be foretold. The settings live in the library and not in the Plugin object, so
 * a value set for one draw still holds for the next; a new Plugin from effect() puts the defaults
 * back. Where pixels are moved or merged, rampPicture serves as the source, since a colour there
 * tells the place it came from.
 */
#include "plugins.h"

#include <gtest/gtest.h>

namespace {

// At this size rampPicture rises by 2 in red with each column and by 4 in green with each row; the
// figures below build on that.
constexpr QSize size(128, 64);
constexpr QRgb black = 0xFF000000;
constexpr QRgb white = 0xFFFFFFFF;

Plugin effect(const std::string& name)
{
    return Plugin("videofx/vfx" + name + ".dll");
}

TEST(Effects, ChangeColoursByTheirRules)
{
    // Colours are worked out by hand. Pure red turns grey at 255 * 0.299 = 76, which is 4C. A
    // brightness of 20 adds 51, so F0 stops at FF. A contrast of 50 doubles the distance from 128,
    // so 60 becomes 40. Four levels lie 85 apart, so 60 goes to 55 and A0 to AA.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, int32_t>> settings;
        QRgb from;
        QRgb to;
    } cases[] = {
        {"Grey", {}, 0xFF0000, 0x4C4C4C},
        {"Grey", {}, 0x00FF00, 0x969696},
        {"Grey", {{"Strength", 50}}, 0x0000FF, 0x0F0F8E},
        {"Grey", {{"Tinted", 1}, {"Tint", 0xFF0000}}, 0x4C4C4C, 0xFF0000},
        {"Grey", {{"Tinted", 1}, {"Tint", 0x000000}}, 0xFFFFFF, 0xFFFFFF},
        {"Brightness", {{"Brightness", 20}, {"Contrast", 0}}, 0x0064F0, 0x3397FF},
        {"Brightness", {{"Brightness", 0}, {"Contrast", 50}}, 0x2060A0, 0x0040C0},
        {"Brightness", {{"Brightness", 0}, {"Contrast", -100}}, 0x00FF40, 0x808080},
        {"Fade", {}, 0xC86400, 0x321900},
        {"Fade", {{"Fade in", 0}, {"Fade out", 1}, {"Color", 0x0000C8}}, 0xC86400, 0x964B32},
        {"Posterize", {{"Levels", 2}}, 0x7F80FF, 0x00FFFF},
        {"Posterize", {{"Levels", 4}}, 0x2060A0, 0x0055AA},
        {"Blur", {{"Strength", 100}}, 0x01FE80, 0x01FE80}};
    for (const auto& test : cases) {
        const Plugin plugin = effect(test.name);
        for (const auto& [label, value] : test.settings)
            plugin.set(label, value);
        // The rows leave out the alpha, which black adds. The position matters to Fade: a quarter
        // of the way in, C8 is down to 32, while fading out to 0000C8 keeps three quarters of it,
        // 96, and adds 32 of blue.
        const QImage out = plugin.drawn(plainPicture(size, black | test.from), 0.25);
        EXPECT_LE(meanDifference(out, plainPicture(size, black | test.to)), 1) << &test - cases;
    }
}

TEST(Effects, SetInFromTheUntouchedPictureAndWearOffToIt)
{
    const QImage source("vfxprv.bmp");
    for (const char* name : {"Blur", "Brightness", "Grey", "Lens", "Mosaic", "Tilt", "Wave"}) {
        const Plugin plugin = effect(name);
        // Drawn before "Over time" is touched, as the yardstick. With 1 the effect must be absent
        // at 0 and full at 1; with 2 it must be gone at 1. The middle check relies on the 1 set
        // just before it.
        const QImage full = plugin.drawn(source, 1);
        EXPECT_EQ(plugin.set("Over time", 1).drawn(source, 0), source) << name;
        EXPECT_EQ(plugin.drawn(source, 1), full) << name;
        EXPECT_EQ(plugin.set("Over time", 2).drawn(source, 1), source) << name;
    }
}

TEST(Blur, SpreadsASpotEquallyEachWayAndKeepsItsLight)
{
    QImage source = plainPicture(size, black);
    // Four pixels around the exact centre: with even sides, a single one could not lie
    // symmetrically, and the mirror check would fail.
    for (const QPoint point : {QPoint(63, 31), {64, 31}, {63, 32}, {64, 32}})
        source.setPixel(point, white);
    const QImage out = effect("Blur").set("Strength", 50).drawn(source, 0);
    // The spot covers columns 63 and 64, so a reach of 4 pixels gives 59 to 68, ten in all.
    EXPECT_EQ(boundsOfAllBut(black, out), QRect(59, 27, 10, 10));
    EXPECT_EQ(out, out.mirrored(true, true));
    const QImage dark = plainPicture(size, black);
    EXPECT_NEAR(meanDifference(out, dark) / meanDifference(source, dark), 1, 0.03);
}

TEST(Mosaic, FillsEachTileWithItsMean)
{
    const QImage source = rampPicture(size, 0);
    const Plugin plugin = effect("Mosaic").set("Columns", 4);
    // The second tile of the second row covers 32 to 63 both ways: the mean red is 2 * 47.5 = 95
    // and the mean green 4 * 47.5 = 190.
    EXPECT_EQ(plugin.drawn(source, 0).copy(32, 32, 32, 32),
              plainPicture({32, 32}, qRgb(95, 190, 0)));
    EXPECT_EQ(plugin.set("Square tiles", 0).set("Rows", 1).drawn(source, 0).copy(0, 0, 32, 64),
              plainPicture({32, 64}, qRgb(31, 126, 0)));
}

TEST(Lens, MagnifiesOrShrinksTheMiddleAndLeavesTheRest)
{
    const QImage source = rampPicture(size, 0);
    // Red across nine columns of the middle row, 18 in the source. Magnified, the same columns
    // show less of the ramp, and shrunk, more of it.
    const auto span = [](const QImage& image) {
        return qRed(image.pixel(68, 32)) - qRed(image.pixel(59, 32));
    };
    const QImage bulged = effect("Lens").drawn(source, 0);
    EXPECT_LT(span(bulged), span(source) / 2);
    EXPECT_EQ(bulged.copy(0, 0, 32, 64), source.copy(0, 0, 32, 64));
    EXPECT_GT(span(effect("Lens").set("Bulge", -70).drawn(source, 0)), span(source) * 4 / 3);
}

TEST(Wave, SwaysRowsSidewaysAndTravels)
{
    const QImage source = rampPicture(size, 0);
    const Plugin plugin = effect("Wave").set("Height", 100).set("Waves", 1).set("Cycles", 1);
    // Gives the shift in red, two for each pixel, and checks by the green that the pixel came from
    // its own row.
    const auto shiftAt = [&](int y, double position) {
        const QRgb found = plugin.drawn(source, position).pixel(64, y);
        EXPECT_EQ(qGreen(found), qGreen(source.pixel(64, y)));
        return qRed(found) - qRed(source.pixel(64, y));
    };
    // One wave fills the 64 rows, so its crests lie at 16 and 48. A tenth of 128 is 12.8 pixels,
    // or about 26 in red. A quarter of a cycle later, row 32 has the shift that row 16 had.
    EXPECT_NEAR(shiftAt(16, 0), 26, 1); // a tenth of the width
    EXPECT_NEAR(shiftAt(48, 0), -26, 1);
    EXPECT_NEAR(shiftAt(32, 0.25), 26, 1);
}

TEST(Tilt, MakesTheFarEdgeShorter)
{
    const QImage out = effect("Tilt").drawn(plainPicture(size, white), 0);
    const QRect card = boundsOfAllBut(black, out);
    const auto heightAt = [&](int x) {
        return boundsOfAllBut(black, out.copy(x, 0, 1, size.height())).height();
    };
    EXPECT_GT(heightAt(card.left()), heightAt(card.right()) + 8);
}

TEST(Snow, DriftsInTheChosenDirection)
{
    const QImage night = plainPicture({200, 200}, black);
    // In the order of the setting's values: 1 is straight up, and each further one turns 45
    // degrees clockwise.
    const QPoint steps[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    for (int direction = 1; direction <= 8; ++direction) {
        const Plugin plugin = effect("Snow").set("Direction", direction).set("Flake size", 20);
        const QImage before = plugin.drawn(night, 0.5);
        const QImage after = plugin.drawn(night, 0.51);
        const QRect middle(20, 20, 160, 160);
        // The later picture is cropped 3 pixels further along each step; the step that matches the
        // earlier crop best is the way the flakes went. The margin of 20 keeps the shifted crops
        // inside the picture.
        const auto* best = std::ranges::min_element(steps, {}, [&](QPoint step) {
            return meanDifference(before.copy(middle), after.copy(middle.translated(step * 3)));
        });
        EXPECT_EQ(best - steps + 1, direction);
    }
}

} // namespace
