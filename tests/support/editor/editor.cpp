/*
 * Turns places on the time line, given as track, frame and pixel offset, into mouse and key events
 * for the real window's panes, ruler and menus, and reads the result back as text, bytes or
 * colour. A held button links the calls: press() notes the pane, moveTo() then sends to that pane
 * wherever the spot lies, and release() lets go at the last position. Dialogs are answered by
 * steps that are set up before the action that opens them. The last part loads a saved project
 * into track sets of its own.
 */
#include "support/editor/editor.h"

#include "app/menus.h"
#include "support/home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <cmath>

namespace {

enum Id : int { rulerId = 16500, videoId = 16501, audioId = 16502, viewerCanvas = 18101 };

} // namespace

Editor::Editor(const std::optional<std::string>& project)
    : window(project), video(control<SQVideoPane>(window, videoId)),
      audio(control<SQAudioPane>(window, audioId)), ruler(control<SQTimeRuler>(window, rulerId))
{
    // Declared outside the branch so that it still watches during the wait below, where the events
    // are handled that let its steps run.
    std::optional<WhenShown> profiles;
    if (!project) {
        std::filesystem::remove("profiles.prf");
        profiles.emplace(Window::profiles, pressEscape);
    }
    EXPECT_TRUE(waitUntil([this] { return window.isVisible(); }));
}

SQTrack& Editor::track(const std::string& name) const
{
    // The first letter alone chooses the set: A means sound, anything else pictures. The name must
    // not be empty.
    for (const auto& each : (name.front() == 'A' ? audio.trackSet : video.trackSet).tracks()) {
        if (each->name == name)
            return *each;
    }
    throw std::runtime_error("No track " + name);
}

SQObject& Editor::clip(const std::string& trackName, int index) const
{
    return *track(trackName).clips().at(index);
}

std::string Editor::timeline() const
{
    return timelineOf(video.trackSet, audio.trackSet);
}

Bytes Editor::serialized() const
{
    // Has to outlive the writing, so that no render pass runs while the tracks are read.
    const SQWorkerHold hold;
    return writeProject("", window.projectSettings(), video.trackSet, audio.trackSet).bytes();
}

bool Editor::isEnabled(int menuItem) const
{
    return findItem(*window.menuBar(), menuItem).isEnabled();
}

void Editor::chooseItem(int menuItem)
{
    findItem(*window.menuBar(), menuItem).trigger();
    settle();
}

void Editor::rightClickAt(const Spot& spot)
{
    // The pane sees the pointer arrive before the button goes down, as with a real mouse.
    moveTo(spot);
    sendMouse(paneOf(spot), QEvent::MouseButtonPress, pointOf(spot), Qt::RightButton,
              Qt::RightButton);
    sendMouse(paneOf(spot), QEvent::MouseButtonRelease, pointOf(spot), Qt::RightButton, {});
}

QWidget& Editor::openPopup(const Spot& spot)
{
    rightClickAt(spot);
    if (!QApplication::activePopupWidget())
        throw std::runtime_error("No pop-up menu");
    return *QApplication::activePopupWidget();
}

void Editor::choosePopupItem(const Spot& spot, int item)
{
    // The cast is unchecked, so the spot must bring up a QMenu. Return then triggers whichever
    // item is active.
    auto& menu = static_cast<QMenu&>(openPopup(spot));
    menu.setActiveAction(&findItem(menu, item));
    pressKey(menu, Qt::Key_Return);
}

QWidget& Editor::paneOf(const Spot& spot) const
{
    return track(spot.track).kind == TrackKind::video ? static_cast<QWidget&>(video) : audio;
}

int Editor::columnOf(int frame) const
{
    const SQTimeScale scale = ruler.scale();
    // A unit of the ruler is 80 pixels wide. At rate 30 and one second per unit a frame takes 2.67
    // pixels, so frame 10 of a view that starts at 0 begins at 26.67. Rounding up gives column 80
    // + 27 = 107; rounding down would still hit frame 9.
    const double pixels =
        (frame - scale.visibleStart.frameCount()) * 80.0 / (scale.rate() * scale.secondsPerUnit);
    return 80 + static_cast<int>(std::ceil(pixels));
}

QPoint Editor::pointOf(const Spot& spot) const
{
    return QPoint(columnOf(spot.frame), track(spot.track).bounds.center().y()) + spot.offset;
}

void Editor::moveTo(const Spot& spot, Qt::KeyboardModifiers modifiers)
{
    // While the button is held, the pressed pane gets the move even if the spot is in the other
    // one, so the point goes through global coordinates into that pane's own.
    QWidget& receiver = pressed ? *pressed : paneOf(spot);
    pointer = receiver.mapFromGlobal(paneOf(spot).mapToGlobal(pointOf(spot)));
    sendMouse(receiver, QEvent::MouseMove, pointer, Qt::NoButton,
              pressed ? Qt::LeftButton : Qt::NoButton, modifiers);
}

void Editor::press(const Spot& spot, Qt::KeyboardModifiers modifiers)
{
    // Comes before the pane is noted as pressed, so that this move goes out without a held button.
    moveTo(spot, modifiers);
    pressed = &paneOf(spot);
    sendMouse(*pressed, QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton,
              modifiers);
}

