/*
 * Tests the overlay dialog, which keys a colour out of a clip and sets its transparency and fades,
 * by working its controls while editOverlay waits for it to close. The fixture makes the project
 * as large as the dialog's pictures, so that a preview can be compared with a composed frame pixel
 * by pixel. The outcome is read from the clip's SQOverlaySettings afterwards.
 */
#include "core/globals.h"
#include "editors/editor_test.h"
#include "support/home.h"
#include "support/media.h"

#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace {

enum : int {
    dialog = 18900,
    source = 18903,
    ok = 18905,
    cancel = 18906,
    swatch = 18908,
    result = 18910,
    sourceSlider = 18911,
    resultSlider = 18912,
    colorText = 18913,
    sourceTime = 18914,
    resultTime = 18915,
    tolerance = 18918,
    mode = 18920,
    transparency = 18926,
    fadeIn = 18927,
    fadeOut = 18928,
    fadeSeconds = 18929 + 10003,
    fadeFrames = 18929 + 10004,
};

class OverlayDialog : public EditorTest {
protected:
    OverlayDialog()
    {
        // The size of the dialog's pictures.
        timeline.settings.pictureWidth = 160;
        timeline.settings.pictureHeight = 120;
        timeline.setupProject();
    }

    // Red, but for its last row and column, which are green.
    SQClip addCard(std::size_t track, int start)
    {
        // Red covers columns 0 to 158 of rows 0 to 118, so (0, 0) is red and (159, 119) is green.
        // Format_RGB32 stores one QRgb per pixel, which the cast relies on.
        QImage card(160, 120, QImage::Format_RGB32);
        card.fill(Qt::green);
        for (int y = 0; y < 119; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(card.scanLine(y)), 159, pureRed);
        card.save("card.png");
        return timeline.addVideo(track, absolutePath("card.png"), start, 125);
    }

    bool edit(SQObject& clip, const Steps& steps)
    {
        const WhenShown shown(dialog, steps);
        const SQWorkerHold hold;
        return editOverlay(nullptr, clip, timeline.videoPane);
    }
};

TEST_F(OverlayDialog, OkStoresEveryControlAndTheFrameIsThePreview)
{
    addColor(trackVa, "0x0000ff", 0, 149);
    const SQClip clip = addCard(overlayTrack, 10);
    expectEditLasts(35, [&] {
        QImage previewed;
        EXPECT_TRUE(edit(*clip, [&](QWidget& window) {
            pickColor(qRgb(0, 250, 1), [&] { doubleClick(control(window, swatch)); });
            typeInto(window, tolerance, "90");
            typeInto(window, transparency, "20");
            click(window, fadeIn);
            click(window, fadeOut);
            typeInto(window, fadeFrames, "10");
            // Slider 25 is timeline frame 35, as the clip starts at 10. The fade-in lasts 35
            // frames, so the compared picture is one in the middle of it.
            slideTo(window, 25, "0:00:01.10", resultSlider, resultTime);
            previewed = pictureIn(window, result);
            click(window, ok);
        }));
        const SQOverlaySettings& r = clip->overlay;
        // The duration is in milliseconds: the 1 second already in the field and 10 frames of 40
        // ms make 1400.
        EXPECT_EQ((std::vector{r.keyMode, r.keyRed, r.keyGreen, r.keyBlue, r.tolerance,
                               r.transparency, r.fadeIn, r.fadeOut, r.fadeDuration}),
                  (std::vector{1, 0, 250, 1, 90, 20, 1, 1, 1400}));
        return previewed;
    });
}

TEST_F(OverlayDialog, TheEyedropperTakesThePixelUnderALeftClickAndNothingOutside)
{
    edit(*addCard(overlayTrack, 0), [](QWidget& window) {
        QWidget& picture = control(window, source);
        const auto key = [&] { return control<QLabel>(window, colorText).text(); };
        ASSERT_TRUE(comesToShow(window, source, {0, 0}, pureRed));
        // The pixel is red, but a right click leaves the key colour the dialog opened with.
        clickAt(picture, {0, 0}, Qt::RightButton);
        EXPECT_EQ(key(), "(R:255, G:255, B:238)");
        clickAt(picture, {159, 119});
        EXPECT_EQ(key(), "(R:0, G:255, B:0)");
        clickAt(picture, {0, 0});
        EXPECT_EQ(key(), "(R:255, G:0, B:0)");
        // With red keyed out, and no clip below the card, the project's default colour is what
        // remains.
        EXPECT_TRUE(comesToShow(window, result, {5, 5}, Colors::projectDefault.pixel()));

        // Pressed on the green corner but released outside the 160 x 120 picture, so the key stays
        // red.
        sendMouse(picture, QEvent::MouseButtonPress, {159, 119}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(picture, QEvent::MouseButtonRelease, {161, 121}, Qt::LeftButton, {});
        EXPECT_EQ(key(), "(R:255, G:0, B:0)");

        // Entry 0 switches the keying off, which brings the red card back.
        chooseEntry(window, mode, 0);
        EXPECT_TRUE(comesToShow(window, result, {5, 5}, pureRed));
        click(window, cancel);
    });
}

TEST_F(OverlayDialog, TheSourceRunsFromTheInPointAndFieldsShowAndLimitTheirValues)
{
    const SQClip clip = addNumbered(overlayTrack, 10, 50, 30);
    clip->overlay = defaultOverlaySettings(Colors::black);
    // This is half a frame more than a second. The fields show it as 1 second and 1 frame, which
    // would be 1040 ms, yet OK must leave 1020 in place because nothing was typed there.
    clip->overlay.fadeDuration = 1020;
    edit(*clip, [](QWidget& window) {
        EXPECT_EQ(control<QLineEdit>(window, fadeSeconds).text().toInt(), 1);
        EXPECT_EQ(control<QLineEdit>(window, fadeFrames).text().toInt(), 1);
        EXPECT_TRUE(comesToShow(window, source, {80, 60}, qRgb(30, 0, 0)));
        // The source slider counts from the in-point: 30 + 50 is frame 80, or 3 seconds and 5
        // frames. The clip's start at 10 plays no part.
        slideTo(window, 125, "0:00:03.05", sourceSlider, sourceTime);
        EXPECT_EQ(pictureIn(window, source).pixel(80, 60), qRgb(80, 0, 0));
        // Both values are out of range, and OK stores the nearest limits, 1 and 100.
        typeInto(window, tolerance, "0");
        typeInto(window, transparency, "150");
        click(window, ok);
    });
    EXPECT_EQ(clip->overlay.tolerance, 1);
    EXPECT_EQ(clip->overlay.transparency, 100);
    EXPECT_EQ(clip->overlay.fadeDuration, 1020);
}

TEST_F(OverlayDialog, CancelWaitsForASlowCompositionAndLeavesTheDefaults)
{
    const SQClip clip = addCard(overlayTrack, 0);
    addEffect(*clip, "vfxGate.dll");
    EXPECT_FALSE(edit(*clip, [](QWidget& window) {
        writeTestFile("gate", "");
        // The new transparency starts a composition, which then hangs in the gate effect. The
        // clicks below arrive during it, and Cancel, given before OK, has to win.
        typeInto(window, transparency, "40");
        EXPECT_TRUE(waitUntil([] { return std::filesystem::exists("at-gate"); }));
        click(window, fadeIn);
        click(window, cancel);
        click(window, ok);
        EXPECT_TRUE(window.isVisible());
        std::filesystem::remove("gate");
    }));
    EXPECT_TRUE(sameBytes(clip->overlay, defaultOverlaySettings(backgroundColor)));
}

} // namespace
