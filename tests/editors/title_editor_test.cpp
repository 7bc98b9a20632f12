/*
 * Tests the title editor with its separate preview window, both for a new title, which comes back
 * as a block of bytes, and for a clip that already holds one. Steps run while editTitle or
 * editNewTitle waits for the window to close; the tests then read the block with readTitleBlock
 * and look at the clip's times. The preview is made in the background, so its pictures are waited
 * for and not read straight after a change. One test puts a counting plug-in in the generator's
 * place to see how it is called.
 */
#include "editors/editor_test.h"
#include "platform/dynamic_library.h"
#include "support/home.h"
#include "support/memory_shortage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest/qtestkeyboard.h>

#include <filesystem>

namespace {

enum : int {
    fontDialog = 17053,
    picture = 18101,
    editor = 18700,
    letterColor = 18704,
    panelColor = 18705,
    textField = 18711,
    font = 18712,
    fontName = 18713,
    alignCentre = 18715,
    alignRight = 18716,
    shadow = 18717,
    solid = 18722,
    noPanel = 18723,
    outlineWidth = 18725,
    angle = 18727,
    animated = 18728,
    fromAcross = 18729,
    fromDown = 18731,
    toAcross = 18733,
    toDown = 18735,
    antiAlias = 18747,
    ok = 18754,
    cancel = 18755,
    play = 18757,
    fromOffsetAcross = 18760,
    fromOffsetDown = 18762,
    toOffsetAcross = 18764,
    toOffsetDown = 18766,
    previewWindow = 18799,
};

// The keys go in at the text cursor, which stands at the start when an existing title is opened:
// "Oh " typed into "Hello" gives "Oh Hello".
void typeText(const QWidget& window, const QString& text)
{
    QTest::keyClicks(&control(window, textField), text);
    settle();
}

int pixelsOf(const QImage& image, QRgb color)
{
    // Reads the image as one run of pixels, so it must have 32 bits per pixel; rows of such an
    // image have no padding between them.
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constBits());
    return int(std::count(pixels, pixels + image.width() * image.height(), color));
}

// Waits for a preview that has a pixel of this colour.
QImage previewWith(const QWidget& window, QRgb color)
{
    QImage shown;
    // The assignment inside the condition keeps the very picture that passed the test, so the
    // caller does not get a later one.
    EXPECT_TRUE(waitUntil([&] { return pixelsOf(shown = pictureIn(window, picture), color) > 0; }));
    return shown;
}

class TitleEditor : public EditorTest {
protected:
    SQClip addTitle(const std::string& text, bool isAnimated, int start, int length)
    {
        SQTitle title = defaultTitle(project.pictureWidth, project.pictureHeight);
        title.text = text;
        title.options.animated = isAnimated;
        const SQClip clip = SQObject::make(createModule("Title", ModuleType::title), project,
                                           makeTitleBlock(title));
        return timeline.place(timeline.videoPane.trackVa(), clip, start, length);
    }

    // Also hands over the clip that follows on the track, which limits how far an animated title
    // may grow.
    bool edit(SQObject& clip, const Steps& steps)
    {
        const WhenShown shown(editor, steps);
        const SQWorkerHold hold;
        return editTitle(nullptr, project, clip, timeline.videoPane.trackVa().next(&clip).get());
    }

    // The result is empty when the editor is cancelled.
    std::optional<Bytes> makeNew(const Steps& steps)
    {
        const WhenShown shown(editor, steps);
        return editNewTitle(nullptr, project);
    }
};

TEST_F(TitleEditor, ANewTitleIsABlockOnOkOnly)
{
    // value() throws on an empty optional, so an OK that returned no block ends the test here.
    const Bytes untouched = makeNew([](QWidget& window) { click(window, ok); }).value();
    EXPECT_EQ(untouched.size(), 705u);
    EXPECT_EQ(readTitleBlock(untouched)->options.text, 3);
    EXPECT_EQ(readTitleBlock(untouched)->options.frameCount, 100);

    const auto emptied = makeNew([](QWidget& window) {
        pressKey(control(window, textField), Qt::Key_Delete);
        click(window, ok);
    });
    EXPECT_EQ(emptied.value().size(), 706u);
    EXPECT_FALSE(makeNew([](QWidget& window) { click(window, cancel); }));

    // tyvorn.dll is the library that generates titles. Typing a text and storing it must work
    // without it.
    std::filesystem::remove("tyvorn.dll");
    const auto typed = makeNew([](QWidget& window) {
        typeText(window, "One");
        pressKey(control(window, textField), Qt::Key_Return);
        typeText(window, "Two");
        click(window, ok);
    });
    EXPECT_EQ(readTitleBlock(typed.value())->text, "One\nTwo");
}

