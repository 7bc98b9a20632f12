/*
 * Plays random editing steps from a seed and checks the project after each one. takeStep() draws a
 * weighted action, runs it, and tests that the tracks are in order, that the project reads back
 * from its file form unchanged, and that undo and redo lead exactly to the states before and
 * after. Two members carry over from step to step: heldAt is set while the mouse button is down,
 * and stateBefore is the text that an undo must restore, which for a drag is the state before it
 * began. Dialogs are left to a DialogUser.
 */
#include "random_user.h"

#include "app/view_rules.h"
#include "browser/pages.h"
#include "dialog_user.h"
#include "model/envelope_handles.h"
#include "project_state.h"
#include "support/home.h"
#include "support/media.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr int zoomList = 17004;
constexpr int mostClips = 40; // keeps the steps quick
constexpr QSize smallWindow(720, 700);

constexpr const char* mediaFiles[] = {"linked.mkv", "silent.mkv", "h264.mp4", "sound.wav",
                                      "still.png"};

// The files differ in kind on purpose: picture with sound, picture alone, sound alone and a still,
// at several frame and sample rates.
void makeMedia()
{
    makeVideo("linked.mkv", {.sound = true});
    makeNumberedVideo("silent.mkv", {.seconds = 1, .rate = 25});
    ffmpeg("-f lavfi -i testsrc=s=96x64:r=24:d=3 -f lavfi -i sine=d=3 -pix_fmt yuv420p h264.mp4");
    ffmpeg("-f lavfi -i sine=r=22050:d=2 sound.wav");
    ffmpeg("-f lavfi -i testsrc=s=50x30 -frames:v 1 still.png");
}

} // namespace

RandomUser::RandomUser(unsigned seed)
    : seed(seed), dice(seed),
      plugins(control<SQModuleBrowser>(window, SQModuleBrowser::frameId).plugins())
{
    makeMedia();
    std::filesystem::remove("view.exe"); // a help viewer would outlive the test
    window.showNormal();
    window.resize(smallWindow);
    // The first step may be a wait, which takes no fresh state, so there has to be one from the
    // start.
    stateBefore = stateOf(*this);
}

void RandomUser::takeStep()
{
    const Action& action = chooseAction();
    // The line is flushed before the action runs, so the last line of output names the step even
    // after a crash.
    std::cout << "seed " << seed << ", step " << ++stepCount << ": " << action.name << std::endl;
    // While a drag with an edit is under way the older state is kept, because one undo will take
    // back the whole drag and not its last step.
    if (action.kind != Kind::dragGoesOn && !dragsAnEdit())
        stateBefore = stateOf(*this);
    // Both are noted now because the action may change them: preferences can set another undo
    // depth, and many steps end a volume drag.
    const int undoDepth = window.projectSettings().undoDepth;
    const bool volumeDragWasOn = window.dragsVolumeHandle();

    (this->*action.run)();
    settle();

    expectSoundTracks(*this);
    checkFile();
    const bool keptHistory = window.projectSettings().undoDepth == undoDepth;
    // With the button still down, a step that merely goes on settles nothing yet. A scrub holds
    // the button too but edits nothing, so the step that begins one can be checked at once.
    const bool dragEnded = !dragsAnEdit() && (!heldAt || action.kind != Kind::dragGoesOn);
    // Steps of kind other work on the history or replace the project, so there is no single edit
    // to undo, and the new state is simply taken over. The same goes for a changed undo depth.
    if (action.kind != Kind::other && keptHistory && dragEnded)
        checkUndo(volumeDragWasOn && action.kind != Kind::dragGoesOn);
    else if (dragEnded)
        stateBefore = stateOf(*this);
    if (testing::Test::HasFailure())
        std::cout << "seed " << seed << " failed with " << timeline() << std::endl;
}

