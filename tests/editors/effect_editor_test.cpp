/*
 * Drives the effect chain dialog and the settings editor behind it with simulated clicks and keys,
 * then checks the clip they were opened on. The call that opens a dialog returns once it is
 * closed, so a test first registers its steps with WhenShown or inSettingsOf and then calls
 * runDialog, whose result tells whether the clip changed. Several tests keep a frame rendering
 * meanwhile, or stall vfxGate.dll with the file "gate", so that the render thread and the dialogs
 * get in each other's way.
 */
#include "controls/fields.h"
#include "editors/editor_test.h"
#include "support/home.h"

#include <QLineEdit>
#include <QListWidget>

#include <filesystem>

namespace {

// gateLevel and gateFull are the numbers of settings inside the gate plug-in, level and full in
// its Id enum. The text field of such a number setting has the id 10000 + its number.
enum : int {
    editor = 19100,
    picture = 19107,
    windowStart = 19110,
    windowEnd = 19111,
    dialog = 19200,
    available = 19202,
    chain = 19205,
    add = 19207,
    remove = 19208,
    settings = 19209,
    closeDialog = 19213,
    gateLevel = 2,
    gateFull = 4,
};

QStringList namesIn(const QWidget& window, int listId)
{
    const auto& list = control<QListWidget>(window, listId);
    QStringList names;
    for (int row = 0; row < list.count(); ++row)
        names << list.item(row)->text();
    return names;
}

void addByName(QWidget& window, const QString& name)
{
    clickRow(window, available, int(namesIn(window, available).indexOf(name)));
    click(window, add);
}

// The part at +3 is the seconds; the other parts keep what they hold. On a field at zero, "2"
// therefore means frame 50 at 25 frames a second.
void typeSeconds(const QWidget& window, int fieldId, const QString& seconds)
{
    typeInto(control<SQTimecodeField>(window, fieldId), fieldId + 3, seconds);
}

class EffectEditor : public EditorTest {
protected:
    bool runDialog(SQObject& clip)
    {
        return editEffects(nullptr, project, clip, timeline.plugins.effectList);
    }

    // Closes the dialog after the steps, so they must not do it. The steps run inside runDialog,
    // which is why shown has to exist before that call and outlive it.
    bool inDialog(SQObject& clip, const Steps& steps)
    {
        const WhenShown shown(dialog, [&](QWidget& window) {
            steps(window);
            click(window, closeDialog);
        });
        return runDialog(clip);
    }

    // The row picks the effect in the chain whose settings are opened. Here the steps have to
    // close the editor themselves.
    bool inEditor(SQObject& clip, const Steps& steps, int row = 0)
    {
        const auto shown = inSettingsOf(dialog, row, editor, steps);
        return runDialog(clip);
    }

