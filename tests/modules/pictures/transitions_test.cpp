#include "plugins.h"

#include "support/gui.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr QSize size(64, 32);
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb green = 0xFF00FF00;
constexpr QRgb blue = 0xFF0000FF;

Plugin transition(const std::string& name)
{
    return Plugin("vidtrans/trn" + name + ".dll");
}

QImage redToBlue(const Plugin& plugin, double position, QSize pictureSize = size)
{
    return plugin.drawn(plainPicture(pictureSize, red), plainPicture(pictureSize, blue), position);
}

// At position 0.25 the second picture has 16 of 64 columns or 8 of 32 rows. Blue tells the two
// ramps apart, and red and green tell the place within them. The index of the failing case is
// printed with each message.
TEST(Transitions, TakeEachPixelFromWhereTheirNamesSay)
{
    constexpr int fromA = 0;
    constexpr int fromB = 255;
    const struct {
        const char* name;
        int preset;
        int direction;
        QPoint at;
        int picture;
        QPoint source;
    } cases[] = {{"Push", 1, SQ_FROM_LEFT, {15, 5}, fromB, {63, 5}},
                 {"Push", 1, SQ_FROM_LEFT, {16, 5}, fromA, {0, 5}},
                 {"Push", 1, SQ_FROM_RIGHT, {48, 5}, fromB, {0, 5}},
                 {"Push", 1, SQ_FROM_TOP, {5, 7}, fromB, {5, 31}},
                 {"Push", 1, SQ_FROM_BOTTOM, {5, 0}, fromA, {5, 8}},
                 {"Slide", 1, SQ_FROM_LEFT, {15, 5}, fromB, {63, 5}},
                 {"Slide", 1, SQ_FROM_LEFT, {16, 5}, fromA, {16, 5}},
                 {"Slide", 2, SQ_FROM_LEFT, {15, 5}, fromB, {15, 5}},
                 {"Slide", 2, SQ_FROM_LEFT, {16, 5}, fromA, {0, 5}},
                 {"Stretch", 1, SQ_FROM_LEFT, {8, 5}, fromB, {34, 5}},
                 {"Stretch", 1, SQ_FROM_LEFT, {40, 5}, fromA, {32, 5}},
                 {"Stretch", 2, SQ_FROM_RIGHT, {40, 5}, fromA, {40, 5}},
                 {"Stretch", 2, SQ_FROM_RIGHT, {48, 5}, fromB, {2, 5}},
                 {"Wipe", 1, SQ_FROM_LEFT, {15, 5}, fromB, {15, 5}},
                 {"Wipe", 1, SQ_FROM_LEFT, {16, 5}, fromA, {16, 5}},
                 {"Zoom", 1, 0, {24, 16}, fromB, {2, 17}},
                 {"Zoom", 1, 0, {23, 16}, fromA, {23, 16}},
                 {"Zoom", 2, 0, {7, 16}, fromB, {7, 16}},
                 {"Zoom", 2, 0, {8, 16}, fromA, {0, 16}}};
    for (const auto& test : cases) {
        const Plugin plugin = transition(test.name);
        plugin.transition().preset = test.preset;
        plugin.transition().direction = test.direction;
        const QRgb found =
            plugin.drawn(rampPicture(size, fromA), rampPicture(size, fromB), 0.25).pixel(test.at);
        const QRgb expected = rampPicture(size, test.picture).pixel(test.source);
        EXPECT_LE(std::abs(qRed(found) - qRed(expected)), 3) << &test - cases;
        EXPECT_LE(std::abs(qGreen(found) - qGreen(expected)), 5) << &test - cases;
        EXPECT_EQ(qBlue(found) > 127, test.picture == fromB) << &test - cases;
    }
}