// Puts a pointer into the lots as many times as the action weighs, then draws one. Weight 0 rules
// an action out: dragging on and letting go have it while no button is held, so they can rely on
// heldAt. In a drag, letting go has 90 of the 191 lots. A change to the weights or the order makes
// an old seed play other steps.
const RandomUser::Action& RandomUser::chooseAction()
{
    using enum Kind;
    static const Action actions[] = {
        {"pick up media", 40, 2, edit, &RandomUser::pickUpMedia},
        {"pick up a generated clip", 12, 1, edit, &RandomUser::pickUpGenerated},
        {"drop a module", 40, 3, edit, &RandomUser::dropModule},
        {"click", 40, 0, edit, &RandomUser::placeOrSelect},
        {"hover", 10, 0, edit, &RandomUser::hover},
        {"begin a move", 40, 0, edit, &RandomUser::beginMove},
        {"begin a trim", 30, 0, edit, &RandomUser::beginTrim},
        {"begin a volume change", 12, 0, edit, &RandomUser::beginVolumeChange},
        {"begin to scrub", 15, 0, edit, &RandomUser::beginScrub},
        {"drag on", 0, 50, dragGoesOn, &RandomUser::dragOn},
        {"let go", 0, 90, dragGoesOn, &RandomUser::letGo},
        {"right click", 15, 2, edit, &RandomUser::rightClick},
        {"double click", 20, 0, edit, &RandomUser::openClip},
        {"edit command", 35, 6, edit, &RandomUser::editCommand},
        {"clip command", 35, 4, edit, &RandomUser::clipCommand},
        {"clip list", 5, 1, edit, &RandomUser::openClipList},
        {"lock", 5, 1, other, &RandomUser::lock},
        {"undo or redo", 20, 5, other, &RandomUser::stepHistory},
        {"key", 20, 6, edit, &RandomUser::pressAnyKey},
        {"zoom", 10, 3, edit, &RandomUser::zoom},
        {"scroll", 8, 3, edit, &RandomUser::scroll},
        {"arrange the windows", 4, 1, edit, &RandomUser::arrangeWindows},
        {"browse", 8, 0, edit, &RandomUser::browse},
        {"preferences", 6, 1, edit, &RandomUser::editPreferences},
        {"export or preview", 4, 1, edit, &RandomUser::output},
        {"save", 4, 2, edit, &RandomUser::save},
        {"open or new", 2, 1, other, &RandomUser::replaceProject},
        {"wait", 15, 8, dragGoesOn, &RandomUser::letWorkersRun},
    };
    std::vector<const Action*> lots;
    for (const Action& action : actions)
        lots.insert(lots.end(), heldAt ? action.weightInDrag : action.weight, &action);
    return *dice.pick(lots);
}

// A step that ends a volume drag keeps the drag's edit, and may add one of its own.
void RandomUser::checkUndo(bool endedVolumeDrag)
{
    const std::string stateAfter = stateOf(*this);
    // A step without effect, such as a click on an empty place, is not followed by an undo, which
    // would take back an earlier edit.
    if (stateAfter == stateBefore)
        return;
    std::cout << "    changed: " << timeline() << std::endl;
    EXPECT_TRUE(isModified());
    chooseItem(Item::undo);
    int undone = 1;
    // The second undo is for a step that ended the drag and also made an edit. It is skipped when
    // the first already reached the old state, and the redo count follows suit.
    if (endedVolumeDrag && stateOf(*this) != stateBefore) {
        chooseItem(Item::undo);
        ++undone;
    }
    EXPECT_EQ(stateOf(*this), stateBefore) << "after undo";
    expectSoundTracks(*this);
    for (int count = undone; count > 0; --count)
        chooseItem(Item::redo);
    EXPECT_EQ(stateOf(*this), stateAfter) << "after redo";
    expectSoundTracks(*this);
    stateBefore = stateAfter;
}

void RandomUser::checkFile()
{
    // Runs in the middle of a drag as well. The word "refused" makes a file that cannot be read
    // show up as an ordinary difference.
    EXPECT_EQ(stateOfFile(serialized()).value_or("refused"), stateOf(*this)) << "read back";
}

