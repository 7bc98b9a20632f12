/*
 * Plays editing sessions with mouse, keys, menus and dialogs on a real editor window and checks
 * the outcome mostly as one line of text from timeline(). In that text "Va 30-90*" is a selected
 * clip on track Va from frame 30 to 90, and "+15" after it is its in point. Many tests save first,
 * because that clears both the modified mark and the undo list; a gesture that should change
 * nothing can then be checked by both staying clear. Gestures that press or drag leave the button
 * down until release(), so the state in the middle of a drag can be looked at.
 */
#include "browser/module_browser.h"
#include "render/viewer_window.h"
#include "support/editor/editor.h"
#include "support/media.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Opaque colours in Qt's 0xAARRGGBB order, compared exactly with what the viewer shows: red while
// the film lies under the cursor, the background where no clip does.
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb background = 0xFFFFFFEE;

// Both files are 60 frames long.
class Editing : public testing::Test, protected Editor {
protected:
    // The film has sound and so takes a place on the sound track that goes with its video track,
    // such as Ab with Vb. The mute one takes up a video track alone.
    const std::string film = makeVideo("film.mkv", {.sound = true});
    const std::string mute = makeVideo("mute.mkv", {.color = "0x0000ff"});

    // Joins name, start, end and length, each closed by a semicolon. An empty name still leaves
    // its semicolon, so the text for a gap begins with one.
    std::string infoBar() const
    {
        std::string line;
        for (const int id : {20101, 17013, 17014, 17012})
            line += control<QLabel>(window, id).text().toStdString() + ';';
        return line;
    }
};

} // namespace

TEST_F(Editing, InsertedClipsFollowThePointerUntilAClickPlacesThem)
{
    pickUp(film);
    // A track that does not take the clip leaves it hanging on the pointer, still to be placed.
    // The next click, on the sound track Ab, places picture and sound together.
    clickAt({"Fx", 30});
    EXPECT_EQ(window.dragState(), SQDragState::dragPlacing);
    clickAt({"Ab", 30});
    EXPECT_EQ(timeline(), "Vb 30-90* | Ab 30-90*");
    EXPECT_TRUE(isModified());

    insert(film, {"Vb", 0}); // runs into the first
    // At full length the clip would cover 0-60. It is cut to end at 29, one frame before its
    // neighbour starts at 30.
    EXPECT_EQ(timeline(), "Vb 0-29* 30-90 | Ab 0-29* 30-90");

    pickUp(mute);
    clickAt({"Vb", 45});
    clickAt({"Aa", 45});
    key(Qt::Key_Escape);
    EXPECT_EQ(window.dragState(), SQDragState::dragIdle);
    // Undo takes back the second insert, which shows that the clip dropped by Escape left no step
    // of its own.
    chooseItem(Item::undo);
    EXPECT_EQ(timeline(), "Vb 30-90 | Ab 30-90");
}

TEST_F(Editing, TheViewerFollowsTheCursorAndEveryChangeBeneathIt)
{
    clickRuler(45);
    insert(film, {"Va", 30});
    EXPECT_TRUE(waitUntil([&] { return viewerColor() == red; }));
    // The inserted clip is still selected, so Delete removes it from under the cursor at 45.
    key(Qt::Key_Delete);
    EXPECT_TRUE(waitUntil([&] { return viewerColor() == background; }));
    chooseItem(Item::undo);
    EXPECT_TRUE(waitUntil([&] { return viewerColor() == red; }));
    key(Qt::Key_Left, Qt::ShiftModifier);
    // Shift and Left go back 30 frames, from 45 to 15, which is before the clip's start at 30.
    EXPECT_EQ(ruler.cursor().frameCount(), 15);
    EXPECT_TRUE(waitUntil([&] { return viewerColor() == background; }));
}

TEST_F(Editing, HoveringNamesClipsAndGaps)
{
    insert(mute, {"Va", 30});
    insert(mute, {"Va", 150});
    moveTo({"Va", 60});
    EXPECT_EQ(infoBar(), "mute.mkv;Start: 0:00:01.00;End: 0:00:03.00;Length: 0:00:02.00;");
    moveTo({"Va", 120});
    // Times read seconds.frames at 30 frames a second. The gap runs from the frame after the first
    // clip, 91 or 3.01, to the one before the second, 149 or 4.29: 58 frames, or 1.28.
    EXPECT_EQ(infoBar(), ";Start: 0:00:03.01;End: 0:00:04.29;Length: 0:00:01.28;");
    choosePopupItem({"Va", 60}, PopupItem::libraryPath);
    EXPECT_TRUE(infoBar().starts_with("library\\video\\mute.mkv;"));
}

