/*
 * Drives the transition editor as a user would and checks what it stores, shows and refuses. A
 * test lays colours and a transition on the timeline, registers steps to run once the dialog
 * shows, and then opens that dialog, either for a clip or to try a plugin out without one.
 * Afterwards it compares the clip's settings, the previewed picture or the composed frame. The
 * steps must be registered before the dialog opens and must end by closing it.
 */
#include "editors/editor_test.h"
#include "plugins/transition_module.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>

namespace {

// columns and softEdge share the number 18311. The plain number reaches the soft edge button,
// while the number field of the columns is reached with 10000 added.
enum : int {
    editor = 18300,
    picture = 18302,
    columns = 18311,
    softEdge = 18311,
    rows = 18312,
    fromLeft = 18315,
    fromTop = 18317,
    fromB = 18322,
    firstPreset = 18325,
    colorField = 18334,
    borderWidth = 18335,
    blackToWhite = 18341,
};

class TransitionEditor : public EditorTest {
protected:
    // Red gives way to blue between the frames 25 and 150.
    SQClip addTransition(const std::string& library)
    {
        // At 25 frames a second the transition starts at 0:00:01.00. The preview slider counts
        // from that start, so position 50 is frame 25 + 50 = 75, shown as 0:00:03.00.
        addColor(trackVa, "0xff0000", 0, 149);
        addColor(trackVb, "0x0000ff", 25, 149);
        return timeline.addTransition("vidtrans\\" + library, 25, 125);
    }

    bool edit(SQObject& clip, const Steps& steps)
    {
        // Must exist before editTransition is called, since the steps act on the dialog while that
        // call is still running. The result tells whether the dialog was left with OK.
        const WhenShown shown(editor, steps);
        const SQWorkerHold hold;
        return editTransition(nullptr, clip, timeline.videoPane);
    }

    void tryOutWith(const std::string& library, const Steps& steps)
    {
        const WhenShown shown(editor, steps);
        tryOut(nullptr, *createModule<SQTransitionModule>("vidtrans\\" + library));
    }
};

TEST_F(TransitionEditor, OkStoresEveryControlAndTheFrameIsThePreview)
{
    const SQClip clip = addTransition("trnWipe.dll");
    // Frame 75 is the one the slider shows at position 50, so the picture returned from here can
    // stand as the expected one.
    expectEditLasts(75, [&] {
        QImage previewed;
        EXPECT_TRUE(edit(*clip, [&](QWidget& window) {
            click(window, firstPreset + 1);
            EXPECT_FALSE(control<QAbstractButton>(window, firstPreset).isChecked());
            click(window, fromB);
            click(window, fromTop);
            click(window, softEdge);
            typeInto(window, 10000 + columns, "9");
            typeInto(window, rows, "3");
            typeInto(window, borderWidth, "10");
            pickColor(qRgb(1, 200, 3), [&] { doubleClick(control(window, colorField)); });
            slideTo(window, 50, "0:00:03.00");
            previewed = pictureIn(window, picture);
            click(window, Shared::ok);
        }));
        // The second preset button is stored as 2, fromB as swapped and softEdge as option. The 9
        // typed for the columns is stored as 8, while the 3 for the rows stays 3.
        const SQTransitionGUI r = *readTransitionRecord(clip->settings());
        EXPECT_EQ((std::vector{r.preset, r.swapped, r.direction, r.option, r.firstNumber,
                               r.secondNumber, r.customNumber, r.red, r.green, r.blue}),
                  (std::vector{2, 1, +SQ_FROM_TOP, 1, 8, 3, 10, 1, 200, 3}));
        return previewed;
    });

    // Opens the clip found on the timeline again, to see that the stored settings come back into
    // the buttons.
    edit(*timeline.videoPane.trackFx().clips().at(0), [](QWidget& window) {
        // The plus signs turn the enumerators into int, as the list needs one type for all its
        // elements.
        for (const int id : {firstPreset + 1, +fromB, +fromTop, +softEdge})
            EXPECT_TRUE(control<QAbstractButton>(window, id).isChecked()) << id;
        click(window, Shared::cancel);
    });
}

TEST_F(TransitionEditor, EveryCloseButOkLeavesTheClipAlone)
{
    const SQClip clip = addTransition("trnWipe.dll");
    const Bytes before = clip->settings();
    // The three ways of closing run on the same clip, each after a click that changes a control,
    // so there is a change to be dropped.
    for (const Steps& close : {Steps([](QWidget& window) { click(window, Shared::cancel); }),
                               Steps([](QWidget& window) { pressKey(window, Qt::Key_Escape); }),
                               Steps([](QWidget& window) { window.close(); })}) {
        EXPECT_FALSE(edit(*clip, [&](QWidget& window) {
            click(window, fromB);
            close(window);
        }));
        EXPECT_EQ(clip->settings(), before);
    }
}

TEST_F(TransitionEditor, AnEmptyRollStaysWhite)
{
    // Only the first track gets a colour, so the transition leads from red to nothing.
    addColor(trackVa, "0xff0000", 0, 100);
    edit(*timeline.addTransition("vidtrans\\trnDissolve.dll", 0, 50), [](QWidget& window) {
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, pureRed));
        // This transition is 50 frames long, yet its end is at slider position 125 too: frame 50
        // is 0:00:02.00.
        slideTo(window, 125, "0:00:02.00");
        EXPECT_EQ(pictureIn(window, picture).pixel(5, 5), qRgb(255, 255, 255));
        click(window, Shared::cancel);
    });
}