// One undo takes back all that such a drag does: it lifts clips out of the tracks, or moves a
// volume handle for as long as the button is held and nothing else ends the drag.
bool RandomUser::dragsAnEdit() const
{
    return window.dragState() == SQDragState::dragMoving ||
           window.dragState() == SQDragState::dragTrimming || window.dragsVolumeHandle();
}

void RandomUser::withDialogs(const std::function<void()>& run, const std::string& file)
{
    // The dialog user gets a seed of its own, so a call costs the main dice one throw however many
    // turns the dialogs take. It has to outlive settle(), as a dialog may open after run() has
    // returned.
    const DialogUser user(dice.newSeed(), file);
    run();
    settle();
}

const SQTrackSet& RandomUser::anyPane()
{
    return dice.oneIn(3) ? audio.trackSet : video.trackSet;
}

// Mostly in the left half, where the clips then meet.
Spot RandomUser::anySpot()
{
    constexpr int tracksInSight = 6;
    const auto& tracks = anyPane().tracks();
    // Limited to the first six tracks, or to fewer if the pane has fewer.
    const int index = dice.between(0, std::min<int>(tracks.size(), tracksInSight) - 1);
    const SQTimeScale scale = ruler.scale();
    const int frames = (scale.visibleEnd - scale.visibleStart).frameCount();
    // If 300 frames are visible, two thirds of the spots fall within the first 150 and the others
    // anywhere in the view.
    const int reach = dice.oneIn(3) ? frames : frames / 2;
    return spotOn(*tracks[index], scale.visibleStart.frameCount() + dice.between(0, reach));
}

// Keeps the frame inside the view so that the mouse can reach it. With frames 100 to 400 visible,
// a clip edge at 40 becomes 100.
Spot RandomUser::spotOn(const SQTrack& track, int frame)
{
    const SQTimeScale scale = ruler.scale();
    return {track.name,
            std::clamp(frame, scale.visibleStart.frameCount(), scale.visibleEnd.frameCount())};
}

// The pointers are good until the tracks change, so callers turn them into a Spot at once.
std::optional<std::pair<SQTrack*, SQObject*>> RandomUser::clipInSight(const SQTrackSet& set)
{
    const SQTimeScale scale = ruler.scale();
    std::vector<std::pair<SQTrack*, SQObject*>> clips;
    for (const auto& track : set.tracks()) {
        for (const SQClip& clip : track->clips()) {
            if (clip->touches(scale.visibleStart, scale.visibleEnd))
                clips.emplace_back(track.get(), clip.get());
        }
    }
    return clips.empty() ? std::nullopt : std::optional(dice.pick(clips));
}

Spot RandomUser::clipSpot()
{
    const auto found = clipInSight(anyPane());
    if (!found)
        return anySpot();
    const auto [track, clip] = *found;
    return spotOn(*track, dice.between(clip->start.frameCount(), clip->end.frameCount()));
}

Spot RandomUser::edgeSpot()
{
    const auto found = clipInSight(anyPane());
    if (!found)
        return anySpot();
    const auto [track, clip] = *found;
    const bool left = dice.oneIn(2);
    // The right edge is the column after the clip's last frame. The offsets then lead back inside
    // the clip, by one pixel at the left edge and two at the right.
    Spot spot = spotOn(*track, left ? clip->start.frameCount() : clip->end.frameCount() + 1);
    spot.offset.setX(left ? 1 : -2);
    return spot;
}

// Finds a volume handle by trying points of the clip's audio rectangle, three pixels apart, with
// envelopeHandleAt(), so it needs no formula of its own for the position. If the wanted handle is
// not hit, the spot at the left edge of the track is returned.
Spot RandomUser::handleSpot()
{
    const auto found = clipInSight(audio.trackSet);
    if (!found)
        return anySpot();
    const auto [track, clip] = *found;
    const SQTimeScale scale = ruler.scale();
    // Frame 0 is clamped to the first visible frame, which is drawn right after the label column.
    // That makes originPoint the pixel of this spot, and the difference to it a valid offset.
    const Spot origin = spotOn(*track, 0);
    const QPoint originPoint(labelColumnWidth, track->bounds.center().y());
    const QRect box = clip->audioRect & audio.rect();
    const int wanted = dice.between(0, SQVolumeEnvelope::handleCount - 1);
    for (int x = box.left() + 4; x < box.right() - 3; x += 3) {
        for (int y = box.top(); y < box.bottom(); y += 3) {
            if (envelopeHandleAt(*clip, scale, {x, y}) == wanted)
                return {origin.track, origin.frame, QPoint(x, y) - originPoint};
        }
    }
    return origin;
}