TEST_F(TitleEditor, OkStoresEveryControlAndTheFrameIsThePreview)
{
    const SQClip clip = addTitle("Hello", true, 0, 100);
    expectEditLasts(0, [&] {
        QImage previewed;
        EXPECT_TRUE(edit(*clip, [&](QWidget& window) {
            control(window, previewWindow).resize(320, 200);
            typeText(window, "Oh ");
            EXPECT_FALSE(control(window, outlineWidth).isEnabled());
            // These clicks come before the typing because outlineWidth is disabled at first;
            // switching solid off is what makes it available.
            for (const int id : {alignRight, shadow, solid, noPanel})
                click(window, id);
            for (const auto& [id, value] : {std::pair(outlineWidth, "9"),
                                            {angle, "15"},
                                            {fromOffsetAcross, "-20"},
                                            {fromOffsetDown, "30"},
                                            {toOffsetAcross, "999"},
                                            {toOffsetDown, "-50"}})
                typeInto(window, id, value);
            // The numbers are rows of the lists. For antiAlias the block does not hold the row:
            // row 3 is stored as 16.
            for (const auto& [id, index] : {std::pair(fromAcross, 2),
                                            {fromDown, 1},
                                            {toAcross, 3},
                                            {toDown, 0},
                                            {antiAlias, 3}})
                chooseEntry(window, id, index);
            pickColor(qRgb(200, 1, 2), [&] { clickAt(control(window, letterColor), {5, 5}); });
            pickColor(qRgb(3, 4, 200), [&] { clickAt(control(window, panelColor), {5, 5}); });
            // The panel colour is the last thing changed, so a picture that has it is one made
            // after the other changes.
            previewed = previewWith(window, qRgb(3, 4, 200));
            click(window, ok);
        }));
        const auto [o, text] = *readTitleBlock(clip->settings());
        EXPECT_EQ(text, "Oh Hello");
        EXPECT_EQ((std::vector{o.alignment, o.switchC, o.modeA, o.modeB, o.levelA, o.angle,
                               o.antiAlias, o.colorA.red, o.colorB.blue}),
                  (std::vector{2, 1, 1, 1, 9, 15, 16, 200, 200}));
        // The 999 typed for toOffsetAcross is stored as its limit, 900.
        EXPECT_EQ((std::vector{o.fromListA, o.fromListB, o.fromOffsetA, o.fromOffsetB, o.toListA,
                               o.toListB, o.toOffsetA, o.toOffsetB}),
                  (std::vector{2, 1, -20, 30, 3, 0, 900, -50}));
        return previewed;
    });

    // Takes the clip from the track again and checks the way back from block to controls, such as
    // 16 to row 3 of antiAlias.
    edit(*timeline.videoPane.trackVa().clips().at(0), [](QWidget& window) {
        EXPECT_TRUE(control<QAbstractButton>(window, alignRight).isChecked());
        EXPECT_FALSE(control<QAbstractButton>(window, alignCentre).isChecked());
        EXPECT_FALSE(control<QAbstractButton>(window, solid).isChecked());
        EXPECT_EQ(control<QComboBox>(window, antiAlias).currentIndex(), 3);
        click(window, cancel);
    });
}