TEST(Transitions, MakeNoJumpAtEitherEndAndHaveABitmapForEachPreset)
{
    for (const char* name :
         {"Cube", "Dissolve", "Iris", "Push", "Ripple", "Slide", "Stretch", "Wipe", "Zoom"}) {
        const Plugin plugin = transition(name);
        SQTransitionGUI& record = plugin.transition();
        record.option = 1;
        record.customNumber = 10;
        std::vector<QImage> bitmaps;
        // Presets count from 1 and their bitmap numbers end with a 0. record refers to the
        // plug-in's own settings, so stepping preset also selects what redToBlue draws.
        for (record.preset = 1; record.presetBitmaps[record.preset - 1] != 0; ++record.preset) {
            SCOPED_TRACE(name + std::to_string(record.preset));
            EXPECT_LT(meanDifference(redToBlue(plugin, 0.002), plainPicture(size, red)), 2);
            EXPECT_LT(meanDifference(redToBlue(plugin, 0.998), plainPicture(size, blue)), 2);

            const SQImage* bitmap =
                plugin.ENTRY(moduleBitmap)(record.presetBitmaps[record.preset - 1]);
            ASSERT_NE(bitmap, nullptr);
            const QImage picture(bitmap->pixels, 32, 32, bitmap->bytesPerRow, QImage::Format_RGB32);
            EXPECT_EQ(std::ranges::count(bitmaps, picture), 0);
            // picture only borrows the plug-in's pixels, so a deep copy is kept for comparison
            // with the later presets.
            bitmaps.push_back(picture.copy());
        }
        EXPECT_FALSE(bitmaps.empty());
        EXPECT_EQ(plugin.ENTRY(moduleBitmap)(0), nullptr);
    }
}

TEST(Dissolve, MixesInProportionOrPassesThroughItsColour)
{
    const Plugin plugin = transition("Dissolve");
    // A quarter of the way, red is 255 * 0.75, about 191, and blue 255 * 0.25, about 64.
    EXPECT_EQ(redToBlue(plugin, 0.25), plainPicture(size, qRgb(191, 0, 64)));
    plugin.transition().preset = 2;
    plugin.transition().green = 255;
    EXPECT_EQ(redToBlue(plugin, 0.5), plainPicture(size, green));
    // Preset 2 reaches the record's colour at 0.5, so 0.75 is halfway from green to blue, 128 of
    // each. Only green was set, which relies on red and blue being 0 beforehand.
    EXPECT_EQ(redToBlue(plugin, 0.75), plainPicture(size, qRgb(0, 128, 128)));
}

TEST(Wipe, ComesFromEachSide)
{
    const Plugin plugin = transition("Wipe");
    // Indexed by the direction value, so the rectangles must stay in the order left, right, top,
    // bottom.
    const QRect halves[] = {{0, 0, 32, 32}, {32, 0, 32, 32}, {0, 0, 64, 16}, {0, 16, 64, 16}};
    for (const int direction : {SQ_FROM_LEFT, SQ_FROM_RIGHT, SQ_FROM_TOP, SQ_FROM_BOTTOM}) {
        plugin.transition().direction = direction;
        EXPECT_EQ(boundsOfAllBut(red, redToBlue(plugin, 0.5)), halves[direction]);
    }
}

TEST(Wipe, RepeatsInEveryColumnWithItsBorderAtTheEdge)
{
    const Plugin plugin = transition("Wipe");
    SQTransitionGUI& record = plugin.transition();
    record.firstNumber = 2;
    record.customNumber = 10;
    // With red and blue cleared, the border is green only because the record's green is already
    // 255.
    record.red = record.blue = 0;
    const QImage out = redToBlue(plugin, 0.5, {200, 4});
    // Two columns across 200 pixels are 100 wide each, and halfway the edge stands 50 pixels into
    // each. The border is 10 wide, so the pixels at 40 and 60 lie clear of it.
    for (const int left : {0, 100}) {
        EXPECT_EQ(out.pixel(left + 40, 0), blue);
        EXPECT_EQ(out.pixel(left + 50, 0), green);
        EXPECT_EQ(out.pixel(left + 60, 0), red);
    }
}

TEST(Iris, IsRoundInAWidePicture)
{
    const QImage out = redToBlue(transition("Iris"), 0.25);
    const QRect opening = boundsOfAllBut(red, out);
    // From the centre to a corner is the root of 32² + 16², about 35.8. A quarter of that is a
    // radius of about 8.9, hence the 18 pixel box around (32, 16). Its red corner shows that the
    // opening is round, not square.
    EXPECT_EQ(opening, QRect(23, 7, 18, 18)); // a quarter of the way to the corners
    EXPECT_EQ(out.pixel(opening.topLeft()), red);
    EXPECT_EQ(out.pixel(opening.center()), blue);
}

TEST(Cube, ShowsBothFacesBeforeItsBackground)
{
    const Plugin plugin = transition("Cube");
    plugin.transition().green = 255;
    const QImage out = redToBlue(plugin, 0.5);
    // Halfway round, the edge between the faces stands in the middle, between columns 31 and 32.
    // The limits of 200 leave room for shading.
    EXPECT_GT(qBlue(out.pixel(31, 16)), 200);
    EXPECT_GT(qRed(out.pixel(32, 16)), 200);
    EXPECT_EQ(out.pixel(8, 0), green);
}