TEST_F(Editing, TheInformationBarTakesNoNameThatDiffersOnlyInLetterCase)
{
    insert(mute, {"Va", 30});
    // The first clip ends at 90, so 91 is the next free frame. This one runs to 151, which the bar
    // shows as 3.01 to 5.01 while the name stays as it was.
    insert(makeVideo("MUTE.mkv"), {"Va", 91});
    moveTo({"Va", 60});
    moveTo({"Va", 120});
    EXPECT_EQ(infoBar(), "mute.mkv;Start: 0:00:03.01;End: 0:00:05.01;Length: 0:00:02.00;");
    moveTo({"Va", 10});
    EXPECT_TRUE(infoBar().starts_with(";")) << "a gap has no name";
}

TEST_F(Editing, ShiftExtendsTheSelectionWithinOneTrack)
{
    insert(film, {"Va", 30});
    insert(mute, {"Va", 120});
    insert(mute, {"V1", 30});
    // The clip on V1 was inserted last and is selected. A Shift click on another track starts a
    // new selection there instead of adding to it; the second one, on the same track, extends it.
    clickAt({"Va", 60}, Qt::ShiftModifier);
    clickAt({"Va", 150}, Qt::ShiftModifier);
    EXPECT_EQ(timeline(), "Va 30-90* 120-180* | V1 30-90 | Aa 30-90*");
    EXPECT_FALSE(isEnabled(Item::overlay));
    EXPECT_TRUE(isEnabled(Item::detachAudio));

    clickAt({"V1", 60});
    EXPECT_EQ(timeline(), "Va 30-90 120-180 | V1 30-90* | Aa 30-90");
    EXPECT_TRUE(isEnabled(Item::overlay));
    EXPECT_FALSE(isEnabled(Item::detachAudio));
    // A click on an empty track clears the selection, so there is nothing left to cut.
    clickAt({"V2", 60});
    EXPECT_FALSE(isEnabled(Item::cut));
}

TEST_F(Editing, MovingKeepsDistancesAndCrossesThePanes)
{
    insert(film, {"Va", 30});
    insert(mute, {"Va", 120});
    press({"Va", 60});
    // Five pixels each way are too few to begin a move, so a slightly shaky click does not shift a
    // clip.
    moveTo({"Va", 60, {5, 5}});
    EXPECT_EQ(window.dragState(), SQDragState::dragIdle);
    release();

    // The target lies before frame 0, so the first clip stops at 0. The second keeps its distance
    // of 90 frames: starts 30 and 120 become 0 and 90.
    dragClip({"Va", 30}, {"Vb", -20}); // into the label column
    release();
    EXPECT_EQ(timeline(), "Vb 0-60* 90-150* | Ab 0-60*");
    // With Control held the originals stay on Vb and copies are placed. A clip with a picture may
    // be let go over a sound track; its picture then goes to the matching video track, here Va.
    dragClip({"Vb", 0}, {"Aa", 30}, Qt::ControlModifier);
    release();
    EXPECT_EQ(timeline(), "Va 30-90* 120-180 | Vb 0-60 90-150 | Aa 30-90* | Ab 0-60");
}

TEST_F(Editing, ARefusedOrInterruptedMovePutsTheClipsBack)
{
    insert(mute, {"Vb", 60});
    insert(film, {"Va", 30});
    saveAs("film");
    const std::string before = timeline();

    // Each entry ends the same move in another way: three go to a place that refuses the clip,
    // three interrupt it by a key or a command.
    const std::function<void()> endings[] = {
        [&] {
            moveTo({"Vb", 30});
        }, // would run into the other clip
        [&] {
            moveTo({"Fx", 200});
        },
        [&] {
            moveTo({"Va", 200, {0, -40}});
        }, // over the ruler
        [&] { key(Qt::Key_Escape); },
        [&] { chooseItem(Item::undo); },
        [&] { window.sendCommand(Item::save); },
    };
    for (const auto& ending : endings) {
        dragClip({"Va", 30}, {"Va", 150});
        // During a move the clip is lifted off its track, so timeline() leaves it out. Whatever
        // ends the move has to put it back.
        EXPECT_EQ(timeline(), "Vb 60-120");
        ending();
        release();
        // The difference of the two addresses is the index of the ending that failed.
        EXPECT_EQ(timeline(), before) << &ending - endings;
        EXPECT_FALSE(isModified() || isEnabled(Item::undo)) << &ending - endings;
    }
    // The last ending saved in the middle of a move. Bytes remaining at the Va chunk show that the
    // lifted clip was written all the same.
    SQStreamReader saved;
    ASSERT_TRUE(saved.loadFile("film", ".kpf") && saved.findChunk(chunkTag("Va")));
    EXPECT_GT(saved.remaining(), 0u);
}