Qt::KeyboardModifiers RandomUser::anyModifiers()
{
    // None is listed twice, so half of the draws have no modifier.
    return dice.pick({Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier});
}

void RandomUser::pickUpMedia()
{
    // The state has one line for the settings and one for each clip, so 40 clips are enough to
    // stop here. Pasting and generated clips are not limited.
    if (std::ranges::count(stateBefore, '\n') > mostClips)
        return;
    if (dice.oneIn(3)) {
        withDialogs([&] { click(window, Button::insertMedia); }, dice.pick(mediaFiles));
    } else {
        for (int count = dice.pick({1, 1, 1, 2, 3}); count > 0; --count)
            window.pendingData.files.push_back(absolutePath(dice.pick(mediaFiles)));
        withDialogs([&] { window.sendCommand(Command::insertPendingFiles); });
    }
    // One time in five the clip is not put down, so that the next step meets it still picked up.
    // During a drag a click would upset the held button.
    if (!heldAt && !dice.oneIn(5))
        clickAt(anySpot());
}

void RandomUser::pickUpGenerated()
{
    const int button =
        dice.pick({Button::newTitle, Button::newTitle, Button::solidColor, Button::silence});
    withDialogs([&] { click(window, button); });
    if (!heldAt && !dice.oneIn(5))
        clickAt(anySpot());
}

void RandomUser::dropModule()
{
    using Family = std::pair<int, const SQModuleList*>;
    const auto [command, list] =
        dice.pick<Family>({{Command::dropTransition, &plugins.transitionList},
                           {Command::dropEffect, &plugins.effectList},
                           {Command::dropPath, &plugins.pathList}});
    drop(command, dice.pick(*list).file);
    if (heldAt || dice.oneIn(5))
        return;
    const Spot spot = clipSpot();
    // A transition goes to the track between the two rolls, and the other modules go onto the clip
    // itself.
    clickAt(command == Command::dropTransition ? Spot{"Fx", spot.frame} : spot);
}

void RandomUser::placeOrSelect()
{
    const Spot spot = dice.oneIn(2) ? clipSpot() : anySpot();
    clickAt(spot, anyModifiers());
}

void RandomUser::hover()
{
    moveTo(dice.oneIn(2) ? edgeSpot() : anySpot());
}

// Pairs with letGo(). While heldAt is set, chooseAction() uses the weights for a drag.
void RandomUser::hold(const Spot& spot, Qt::KeyboardModifiers modifiers)
{
    press(spot, modifiers);
    heldAt = spot;
}

void RandomUser::beginMove()
{
    const Qt::KeyboardModifiers modifiers = anyModifiers();
    hold(clipSpot(), modifiers);
    // The first move carries the same modifiers as the press. dragOn() then goes on without them.
    moveTo({heldAt->track, heldAt->frame, {8, 0}}, modifiers);
    dragOn();
}

void RandomUser::beginTrim()
{
    hold(edgeSpot());
    moveTo({heldAt->track, heldAt->frame, {dice.between(-60, 60), 0}});
}

void RandomUser::beginVolumeChange()
{
    // handleSpot() may have found no handle, so whether a volume drag is on is asked of the window
    // and not concluded from this step.
    hold(handleSpot());
}

void RandomUser::beginScrub()
{
    key(Qt::Key_Escape);
    // The click brings the cursor to a clip, and the press then lands on the cursor, whose frame
    // is read after the click for that reason.
    clickRuler(clipSpot().frame);
    hold(spotOn(track("Va"), ruler.cursor().frameCount()));
}