TEST_F(TitleEditor, AnAnimatedTitleTakesItsLengthButStopsShortOfTheNextClip)
{
    const SQClip clip = addTitle("Hello", false, 10, 30);
    // A title has no use for an in-point, and OK has to set it back to zero while keeping the
    // frame rate of 25. The still title's length of 30 frames stays, so its end remains at 40.
    clip->inPoint = timeline.time(5);
    edit(*clip, [](QWidget& window) {
        for (const int id : {toAcross, toDown, toOffsetAcross, toOffsetDown, antiAlias, play})
            EXPECT_FALSE(control(window, id).isEnabled()) << id;
        click(window, ok);
    });
    EXPECT_EQ(clip->end, timeline.time(40));
    EXPECT_EQ(clip->inPoint.frameRate, 25);
    EXPECT_EQ(clip->inPoint.frameCount(), 0);

    edit(*clip, [](QWidget& window) {
        click(window, animated);
        click(window, ok);
    });
    // Once animated, the title takes 100 frames, from 10 to 110.
    EXPECT_EQ(clip->end, timeline.time(110));

    addTitle("Next", false, 115, 30);
    edit(*clip, [](QWidget& window) {
        // One more line makes the animation longer. The next clip starts at 115, so the end stops
        // at 114, which gives a length of 104 frames.
        pressKey(control(window, textField), Qt::Key_Return);
        click(window, ok);
    });
    EXPECT_EQ(clip->end, timeline.time(114));
    EXPECT_EQ(clip->length, timeline.time(104));
}

TEST_F(TitleEditor, TheFontChangesOnlyWhenItsDialogIsAccepted)
{
    const SQClip clip = addTitle("Hello", false, 0, 30);
    // Runs the editor and its font dialog with one answer and returns the stored font. The editor
    // itself is closed with OK both times, so the answer to the font dialog alone decides whether
    // the font changes.
    const auto optionsAfter = [&](Qt::Key answer) {
        edit(*clip, [answer](QWidget& window) {
            // Has to exist before the click on font, because that click does not return until the
            // font dialog is closed.
            const WhenShown choose(fontDialog, [answer](QWidget& chooser) {
                QFont chosen("Liberation Sans Narrow", 48);
                chosen.setItalic(true);
                chosen.setUnderline(true);
                dynamic_cast<QFontDialog&>(chooser).setCurrentFont(chosen);
                pressKey(chooser, answer);
            });
            click(window, font);
            click(window, ok);
        });
        const SQTitleOptions o = readTitleBlock(clip->settings())->options;
        return std::tuple(fieldText(o.fontName), o.pointSize, int(o.fontStyle));
    };
    // Escape goes first: it must leave the default font, and the accepted run after it replaces
    // that font in the clip.
    EXPECT_EQ(optionsAfter(Qt::Key_Escape), std::tuple("Times New Roman", 30, +SQ_FONT_BOLD));
    // The block has room for 19 characters of the name, so "Narrow" loses its last three. The
    // chosen font is not bold, and the bold style of before is gone.
    EXPECT_EQ(optionsAfter(Qt::Key_Return),
              std::tuple("Liberation Sans Nar", 48, SQ_FONT_ITALIC | SQ_FONT_UNDERLINE));

    edit(*clip, [](QWidget& window) {
        EXPECT_EQ(control<QLabel>(window, fontName).text(), "Liberation Sans Nar");
        const WhenShown look(fontDialog, [](QWidget& chooser) {
            const QFont shown = dynamic_cast<QFontDialog&>(chooser).currentFont();
            // The font dialog must find the full family again from the shortened name in the
            // block.
            EXPECT_EQ(shown.family(), "Liberation Sans Narrow");
            EXPECT_EQ(shown.pointSize(), 48);
            EXPECT_TRUE(shown.italic() && shown.underline() && !shown.bold());
            chooser.close();
        });
        click(window, font);
        click(window, cancel);
    });
}

TEST_F(TitleEditor, PlayRunsUntilStoppedAndACloseMeanwhileChangesNothing)
{
    const SQClip clip = addTitle("Hello", true, 0, 100);
    const Bytes before = clip->settings();
    EXPECT_FALSE(edit(*clip, [](QWidget& window) {
        // OK is disabled for as long as the animation runs, so its state tells whether it does.
        const auto playing = [&] { return !control(window, ok).isEnabled(); };
        // The preview cannot be closed on its own; it goes when the editor does, as the end of
        // these steps shows.
        control(window, previewWindow).close();
        EXPECT_NE(shownWindow(previewWindow), nullptr);
        const QImage atRest = previewWith(window, qRgb(0, 0, 0));

        click(window, play);
        EXPECT_TRUE(playing());
        EXPECT_EQ(control<QAbstractButton>(window, play).text(), "Stop");
        EXPECT_TRUE(waitUntil([&] { return pictureIn(window, picture) != atRest; }));
        // The same button stops the run. That takes a moment, and the preview then has to return
        // to the picture it showed at rest.
        click(window, play);
        EXPECT_TRUE(waitUntil([&] { return !playing() && pictureIn(window, picture) == atRest; }));

        click(window, play);
        EXPECT_TRUE(waitUntil([&] { return !playing(); })) << "to its end";
        // Started once more so that both the typing and the close fall into a run. Neither may
        // reach the clip.
        click(window, play);
        typeText(window, "Lost");
        window.close();
        EXPECT_EQ(shownWindow(previewWindow), nullptr);
    }));
    EXPECT_EQ(clip->settings(), before);
}