// They float over the tracks, and what is let go over them lands on none.
TEST_F(Editing, AMoveOrATrimThatGoesOverTheViewerOrTheBrowserIsCancelled)
{
    constexpr QRgb outline = 0xFF808080;
    insert(film, {"Va", 30});
    saveAs("film");
    const std::string before = timeline();
    // A point inside the place the clip would take: moved to 150 it would cover 150-210, and 170
    // is within that.
    const QPoint underOutline = pointOf({"Va", 170, {0, 10}});
    for (const int id : {int{SQViewerWindow::frameId}, int{SQModuleBrowser::frameId}}) {
        QWidget& floating = control(window, id);
        const QRect place = floating.geometry();
        // Lays the floating window over track Va, where the pointer is about to go. Its geometry
        // is in screen coordinates, hence mapToGlobal.
        floating.setGeometry(
            QRect(video.mapToGlobal(QPoint(400, track("Va").bounds.top())), QSize(200, 150)));
        floating.raise();
        settle();

        dragClip({"Va", 30}, {"Va", 150});
        // A move goes on over the floating window, without its outline, and is cancelled at the
        // release. The trim below ends as soon as the pointer gets there.
        EXPECT_EQ(window.dragState(), SQDragState::dragMoving);
        EXPECT_NE(video.shownImage().pixel(underOutline), outline) << id;
        release();
        EXPECT_EQ(timeline(), before) << id;

        dragLeftEdge({"Va", 30}, 60);
        moveTo({"Va", 150});
        EXPECT_EQ(window.dragState(), SQDragState::dragIdle) << id;
        release();
        EXPECT_EQ(timeline(), before) << id;
        EXPECT_FALSE(isModified() || isEnabled(Item::undo)) << id;

        // Put back before the next round, so that only one of the two windows is in the way at a
        // time.
        floating.setGeometry(place);
        settle();
    }
}

TEST_F(Editing, APressWhoseReleaseADialogSwallowsStartsNoMove)
{
    insert(mute, {"Va", 30});
    press({"Va", 60});
    {
        const WhenShown about(3170, [&](QWidget& box) {
            // The button is let go while the box is up, so the main window is left with a press
            // and no release. The later pointer movement must not be taken for a drag.
            release();
            box.close();
        });
        chooseItem(Item::about);
    }
    moveTo({"Va", 150});
    EXPECT_EQ(timeline(), "Va 30-90*");
}

TEST_F(Editing, PagingAwayEndsAVolumeDrag)
{
    insert(film, {"Vb", 30});
    const int width = ruler.scale().visibleEnd.frameCount();
    press({"Ab", 30, {5, 0}});
    moveTo({"Ab", 30, {5, -5}});
    const int level = clip("Ab").envelope->handle[0].level;
    ASSERT_GT(level, 0);
    key(Qt::Key_Right, Qt::ControlModifier);
    // Before paging, this frame was the end of the visible stretch. A drag still alive would go on
    // changing the level here.
    moveTo({"Ab", width, {0, -5}});
    release();
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, level);
}

TEST_F(Editing, AModuleThatCannotBeDroppedDoesNotSpoilTheNextInsert)
{
    // Nothing is checked right after the drop; what counts is that the next insert still lands at
    // 30 and is selected.
    drop(Command::dropEffect, "videofx\\gone.dll");
    insert(mute, {"Va", 30});
    EXPECT_EQ(timeline(), "Va 30-90*");
}