    static QStringList chainOf(const SQObject& clip)
    {
        QStringList names;
        for (const auto& effect : clip.effects)
            names << QString::fromStdString(effect->name);
        return names;
    }
};

TEST_F(EffectEditor, AddAndRemoveChangeTheChainWhileTheRenderThreadUsesIt)
{
    const SQClip clip = addColor(trackVa, "0xff0000", 0, 100);
    // Ends at frame 10, short of the clip, so that effectEnd at the end of the test can tell this
    // Blur from one added afresh. Frame 5, which keeps rendering, lies within it.
    addEffect(*clip, "vfxBlur.dll").effectEnd = timeline.time(10);
    const auto rendering = keepRendering(5);

    EXPECT_FALSE(inDialog(*clip, [&](QWidget& window) {
        EXPECT_EQ(namesIn(window, chain), QStringList{"Blur"});
        EXPECT_FALSE(namesIn(window, available).contains("Blur"));
        EXPECT_EQ(namesIn(window, available).size(), std::ssize(timeline.plugins.effectList) - 1);
        for (const int id : {add, remove, settings})
            EXPECT_FALSE(control(window, id).isEnabled()) << id;
        // Selecting a row changes nothing, so the dialog still has to return false.
        clickRow(window, chain, 0);
    }));

    EXPECT_TRUE(inDialog(*clip, [](QWidget& window) {
        const int row = int(namesIn(window, available).indexOf("Lens"));
        doubleClick(*control<QListWidget>(window, available).viewport(),
                    rowCentre(window, available, row));
        EXPECT_FALSE(control(window, add).isEnabled());
        addByName(window, "Wave");
        // The chain is now Blur, Lens, Wave. Taking row 0 twice leaves Wave, and the removed
        // effect goes to the end of the offered list.
        for (const char* name : {"Blur", "Lens"}) {
            clickRow(window, chain, 0);
            click(window, remove);
            EXPECT_EQ(namesIn(window, available).back(), name);
            EXPECT_FALSE(control(window, settings).isEnabled());
        }
        addByName(window, "Blur");
        EXPECT_EQ(namesIn(window, chain), (QStringList{"Wave", "Blur"}));
    }));
    EXPECT_EQ(chainOf(*clip), (QStringList{"Wave", "Blur"}));
    EXPECT_EQ(clip->effects.back()->effectEnd, clip->length);
}

TEST_F(EffectEditor, RemoveWaitsUntilTheRenderThreadHasLeftTheEffect)
{
    const SQClip clip = addColor(trackVa, "0xff0000", 0, 100);
    addEffect(*clip, "vfxGate.dll");
    inDialog(*clip, [&](QWidget& window) {
        // The gate must stand before the render is requested. Once "at-gate" exists, the render
        // thread is inside the effect and cannot leave it.
        writeTestFile("gate", "");
        timeline.videoPane.requestRender(SQVideoPane::Render::always);
        ASSERT_TRUE(waitUntil([] { return std::filesystem::exists("at-gate"); }));
        // The click on remove keeps this thread busy, so a second one opens the gate. It waits for
        // renderHold, the sign that the removal has begun, and finds the effect still in the chain
        // under the process lock. If no hold comes, the jthread's destructor requests a stop,
        // which ends the loop and still removes the gate.
        const std::jthread opener([&](std::stop_token done) {
            while (!renderHold && !done.stop_requested())
                std::this_thread::yield();
            const std::scoped_lock beforeTheHoldGoesOn(processLock());
            EXPECT_EQ(clip->effects.size(), 1u);
            std::filesystem::remove("gate");
        });
        clickRow(window, chain, 0);
        click(window, remove);
    });
    EXPECT_TRUE(clip->effects.empty());
}

TEST_F(EffectEditor, AFullChainTakesNoMoreAndEffectsOfOneNameAreToldApart)
{
    const SQClip clip = addColor(trackVa, "0xff0000", 0, 100);
    while (clip->effects.size() < SQObject::mostEffects)
        addEffect(*clip, "vfxBlur.dll");
    // The effects all have one name, so only the pointer can show that it was row 0 that went. It
    // is compared and never dereferenced.
    const auto* second = clip->effects[1].get();
    inDialog(*clip, [&](QWidget& window) {
        const QStringList offered = namesIn(window, available);
        addByName(window, "Wave");
        EXPECT_EQ(namesIn(window, available), offered);
        EXPECT_EQ(namesIn(window, chain).size(), 20);
        clickRow(window, chain, 0);
        click(window, remove);
    });
    EXPECT_EQ(clip->effects.size(), 19u);
    EXPECT_EQ(clip->effects[0].get(), second);
}

TEST_F(EffectEditor, OkStoresSettingsAndWindowAndTheFrameIsThePreview)
{
    enum { fadeOut = 3 };
    const SQClip clip = addNumbered(trackVa, 10, 125, 20);
    addEffect(*clip, "vfxFade.dll");
    expectEditLasts(10 + 75, [&] {
        QImage previewed;
        EXPECT_TRUE(inEditor(*clip, [&](QWidget& window) {
            typeSeconds(window, windowStart, "2");
            // Slider 0 lies before the effect's start at two seconds, so frame 20 of the source
            // shows unfaded.
            EXPECT_TRUE(comesToShow(window, picture, {5, 5}, qRgb(20, 0, 0))) << "the in-point";
            click(window, fadeOut);
            // Slider 75 on a clip that starts at frame 10 is frame 85, or 3 seconds and 10 frames.
            // The source frame there has red 95, and the fade, running from frame 50 to 125 of the
            // clip, is one third done: 95 * 2 / 3 is about 63.
            slideTo(window, 75, "0:00:03.10");
            previewed = pictureIn(window, picture);
            EXPECT_NEAR(qRed(previewed.pixel(5, 5)), 95 * 2 / 3.0, 1);
            click(window, Shared::ok);
        }));
        return previewed;
    });
}

TEST_F(EffectEditor, WhatIsSetStaysSetWhileAnotherClipUsesThePlugin)
{
    const SQClip edited = addColor(trackVa, "0xff0000", 0, 20);
    addEffect(*edited, "vfxGate.dll");
    addEffect(*addColor(trackVa, "0x0000ff", 30, 20), "vfxGate.dll");
    const auto rendering = keepRendering(40);
    inEditor(*edited, [&](QWidget& window) {
        typeInto(window, gateLevel, "77");
        // The plug-in has a single settings table, which both clips share. Composing the other
        // clip between typing and sliding puts its level 10 to use there, and the preview must
        // come out with 77 all the same.
        EXPECT_EQ(composed(40).pixel(5, 5), qRgb(0, 0, 10));
        slideTo(window, 125, "0:00:00.20");
        EXPECT_EQ(pictureIn(window, picture).pixel(5, 5), qRgb(0, 0, 77));
        EXPECT_EQ(composed(10).pixel(5, 5), qRgb(0, 0, 10));

        // This button asks the plug-in, which answers with level 255; the editor has to take that
        // into its field and its picture.
        click(window, gateFull);
        EXPECT_EQ(control<QLineEdit>(window, 10000 + gateLevel).text(), "255");
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, pureBlue));
        EXPECT_EQ(composed(40).pixel(5, 5), qRgb(0, 0, 10));
        click(window, Shared::ok);
    });
    EXPECT_EQ(composed(10).pixel(5, 5), pureBlue);
    EXPECT_EQ(composed(40).pixel(5, 5), qRgb(0, 0, 10));
}