// Near the last place, to another one, or out of the tracks and into the zones that scroll.
void RandomUser::dragOn()
{
    const SQTrackSet& pane = heldAt->track.front() == 'A' ? audio.trackSet : video.trackSet;
    // The track may have gone since the press, for example through an undo, so its name is looked
    // up before the old spot is used again.
    const bool trackIsThere = std::ranges::count(pane.tracks(), heldAt->track, &SQTrack::name) > 0;
    Spot spot = trackIsThere && dice.oneIn(2) ? *heldAt : anySpot();
    // The move up or down is a quarter of the one sideways: a reach of 600 allows 150 rows, enough
    // to leave the tracks.
    const int reach = dice.pick({10, 50, 50, 600});
    spot.offset += QPoint(dice.between(-reach, reach), dice.between(-reach / 4, reach / 4));
    moveTo(spot);
}

void RandomUser::letGo()
{
    release();
    heldAt.reset();
}

void RandomUser::rightClick()
{
    rightClickAt(dice.oneIn(4) ? anySpot() : clipSpot());
    auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    // The action is picked while the menu is open and triggered after it has closed, inside
    // withDialogs(), so that the dialogs it opens are dealt with. The media file is there in case
    // one of them asks for a file.
    QAction* item = dice.pick(menu->actions());
    std::cout << "    item " << item->objectName().toStdString() << std::endl;
    menu->close();
    withDialogs([&] { item->trigger(); }, dice.pick(mediaFiles));
}

void RandomUser::openClip()
{
    key(Qt::Key_Escape);
    const Spot spot = clipSpot();
    withDialogs([&] { doubleClickAt(spot); });
}

void RandomUser::editCommand()
{
    const int item = dice.pick(
        {Item::cut, Item::copy, Item::copy, Item::paste, Item::paste, Item::paste, Item::remove});
    std::cout << "    item " << item << std::endl;
    chooseItem(item);
    // Pasted clips have to be put down with a click like new media, and are sometimes left in hand
    // in the same way.
    if (item == Item::paste && !heldAt && !dice.oneIn(5))
        clickAt(anySpot());
}

void RandomUser::clipCommand()
{
    // Selects a clip for the command to work on. In a drag the selection is left as it is.
    if (!heldAt) {
        key(Qt::Key_Escape);
        clickAt(clipSpot());
    }
    // Draws from the whole range of ids, both ends included, so an item numbered between these two
    // is taken in without a change here.
    const int item = dice.between(Item::libraryPath, Item::detachAudio);
    std::cout << "    item " << item << std::endl;
    withDialogs([&] { chooseItem(item); });
}

void RandomUser::openClipList()
{
    const int label = dice.pick(anyPane().tracks())->labelId;
    withDialogs([&] { click(window, label); });
}

void RandomUser::lock()
{
    click(window, Button::lock);
}

void RandomUser::stepHistory()
{
    // Clearing the history is rare, because the steps after it have nothing older to undo.
    const int item = dice.oneIn(20) ? Item::clearHistory : dice.pick({Item::undo, Item::redo});
    for (int count = dice.between(1, 3); count > 0; --count)
        chooseItem(item);
}

void RandomUser::pressAnyKey()
{
    const Qt::Key which = dice.pick({Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right});
    key(which, which == Qt::Key_Delete ? Qt::NoModifier : anyModifiers());
}

void RandomUser::zoom()
{
    chooseEntry(window, zoomList, dice.oneIn(2) ? standardZoom : dice.between(0, zoomCount - 1));
}

// Mostly back to the start, where the clips are.
void RandomUser::scroll()
{
    QScrollBar* bar = nullptr;
    for (QScrollBar* each : window.centralWidget()->findChildren<QScrollBar*>()) {
        if (dynamic_cast<SQTimeScrollBar*>(each))
            bar = each;
    }
    if (dice.oneIn(3)) {
        operate(*bar, dice);
    } else {
        // Qt reports a slider movement as the user's while the slider is down, so this acts like a
        // drag of the handle. The bar settles before it is let go.
        bar->setSliderDown(true);
        bar->setSliderPosition(dice.pick({0, 0, 1, 3}));
        settle();
        bar->setSliderDown(false);
    }
}

