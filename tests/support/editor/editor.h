#pragma once

#include "app/main_commands.h"
#include "app/main_window.h"
#include "support/gui.h"
#include "support/timeline/timeline.h"

#include <QMessageBox>

// A place on the time line: the first column of a frame, in the middle of a track.
struct Spot {
    std::string track;
    int frame;
    QPoint offset = {};
};

// The real main window with all its workers, driven by input events.
class Editor {
public:
    // Opens the project. Without one it begins a new project of 320 x 200 at 30 frames a second.
    explicit Editor(const std::optional<std::string>& project = {});

    SQTrack& track(const std::string& name) const;
    SQObject& clip(const std::string& trackName, int index = 0) const;

    // As timelineOf() writes it.
    std::string timeline() const;

    // As a project file would hold it.
    Bytes serialized() const;

    bool isEnabled(int menuItem) const;
    bool isModified() const { return isEnabled(Item::save); }
    void chooseItem(int menuItem);

    // Through the right mouse button.
    void rightClickAt(const Spot& spot);
    QWidget& openPopup(const Spot& spot);
    void choosePopupItem(const Spot& spot, int item);

    // In the spot's pane.
    QPoint pointOf(const Spot& spot) const;

    void moveTo(const Spot& spot, Qt::KeyboardModifiers modifiers = {});
    void press(const Spot& spot, Qt::KeyboardModifiers modifiers = {});
    void release();
    void clickAt(const Spot& spot, Qt::KeyboardModifiers modifiers = {});
    void doubleClickAt(const Spot& spot);
    void clickRuler(int frame);
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    // Each leaves the button held. The clip's first frame, or its edge, ends up at the second spot.
    void dragClip(const Spot& start, const Spot& to, Qt::KeyboardModifiers modifiers = {});
    void dragLeftEdge(const Spot& start, int toFrame);
    void dragRightEdge(const Spot& end, int toFrame);

    // Through the file dialog; the clip then follows the pointer, or is placed at the spot.
    void pickUp(const std::string& file);
    void insert(const std::string& file, const Spot& spot);

    // A module, as if it had been dragged out of the browser.
    void drop(int command, const std::string& module);

    void saveAs(const std::string& file);

    bool isFullyDrawn() const
    {
        return video.trackSet.isFullyDrawn() && audio.trackSet.isFullyDrawn();
    }

    // The colour in the middle of the viewer.
    QRgb viewerColor() const;

    SQMainWindow window;
    SQVideoPane& video;
    SQAudioPane& audio;
    SQTimeRuler& ruler;

private:
    QWidget& paneOf(const Spot& spot) const;
    int columnOf(int frame) const;

    QWidget* pressed = nullptr;
    QPoint pointer; // in the pressed widget
};

// Steps for WhenShown.
std::function<void(QWidget&)> chooseFile(const std::string& name);
std::function<void(QWidget&)> answer(QMessageBox::StandardButton button);
void pressEscape(QWidget& window);

namespace Window {
enum : int { fileDialog = 17039, notice = 17017, saveQuestion = 17018, profiles = 19300 };
}

// A saved project read back without a main window or panes, and so without any worker: this process
// also runs the desktop's programs, and a race detector cannot follow locks across that.
class SavedProject : public SQCommandTarget {
public:
    explicit SavedProject(const std::string& file);

    std::string timeline() const { return timelineOf(video, audio); }
    const SQObject& clip(const std::string& trackName, int index = 0) const;

    SQProjectSettings settings{};
    std::vector<SQLeftOutClip> leftOut;

private:
    bool handleCommand(int) override { return true; }

    const SQPluginLists plugins = scanPlugins();
    SQWorkerSignal drawSignal;
    SQTimeRuler ruler{nullptr};
    SQSurface videoSurface{0, nullptr};
    SQSurface audioSurface{0, nullptr};
    SQTrackSet video{videoSurface, ruler, TrackKind::video, drawSignal, *this};
    SQTrackSet audio{audioSurface, ruler, TrackKind::audio, drawSignal, *this};
};