TEST_F(TitleEditor, ThePreviewStandsLeftOfTheEditorAndSomewhatHigher)
{
    makeNew([](QWidget& window) {
        const QRect editor = window.geometry();
        const QRect preview = control(window, previewWindow).geometry();
        EXPECT_EQ(preview.right(), editor.left() - 50);
        // For a preview 200 pixels high, the bottom edge is 200 / 2 + 10 = 110 pixels above the
        // editor's.
        EXPECT_EQ(preview.bottom(), editor.bottom() - preview.height() / 2 - 10);
        click(window, cancel);
    });
}

TEST_F(TitleEditor, AnAnimationIsOneRunOfTheGenerator)
{
    addTestPlugin("titles/countingTitle.dll");
    // Under this name the editor loads the counting plug-in as its generator. The rename must come
    // before the editor opens.
    std::filesystem::rename("titles/countingTitle.dll", "tyvorn.dll");
    const SQDynamicLibrary generator("tyvorn.dll");
    // generatorCalls() returns a pointer into a buffer that its next call overwrites, so the text
    // is copied at once.
    const auto calls = [&] {
        return std::string(generator.find<const char*()>("generatorCalls")());
    };
    makeNew([&](QWidget& window) {
        ASSERT_TRUE(control<QAbstractButton>(window, animated).isChecked()) << "a new title moves";
        // The picture at rest takes a run of one frame. Waiting for it keeps its calls from mixing
        // with those of the animation.
        ASSERT_TRUE(waitUntil([&] { return calls().ends_with("[.]"); }));
        click(window, play);
        // The plug-in sets frameCount to 6, and frames 0 to 6 make seven dots. ends_with leaves
        // room for earlier previews.
        EXPECT_TRUE(waitUntil([&] { return calls().ends_with("[.......][.]"); }))
            << calls() << ": frames 0 to 6 in one run, then the first again";
        click(window, cancel);
    });
}

TEST_F(TitleEditor, AVeryLongTextSurvivesEditing)
{
    std::string credits;
    // A line has 35 bytes, as "ö" takes two in UTF-8, so the loop stops after 343 lines with 12005
    // bytes. This checks both a long text and one beyond ASCII.
    while (credits.size() < 12000)
        credits += "Jörg and another name of the crew\n";
    const SQClip clip = addTitle(credits, false, 0, 30);
    edit(*clip, [](QWidget& window) {
        typeText(window, "A");
        click(window, ok);
    });
    EXPECT_EQ(readTitleBlock(clip->settings())->text, "A" + credits);
}

TEST_F(TitleEditor, SaysSoWhenMemoryIsShortForAPreviewOfTheProjectsSize)
{
    // The rest makes sense only while memory is short; otherwise the test ends here.
    if (!runsUnderMemoryShortage())
        return;
    // A copy, so that the fixture's project keeps its size. At 4 bytes per pixel, one picture of
    // 4000 x 4000 takes 64 million bytes.
    SQProjectSettings large = project;
    large.pictureWidth = large.pictureHeight = 4000;
    QString message;
    // Declared before the editor's steps, which ask it whether the message has been shown.
    const WhenShown notice(17017, [&](QWidget& box) {
        message = dynamic_cast<QMessageBox&>(box).text();
        box.close();
    });
    const WhenShown shown(editor, [&](QWidget& window) {
        EXPECT_TRUE(waitUntil([&] { return notice.hasRun(); }));
        // A preview that failed must not stop the work: the text typed after the message still has
        // to be in the block.
        typeText(window, "Hi");
        click(window, ok);
    });
    const auto block = editNewTitle(nullptr, large);
    EXPECT_EQ(message, "There is not enough memory for pictures of 4000 × 4000 pixels.");
    ASSERT_TRUE(block);
    EXPECT_TRUE(readTitleBlock(*block)->text.ends_with("Hi"));
}

} // namespace