class RippleDialog : public testing::Test {
protected:
    // These numbers must match the dialog's control ids, counting on from 100, so the order
    // matters even for entries that no test uses.
    enum Id { dialog = 100, preview, position, across, down, waveHeight, swapped, ok, cancel };

    RippleDialog()
    {
        // requests is static and would otherwise still hold the calls of the test before.
        requests.clear();
        // The block is the stored record followed directly by the custom data, which starts out as
        // zeros.
        block.resize(SQ_TRANSITION_STORED_SIZE + plugin.transition().customSize);
        std::memcpy(block.data(), &plugin.transition(), SQ_TRANSITION_STORED_SIZE);
    }

    // The host record takes a plain function, which cannot reach the fixture, so the calls are
    // logged in a static list. Both tracks come back through the same address: a caller must copy
    // the first picture before it asks for the second.
    static const SQImage* provideFrame(int32_t track, int32_t ms)
    {
        // One image serves every call, as in the program.
        static QImage picture = plainPicture(size, 0);
        static const SQImage view = viewOf(picture);
        picture.fill(track == 0 ? red : blue);
        requests.emplace_back(track, ms);
        return &view;
    }

    void configure(uint8_t* settings, std::function<void(QWidget&)> steps)
    {
        const SQHostRecord host{provideFrame, size.width(), size.height(), 25, SQ_LANGUAGE_GERMAN,
                                nullptr,      2000,         4000,          ""};
        // Must exist before the dialog opens, because the steps run while customTransitionConfig
        // is still busy and they are what closes the dialog.
        const WhenShown shown(dialog, std::move(steps));
        plugin.ENTRY(customTransitionConfig)(nullptr, settings, &host);
    }

    static QImage previewOf(const QWidget& window)
    {
        return control<QLabel>(window, preview).pixmap().toImage();
    }

    static inline std::vector<std::pair<int32_t, int32_t>> requests;
    const Plugin plugin = transition("Ripple");
    std::vector<uint8_t> block;
};

TEST_F(RippleDialog, PreviewsTheClipsAndKeepsTheCentreInTheClip)
{
    configure(block.data(), [](QWidget& window) {
        // The host's range is 2000 to 4000 ms and the dialog opens at its middle, 3000. The End
        // key further down asks for 4000.
        EXPECT_EQ(requests, (decltype(requests){{0, 3000}, {2, 3000}}));
        sendMouse(control(window, preview), QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton,
                  Qt::LeftButton);
        EXPECT_EQ(previewOf(window).pixel(0, 0), blue);
        EXPECT_EQ(previewOf(window).pixel(399, 199), red);
        click(window, swapped);
        EXPECT_EQ(previewOf(window).pixel(0, 0), red);
        pressKey(control(window, position), Qt::Key_End);
        EXPECT_EQ(requests.back().second, 4000);
        click(window, ok);
    });
    // Accepting writes to the block only. The plug-in itself still ripples from the centre, so the
    // middle is blue.
    EXPECT_GT(qBlue(redToBlue(plugin, 0.5).pixel(32, 16)), 250) << "its own state is left alone";

    std::memcpy(&plugin.transition(), block.data(), SQ_TRANSITION_STORED_SIZE);
    // customData points into block, which must not be resized while the plug-in draws from it.
    plugin.transition().customData = &block[SQ_TRANSITION_STORED_SIZE];
    EXPECT_EQ(plugin.transition().swapped, 1);
    EXPECT_EQ(redToBlue(plugin, 0.4).pixel(0, 0), blue);
    EXPECT_EQ(redToBlue(plugin, 0.4).pixel(32, 16), red);

    const auto accepted = block;
    configure(block.data(), [](QWidget& window) {
        // Opening again from the accepted block must restore the moved centre and the swap.
        // Cancelling must then leave each byte alone, in spite of the typed value.
        EXPECT_EQ(previewOf(window).pixel(0, 0), red);
        typeInto(window, across, "80");
        click(window, cancel);
    });
    EXPECT_EQ(block, accepted);
}

TEST_F(RippleDialog, ShowsTheSamplePicturesWithoutAClip)
{
    // With no settings block there is nowhere to store a result, so OK is disabled and cancel is
    // the way out.
    configure(nullptr, [](QWidget& window) {
        EXPECT_FALSE(control(window, ok).isEnabled());
        EXPECT_LT(
            greatestDifference(previewOf(window).pixel(0, 0), QImage("trnprv_a.bmp").pixel(0, 0)),
            8);
        click(window, cancel);
    });
}

} // namespace