TEST_F(Editing, TrimmingMovesEdgesAndEndsAtTheNeighboursOfBothTracks)
{
    insert(film, {"Va", 60});
    dragLeftEdge({"Va", 60}, 75);
    release();
    dragRightEdge({"Va", 120}, 90);
    release();
    // The film lay at 60-120. Cutting 15 frames off its left edge gives start 75 and in point 15,
    // for the picture and its sound alike.
    EXPECT_EQ(timeline(), "Va 75-90+15* | Aa 75-90+15*");

    click(window, Button::silence);
    clickAt({"Aa", 105});
    // Read from the clip, so the test does not depend on how long a new silence is.
    const int silenceEnd = clip("Aa", 1).end.frameCount();
    // Only the sound track has a neighbour, yet it stops both halves: the edge halts at 104, one
    // frame before the silence at 105, and the drag is over before the release.
    dragRightEdge({"Va", 90}, 400); // right over it
    EXPECT_EQ(window.dragState(), SQDragState::dragIdle);
    release();
    EXPECT_EQ(timeline(), "Va 75-104+15* | Aa 75-104+15* 105-" + std::to_string(silenceEnd));
    chooseItem(Item::undo);
    // One undo returns the edge to 90, so the whole trim was a single step.
    EXPECT_EQ(clip("Va").end.frameCount(), 90);

    dragLeftEdge({"Va", 75}, 66);
    moveTo({"Aa", 66}); // leaves the pane
    release();
    // Leaving the pane drops the trim, including the stretch to 66 already made: start and in
    // point are those from before.
    EXPECT_EQ(clip("Va").start.frameCount(), 75);
    EXPECT_EQ(clip("Va").inPoint.frameCount(), 15);
}

TEST_F(Editing, LockedClipsStayWhereTheyAre)
{
    insert(mute, {"Va", 30});
    saveAs("film");
    click(window, Button::lock);
    EXPECT_TRUE(isModified());
    EXPECT_TRUE(control<QAbstractButton>(window, Button::lock).isChecked());
    dragClip({"Va", 30}, {"Va", 150});
    release();
    dragRightEdge({"Va", 90}, 60);
    release();
    EXPECT_EQ(timeline(), "Va 30-90*");

    // A copy leaves the locked clip in its place and so is allowed. It is not locked itself, so
    // with both selected the button shows as unchecked, and one click then locks both.
    dragClip({"Va", 30}, {"Va", 150}, Qt::ControlModifier);
    release();
    clickAt({"Va", 60}, Qt::ShiftModifier);
    EXPECT_FALSE(control<QAbstractButton>(window, Button::lock).isChecked());
    click(window, Button::lock);
    EXPECT_TRUE(clip("Va", 0).locked && clip("Va", 1).locked);
}

TEST_F(Editing, TheClipboardPastesAgainAndAgain)
{
    insert(film, {"Va", 30});
    insert(mute, {"Va", 150});
    saveAs("film");
    chooseItem(Item::cut);
    EXPECT_EQ(timeline(), "");
    EXPECT_TRUE(isModified());
    chooseItem(Item::paste);
    clickAt({"Vb", 0});
    choosePopupItem({"V1", 30}, PopupItem::paste);
    clickAt({"V1", 30});
    // Both pastes keep the 120 frames between the two starts: 0 and 120 on Vb, 30 and 150 on V1.
    // The second shows that pasting does not use up the clipboard.
    EXPECT_EQ(timeline(), "Vb 0-60 120-180 | V1 30-90* 150-210* | Ab 0-60 | A1 30-90*");

    choosePopupItem({"Ab", 30}, PopupItem::remove);
    choosePopupItem({"Vb", 150}, PopupItem::cut);
    chooseItem(Item::remove);
    EXPECT_EQ(timeline(), "");
    // Three undos bring back the state before the three removals, and one redo repeats the first
    // of them, the film on Vb. The next step to redo is therefore the cut.
    for (int i = 0; i < 3; ++i)
        chooseItem(Item::undo);
    chooseItem(Item::redo);
    EXPECT_EQ(timeline(), "Vb 120-180 | V1 30-90 150-210 | A1 30-90");
    EXPECT_EQ(control<QAction>(window, Item::redo).text(), "&Redo Cut");
}