void Editor::release()
{
    // Needs a press() before it. The pane is forgotten before the event is handled, and the button
    // comes up where the last move ended.
    sendMouse(*std::exchange(pressed, nullptr), QEvent::MouseButtonRelease, pointer, Qt::LeftButton,
              {});
}

void Editor::clickAt(const Spot& spot, Qt::KeyboardModifiers modifiers)
{
    press(spot, modifiers);
    release();
}

void Editor::doubleClickAt(const Spot& spot)
{
    doubleClick(paneOf(spot), pointOf(spot));
}

void Editor::clickRuler(int frame)
{
    const QPoint point(columnOf(frame), 10);
    sendMouse(ruler, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    sendMouse(ruler, QEvent::MouseButtonRelease, point, Qt::LeftButton, {});
}

void Editor::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    pressKey(*window.centralWidget(), key, modifiers);
}

void Editor::dragClip(const Spot& start, const Spot& to, Qt::KeyboardModifiers modifiers)
{
    // The move begins with the sixth pixel, and the clip then hangs one pixel further right.
    press({start.track, start.frame, {20, -12}}, modifiers);
    moveTo({start.track, start.frame, {26, -12}}, modifiers);
    // The pointer ends 25 pixels right of the target: for a first column of 107 it stops at 132,
    // and the clip's start lands on 107.
    moveTo({to.track, to.frame, to.offset + QPoint(25, 0)}, modifiers);
}

void Editor::dragLeftEdge(const Spot& start, int toFrame)
{
    press({start.track, start.frame, {1, 0}});
    moveTo({start.track, toFrame});
}

void Editor::dragRightEdge(const Spot& end, int toFrame)
{
    press({end.track, end.frame, {1, 0}});
    moveTo({end.track, toFrame});
}

void Editor::pickUp(const std::string& file)
{
    // Must exist before the click, which does not return until the modal dialog has closed.
    const WhenShown dialog(Window::fileDialog, chooseFile(file));
    click(window, Button::insertMedia);
}

void Editor::insert(const std::string& file, const Spot& spot)
{
    pickUp(file);
    clickAt(spot);
}

void Editor::drop(int command, const std::string& module)
{
    // The command itself carries only a number, so the module has to be in place before it is
    // sent.
    window.pendingData = {{}, module};
    window.sendCommand(command);
}

void Editor::saveAs(const std::string& file)
{
    const WhenShown dialog(Window::fileDialog, chooseFile(file));
    chooseItem(Item::saveAs);
}

QRgb Editor::viewerColor() const
{
    const QImage shown = control<SQSurface>(window, viewerCanvas).shownImage();
    // In an image of 320 x 200 this is the pixel at 159, 99.
    return shown.pixel(shown.rect().center());
}

std::function<void(QWidget&)> chooseFile(const std::string& name)
{
    // The path is made absolute when the steps are created, not when the dialog appears.
    return [path = absolutePath(name)](QWidget& dialog) {
        auto& field = *dialog.findChild<QLineEdit*>("fileNameEdit");
        // Only with the focus does a typed name replace the one that the dialog started with.
        dialog.activateWindow();
        field.setFocus();
        // A failure leaves these steps with the dialog still open; WhenShown then closes it, so
        // that the modal run ends.
        ASSERT_TRUE(waitUntil([&] { return field.hasFocus(); }));
        field.setText(QString::fromStdString(path));
        pressKey(field, Qt::Key_Return);
    };
}

std::function<void(QWidget&)> answer(QMessageBox::StandardButton button)
{
    // A window of another type makes the cast throw, which WhenShown reports as a failure. The box
    // must have the button.
    return [button](QWidget& box) { dynamic_cast<QMessageBox&>(box).button(button)->click(); };
}

void pressEscape(QWidget& window)
{
    pressKey(window, Qt::Key_Escape);
}

namespace {

SQProjectFile& readable(const std::unique_ptr<SQProjectFile>& project, const std::string& file)
{
    if (!project)
        throw std::runtime_error("Not a project: " + file);
    return *project;
}

} // namespace

SavedProject::SavedProject(const std::string& file)
{
    const std::unique_ptr<SQProjectFile> project = SQProjectFile::read(file);
    // Throws for an unreadable file before anything else uses the pointer. The settings come first
    // because the ruler's rate and both layouts depend on them; the clips are loaded last, into
    // tracks already laid out.
    settings = readable(project, file).settings;
    const SQWorkerHold hold;
    ruler.setScale(settings.wholeRate(), 1.0, SQTimecode(0, 1, 0, 0, settings.wholeRate()));
    video.layout(settings);
    audio.layout(settings);
    leftOut = project->loadTracks(video, audio);
}

const SQObject& SavedProject::clip(const std::string& trackName, int index) const
{
    // Unlike Editor::track(), this searches both sets whatever the first letter, pictures first.
    for (const SQTrackSet* set : {&video, &audio}) {
        for (const auto& each : set->tracks()) {
            if (each->name == trackName)
                return *each->clips().at(index);
        }
    }
    throw std::runtime_error("No track " + trackName);
}