TEST_F(TransitionEditor, WithoutAClipItShowsSamplesAndOffersOnlyWhatThePluginUses)
{
    tryOutWith("trnDissolve.dll", [](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Dissolve");
        for (const int id : {+Shared::ok, +Shared::useClip, +fromLeft, +softEdge, firstPreset + 2})
            EXPECT_FALSE(control<QAbstractButton>(window, id).isEnabled()) << id;
        EXPECT_FALSE(control(window, rows).isEnabled());
        // A control the dialog lacks makes control() throw, whereas a disabled or hidden one is
        // still found.
        EXPECT_THROW(control(window, borderWidth), std::runtime_error);

        slideTo(window, 50, "0:00:02.00");
        const QImage sample = pictureIn(window, picture);
        // Two points that differ show that the sample is a picture and not one plain colour.
        EXPECT_NE(sample.pixel(5, 5), sample.pixel(100, 150));
        slideTo(window, 0, "0:00:00.00");
        click(window, blackToWhite);
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, qRgb(0, 0, 0)));
        // At position 0 only the outgoing picture shows, so swapping the direction turns black
        // into white.
        click(window, fromB);
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, qRgb(255, 255, 255)));
        click(window, Shared::cancel);
    });
    tryOutWith("trnPush.dll", [](QWidget& window) {
        EXPECT_FALSE(control(window, colorField).isVisible());
        click(window, Shared::cancel);
    });
}

TEST_F(TransitionEditor, TheAnimationLocksTheSettingsRunsToTheEndAndStartsAgain)
{
    EXPECT_TRUE(edit(*addTransition("trnWipe.dll"), [](QWidget& window) {
        auto& slider = control<QSlider>(window, Shared::slider);
        // The settings are locked during the animation, so a disabled fromB button tells that it
        // runs.
        const auto playing = [&] { return !control(window, fromB).isEnabled(); };
        click(window, Shared::play);
        EXPECT_TRUE(playing());
        EXPECT_TRUE(waitUntil([&] { return !playing(); }));
        EXPECT_EQ(slider.value(), 125);
        EXPECT_TRUE(comesToShow(window, picture, {318, 5}, pureBlue));

        click(window, Shared::play);
        // The first run left the slider at 125, so a value between the ends proves that it began
        // again. The next click on play then stops it halfway.
        EXPECT_TRUE(waitUntil([&] { return slider.value() > 1 && slider.value() < 125; }));
        click(window, Shared::play);
        EXPECT_FALSE(playing());

        click(window, Shared::play);
        slider.setSliderDown(true);
        const int held = slider.value();
        const QLabel& time = control<QLabel>(window, Shared::time);
        // While the handle is held the time runs on without moving the slider. The texts are
        // compared character by character, which follows the time as long as they are equally
        // wide.
        EXPECT_TRUE(waitUntil([&] { return time.text() > "0:00:02.00"; }));
        EXPECT_EQ(slider.value(), held);
        click(window, Shared::ok);
    }));
}

TEST_F(TransitionEditor, APluginsOwnDialogTakesItsPlace)
{
    enum { ripple = 100, firstField = 103, ok = 107 };
    const SQClip clip = addTransition("trnRipple.dll");
    const QImage before = composed(75);
    // Waits for the plugin's own dialog number, which is why edit() with its wait for the common
    // editor is not used here.
    const WhenShown onClip(ripple, [](QWidget& window) {
        typeInto(window, firstField, "10");
        click(window, ok);
    });
    EXPECT_TRUE(editTransition(nullptr, *clip, timeline.videoPane));
    EXPECT_FALSE(composed(75) == before);

    const WhenShown alone(ripple, [](QWidget& window) {
        EXPECT_TRUE(renderHold);
        window.close();
    });
    tryOut(nullptr, *clip->moduleAs<SQTransitionModule>());
}

} // namespace