TEST_F(Editing, ThePopupMenuSuitsTheClipAndThePane)
{
    insert(film, {"Va", 30});
    const auto item = [](QWidget& menu, int id) -> QAction& { return control<QAction>(menu, id); };
    QWidget* menu = &openPopup({"Va", 60});
    EXPECT_TRUE(item(*menu, PopupItem::videoEffects).isEnabled());
    EXPECT_FALSE(item(*menu, PopupItem::overlay).isEnabled());
    // Each menu is closed before the next one is opened.
    pressEscape(*menu);
    menu = &openPopup({"Aa", 60});
    EXPECT_FALSE(item(*menu, PopupItem::videoEffects).isVisible());
    EXPECT_TRUE(item(*menu, PopupItem::detachAudio).isEnabled());
    pressEscape(*menu);
    menu = &openPopup({"Aa", 200});
    // Nothing has been cut or copied in this test, so there is nothing to paste into the gap.
    EXPECT_FALSE(item(*menu, PopupItem::paste).isEnabled());
    pressEscape(*menu);
}

TEST_F(Editing, AVolumeDragIsOneEditAndDetachedSoundKeepsIt)
{
    insert(film, {"Vb", 30});
    saveAs("film");
    // Five pixels right of the clip's start the press takes hold of its first volume handle
    // instead of the clip.
    press({"Ab", 30, {5, 0}});
    moveTo({"Ab", 30, {5, 6}});
    moveTo({"Ab", 30, {5, 60}});
    release();
    // The level stops at -15 although the pointer went 60 pixels down.
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, -15);
    EXPECT_TRUE(isModified());

    chooseItem(Item::detachAudio);
    EXPECT_EQ(timeline(), "Vb 30-90 | Ab 30-90");
    EXPECT_EQ(clip("Vb").flags, 0x01u);
    EXPECT_EQ(clip("Ab").flags, 0x10u);
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, -15);

    chooseItem(Item::undo);
    chooseItem(Item::undo);
    // Picture and sound that belong together are one clip object found on two tracks, so the
    // addresses must match again after the undo.
    EXPECT_EQ(&clip("Vb"), &clip("Ab"));
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, 0);
    EXPECT_FALSE(isEnabled(Item::undo));
}

// Its last handle stands at the window's right edge, where a clip that runs on out of sight ends.
TEST_F(Editing, AClipThatRunsOnOutOfSightIsFadedOutAtTheEdge)
{
    // Begins 30 frames before the end of the visible stretch and is 60 long, so half of it is out
    // of sight.
    insert(film, {"Aa", ruler.scale().visibleEnd.frameCount() - 30});
    const std::string before = timeline();
    const QRect sound = clip("Aa").audioRect;
    // The handle's distance from frame 0 of the track, because press() and moveTo() take a frame
    // and a pixel offset.
    const QPoint handle = QPoint(sound.right() - 4, sound.top() + 20) - pointOf({"Aa", 0});
    ASSERT_EQ(sound.right(), audio.width() - 1);
    press({"Aa", 0, handle});
    moveTo({"Aa", 0, handle + QPoint(0, 6)});
    moveTo({"Aa", 0, handle + QPoint(0, 15)});
    release();
    EXPECT_EQ(clip("Aa").envelope->handle[3].level, -15);
    EXPECT_EQ(timeline(), before);

    saveAs("film");
    EXPECT_EQ(SavedProject("film.kpf").clip("Aa").envelope->handle[3].level, -15);
}

// Showing a window leaves the drag alone; a command ends it and is an edit of its own.
TEST_F(Editing, AVolumeDragLastsUntilSomethingEndsIt)
{
    insert(film, {"Vb", 30});
    saveAs("film");
    press({"Ab", 30, {5, 0}});
    moveTo({"Ab", 30, {5, -5}});
    chooseItem(Item::browser);
    moveTo({"Ab", 30, {5, -10}});
    EXPECT_TRUE(window.dragsVolumeHandle());
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, 10);

    chooseItem(Item::detachAudio);
    EXPECT_FALSE(window.dragsVolumeHandle());
    moveTo({"Ab", 30, {5, 10}});
    release();
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, 10);

    // The first undo takes back the detaching alone, with the level still at 10; the second takes
    // back the volume drag.
    chooseItem(Item::undo);
    EXPECT_EQ(&clip("Vb"), &clip("Ab"));
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, 10);
    chooseItem(Item::undo);
    EXPECT_EQ(clip("Ab").envelope->handle[0].level, 0);
    EXPECT_FALSE(isEnabled(Item::undo));
}