TEST_F(EffectEditor, CancelKeepsOnlyAValidWindowAndReportsIt)
{
    const SQClip clip = addColor(trackVa, "0xff0000", 0, 100);
    const SQVideoEffectModule& effect = addEffect(*clip, "vfxGate.dll");
    const Bytes values = effect.values;
    const auto rendering = keepRendering(5);
    // The typed level is dropped in all three runs, but a valid window is kept in spite of Cancel
    // and makes the result true.
    const auto cancelAfter = [&](int field, const char* seconds) {
        return inEditor(*clip, [&](QWidget& window) {
            typeInto(window, gateLevel, "77");
            typeSeconds(window, field, seconds);
            click(window, Shared::cancel);
        });
    };
    // The clip lasts 100 frames, or 4 seconds: an end at 5 lies outside it and a start at 5 comes
    // after the end, while an end at 3 is frame 75.
    EXPECT_FALSE(cancelAfter(windowEnd, "5")) << "beyond the clip";
    EXPECT_FALSE(cancelAfter(windowStart, "5")) << "after the end";
    EXPECT_TRUE(cancelAfter(windowEnd, "3"));
    EXPECT_EQ(effect.effectStart, timeline.time(0));
    EXPECT_EQ(effect.effectEnd, timeline.time(75));
    EXPECT_EQ(effect.values, values);
}

TEST_F(EffectEditor, ACloseWaitsForASlowRenderAndStandsByItsAnswer)
{
    const SQClip clip = addColor(trackVa, "0xff0000", 0, 100);
    addEffect(*clip, "vfxGate.dll");
    EXPECT_FALSE(inEditor(*clip, [](QWidget& window) {
        writeTestFile("gate", "");
        click(window, Shared::play);
        EXPECT_TRUE(waitUntil([] { return std::filesystem::exists("at-gate"); }));
        // With the render stuck, the first answer, Cancel, has to outlast the OK and the close
        // after it. Nothing is clicked once the gate is open, so the editor must then close by
        // itself.
        click(window, Shared::cancel);
        click(window, Shared::ok);
        window.close();
        EXPECT_TRUE(window.isVisible());
        std::filesystem::remove("gate");
    }));
}

TEST_F(EffectEditor, TryingOutKeepsNothing)
{
    const auto module = createModule<SQVideoEffectModule>("videofx\\vfxGate.dll");
    const Bytes values = module->values;
    const WhenShown shown(editor, [](QWidget& window) {
        // Without a clip there is nothing to store into and no window to set: OK is disabled, and
        // control() throws for the missing field.
        EXPECT_FALSE(control(window, Shared::ok).isEnabled());
        EXPECT_THROW(control(window, windowStart), std::runtime_error);
        typeInto(window, gateLevel, "77");
        slideTo(window, 125, "0:00:05.00");
        EXPECT_EQ(pictureIn(window, picture).pixel(199, 199), qRgb(0, 0, 77));
        pressKey(control(window, gateLevel), Qt::Key_Return);
        window.close();
    });
    tryOut(nullptr, *module);
    EXPECT_EQ(module->values, values);
}

} // namespace