void RandomUser::arrangeWindows()
{
    if (dice.oneIn(2)) {
        window.showNormal();
        window.resize(smallWindow + QSize(dice.between(0, 200), dice.between(-100, 100)));
    } else {
        chooseItem(dice.pick({Item::browser, Item::viewer}));
    }
}

// The page of the drives is left out: what it shows differs from machine to machine.
void RandomUser::browse()
{
    using enum BrowserPage;
    const QWidget& browser = control(window, SQModuleBrowser::frameId);
    // The browser may have been hidden by an earlier step, and its controls have to be visible to
    // be clicked.
    if (!browser.isVisible())
        chooseItem(Item::browser);
    click(browser,
          static_cast<int>(dice.pick({transitions, effects, paths, importExport, library})));
    withDialogs([&] {
        // The viewport is passed and not the view, because operate() tells a list by the parent of
        // the control.
        for (const int id : {SQModuleBrowser::treeId, SQModuleBrowser::itemsId})
            operate(*control<QAbstractItemView>(browser, id).viewport(), dice);
    });
}

void RandomUser::editPreferences()
{
    // A dialog user may change the undo depth here, and takeStep() then leaves out the undo check
    // for this step.
    withDialogs([&] { chooseItem(Item::preferences); });
}

void RandomUser::output()
{
    const int item = dice.pick({Item::exportProject, Item::preview});
    withDialogs([&] { chooseItem(item); }, "exported");
}

// Saving ends a volume drag, and then the history that holds the drag's edit.
void RandomUser::save()
{
    // The step number makes the name unique within a run, so the earlier files stay as they were
    // for replaceProject().
    const std::string file = "project" + std::to_string(stepCount) + ".kpf";
    const bool endsVolumeDrag = window.dragsVolumeHandle();
    const bool named = !dice.oneIn(3);
    // A plain save passes no file name. If it opens a file dialog because the project has no file
    // yet, the dialog is cancelled.
    withDialogs([&] { chooseItem(named ? Item::saveAs : Item::save); }, named ? file : "");
    // The drag's edit can no longer be undone after a save that took place, so the state with the
    // edit becomes the one to compare with. A cancelled save leaves the project modified and the
    // old state in force.
    if (endsVolumeDrag && !isModified())
        stateBefore = stateOf(*this);
    if (!named)
        return;
    EXPECT_FALSE(isModified());
    // Saving must not change the project. In a move or a trim, stateBefore is from before the
    // drag, so the file has to hold the clips as they were then.
    EXPECT_EQ(stateOfFile(readFile(file).value()), stateBefore) << "saved";
    savedFiles.push_back(file);
}

void RandomUser::replaceProject()
{
    if (savedFiles.empty() || dice.oneIn(3)) {
        withDialogs([&] { chooseItem(Item::newProject); });
        return;
    }
    const std::string file = dice.pick(savedFiles);
    {
        // The question about unsaved changes is expected only for a modified project. Both answers
        // have to be set up before chooseItem(), which opens the dialogs, and they stay in place
        // until the block ends.
        std::optional<WhenShown> question;
        if (isModified())
            question.emplace(Window::saveQuestion, answer(QMessageBox::No));
        const WhenShown dialog(Window::fileDialog, chooseFile(file));
        chooseItem(Item::open);
    }
    // A refused file gives no value, which is unequal to any text, so it fails here too.
    EXPECT_EQ(stateOf(*this), stateOfFile(readFile(file).value())) << "opened";
}

// Long enough for a step of the automatic scrolling.
void RandomUser::letWorkersRun()
{
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(dice.between(1, 130));
    // The deadline is itself the condition, so this fails only if waitUntil() gives up before the
    // time is over.
    EXPECT_TRUE(waitUntil([&] { return std::chrono::steady_clock::now() > end; }));
}