TEST_F(Editing, DroppedModulesWaitForAClickWhereTheyFit)
{
    insert(film, {"Va", 30});
    drop(Command::dropTransition, "vidtrans\\trnDissolve.dll");
    // A transition goes on Fx only, so the click on Vb leaves it waiting. On Fx it gets frames
    // 60-90, the rest of the film from the click on.
    clickAt({"Vb", 60});
    clickAt({"Fx", 60});
    EXPECT_EQ(timeline(), "Va 30-90 | Fx 60-90* | Aa 30-90");

    drop(Command::dropEffect, "videofx\\vfxGrey.dll");
    clickAt({"Aa", 45});
    clickAt({"Va", 45});
    ASSERT_EQ(clip("Va").effects.size(), 1u);
    // The effect covers the clip's full 60 frames, although the click was 15 frames into it.
    EXPECT_EQ(clip("Va").effects[0]->effectEnd.frameCount(), 60);

    drop(Command::dropPath, "vidpath\\vptMove.dll");
    clickAt({"Va", 45});
    drop(Command::dropPath, "vidpath\\vptFly.dll");
    clickAt({"Va", 45});
    // A clip that already has a path takes no second one: the first stays and the new one still
    // hangs on the pointer.
    EXPECT_EQ(window.dragState(), SQDragState::dragPath);
    EXPECT_EQ(clip("Va").path->sourceFile, "vidpath\\vptMove.dll");
}

TEST_F(Editing, DialogsThatChangeNothingLeaveNoTrace)
{
    insert(film, {"V1", 30});
    drop(Command::dropTransition, "vidtrans\\trnDissolve.dll");
    clickAt({"Fx", 30});
    clickAt({"V1", 60});
    saveAs("film");

    // Window ids with the action that opens each. The clip on V1 stays selected from the click
    // above, as several of these work on the selection.
    const std::pair<int, std::function<void()>> dialogs[] = {
        {19500, [&] { chooseItem(Item::clipInfo); }},
        {18800, [&] { chooseItem(Item::clipProperties); }},
        {18900, [&] { click(window, Button::overlay); }},
        {19200,
         [&] {
             choosePopupItem({"V1", 60}, PopupItem::videoEffects);
         }},
        {18300,
         [&] {
             doubleClickAt({"Fx", 45});
         }},
        {13097,
         [&] {
             doubleClickAt({"V1", 60});
         }},
        {18700, [&] { click(window, Button::newTitle); }},
        {30100, [&] { click(window, Button::solidColor); }},
        {19600, [&] { click(window, track("V1").labelId); }},
        {18000, [&] { chooseItem(Item::preferences); }},
        {18450, [&] { chooseItem(Item::exportProject); }},
        {19700, [&] { chooseItem(Item::preview); }},
        {3170, [&] { chooseItem(Item::about); }},
    };
    for (const auto& [id, open] : dialogs) {
        const WhenShown dialog(id, [](QWidget& shown) { shown.close(); });
        open();
        EXPECT_FALSE(isModified() || isEnabled(Item::undo)) << id;
        // Closing the title or colour dialog must not leave a new clip hanging on the pointer.
        EXPECT_EQ(window.dragState(), SQDragState::dragIdle) << id;
    }
}

TEST_F(Editing, TitlesAndColoursAreMadeAndEditedInTheirDialogs)
{
    // Makes a handler that clicks the given button. It copies the number, because the handler runs
    // after this call has returned.
    const auto accept = [](int button) { return [=](QWidget& dialog) { click(dialog, button); }; };
    {
        const WhenShown editor(18700, accept(18754));
        click(window, Button::newTitle);
    }
    clickAt({"V1", 30});
    {
        const WhenShown settings(30100, accept(30103));
        click(window, Button::solidColor);
    }
    clickAt({"Va", 30});
    EXPECT_EQ(clip("V1").name, "Title");
    EXPECT_EQ(clip("Va").name, "Solid colour");

    for (const auto& [trackName, id, button] :
         {std::tuple("V1", 18700, 18754), std::tuple("Va", 30100, 30103)}) {
        // Saving before each round clears the modified mark, so the check below sees the effect of
        // this dialog alone. Accepting counts as an edit even with nothing changed, unlike
        // closing.
        saveAs(trackName);
        const WhenShown dialog(id, accept(button));
        doubleClickAt({trackName, 45});
        EXPECT_TRUE(isModified() && isEnabled(Item::undo)) << trackName;
    }
}
