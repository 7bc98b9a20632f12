#pragma once

#include "app/info_bar.h"
#include "app/project_file.h"
#include "app/splash_window.h"
#include "app/time_scroll_bar.h"
#include "app/trim.h"
#include "browser/module_browser.h"
#include "browser/timeline_drop_provider.h"
#include "model/undo_history.h"
#include "platform/mouse.h"
#include "render/audio_pane.h"
#include "render/track_drawing.h"
#include "render/video_pane.h"
#include "render/viewer_window.h"

#include <QMainWindow>

#include <map>

class QComboBox;
class QSplitter;
class SQBitmapButton;
class SQImportModule;
struct SQToolButtonEntry;

enum class SQDragState {
    dragIdle = 0,
    dragPlacing = 1, // new or pasted clips follow the pointer until a click
    dragMoving = 2,
    dragCursor = 3,
    dragEdgeHover = 4, // a press would start a trim
    dragTrimming = 5,
    dragEffect = 6, // a dropped module waits for a click on a clip
    dragPath = 7,
};

enum class SQPointerMode {
    arrow = 0,
    refused = 1,
    edge = 2,
    wait = 3,
    moving = 4,
    copying = 5,
    eyedropper = 6,
    effect = 7,
    media = 8,
    title = 9,
    overClip = 10,
    envelope = 11,
    transition = 12,
    path = 13,
};

// The main window, which is also the open project. Each section below is one source file.
class SQMainWindow : public QMainWindow, public SQCommandTarget {
public:
    // Scans the plug-ins, naming them in the start-up window if there is one, and posts itself the
    // command that opens the project file or, without one, sets up a new project.
    explicit SQMainWindow(const std::optional<std::string>& projectFile,
                          std::unique_ptr<SQSplashWindow> splash = nullptr);
    ~SQMainWindow() override;

    SQDragState dragState() const { return drag.state; }
    bool dragsVolumeHandle() const { return envelopeDrag; } // from the press until the drag ends
    const SQProjectSettings& projectSettings() const { return settings; }

    SQPendingRequest pendingData; // filled by whoever posts a command that needs it
    std::function<void()> onClosed;

private:
    // Keeps both workers out of the model for as long as it lives, then shows what has changed.
    class EditBracket {
    public:
        explicit EditBracket(SQMainWindow& window) : window(window) {}
        ~EditBracket();

    private:
        SQMainWindow& window;
        std::optional<SQWorkerHold> hold{std::in_place};
    };

    // Keeps input away from this window, the browser and the viewer around a modal dialog.
    class ToolPause {
    public:
        explicit ToolPause(SQMainWindow& window) : window(window) { window.pauseTools(); }
        ~ToolPause() { window.resumeTools(); }
        ToolPause(const ToolPause&) = delete;

    private:
        SQMainWindow& window;
    };

    using Clips = std::vector<SQClip>;

    // Where a click would put what is being dragged.
    struct Placement {
        SQTrack* track;
        SQTimecode start;
    };

    // Everything about the drag under way; all of it ends with the drag.
    struct Drag {
        SQDragState state = SQDragState::dragIdle;
        SQObjectContainer set; // the clips that follow the pointer, laid out from time zero
        std::unique_ptr<SQVideoEffectModule> effect;
        std::unique_ptr<SQPathModule> path;
        SQUndoHistory::EntryId undoEntry = 0;
        std::optional<Placement> placement;
        std::optional<Placement> origin; // where lifted clips came from; copies have none
        int grabOffset = 0;              // pixels from the set's start to the pointer
        ClipEdge edge = ClipEdge::left;
        SQClipSpan untrimmed{};
        SQTrimLimits trimLimits{};
    };

    struct Hover {
        SQTrackSet* trackSet = nullptr;
        SQTrack* track = nullptr;
        SQClip clip;
        std::optional<int> envelopeHandle;
    };

    // main_window.cpp: construction and layout
    void buildClientArea();
    void buildToolBars();
    QToolBar* buildToolBar(int id, std::span<const SQToolButtonEntry> entries);
    void attachHandlers();
    void restoreWindowPlaces();
    void storeWindowPlaces(SQProjectSettings& target) const;
    void applySplit();
    void setPointerMode(SQPointerMode mode);
    void updateControls();
    void updateLockButton(const Clips& selection);

    // main_window_commands.cpp
    bool handleCommand(int command) override;
    bool handleInternalCommand(int command);
    bool handleViewCommand(int command);
    bool handleProjectCommand(int command);
    bool handleEditCommand(int command);
    bool handleInsertCommand(int command);
    bool handleClipCommand(int command, const SQClip& clip, SQTrack* track);
    bool handlePopupCommand(int command);
    bool handleLabelCommand(int command);
    void pauseTools();
    void resumeTools();
    void enableFrame(bool enabled);

    // main_window_project.cpp
    void setUpNewProject();
    void openStartProject();
    void openProject();
    bool mayReplaceProject();
    void closeProject();
    std::unique_ptr<SQProjectFile> checkProjectFile(const std::string& path);
    // The video pane gets pictures of the new size before anything else of the settings is taken;
    // when memory is short for them, the user is told, and the pane keeps those it had.
    bool reservePictures(const SQProjectSettings& next);
    void tellUser(const QString& message);
    void tellOfLeftOutClips();
    // False when the file was refused; the project then stays as it was.
    bool loadProject(SQProjectFile& file, const std::string& path, int zoom);
    bool saveProject(bool saveAs);
    std::optional<std::string> askForProjectPath();
    void applySettings(int zoom);
    void editPreferences();
    void updateTitle();
    // Where the project's path or whether it has a name changes.
    void nameProject(const std::string& path, bool named);

    // main_window_edits.cpp
    SQTrackSet& trackSetOf(const SQTrack& track);
    SQTrack* linkedTrack(const SQTrack& track);
    Clips selectedClips() const;
    void selectClip(SQTrack& track, SQObject& clip, bool selected);
    void setTrackSelection(SQTrack& track, bool selected);
    void setSelectionTrack(SQTrack* track);
    SQUndoHistory::EntryId recordUndo(int label);
    void takeOut(const SQObject& clip);
    void putIn(const SQClip& clip, SQTrack& track);
    void collectCopies(const Clips& clips, SQObjectContainer& target);
    void collectLifted(const Clips& clips, SQObjectContainer& target);
    void deleteClips(const Clips& clips);
    void cutClips(const Clips& clips);
    void copyClips(const Clips& clips);
    void paste();
    void toggleLock();
    void detachAudio(SQTrack& track, const SQClip& clip);
    // Undo, or else redo; not at all when the size that it brings back cannot be had.
    void stepHistory(bool back);
    void redrawTransitions();
    void showChanges();

    // main_window_insert.cpp
    void insertMedia(const std::string& importPlugin);
    void insertPendingFiles();
    void insertFiles(const std::vector<std::string>& files, const std::string& importPlugin);
    bool askImportSettings(SQObject& clip);
    void insertTitle();
    void takeDroppedModule(int command);
    void beginDrag(SQDragState state, int undoLabel);

    // main_window_dialogs.cpp
    void editInDialog(int undoLabel, const std::function<bool()>& run);
    void openClip(const SQClip& clip, SQTrack& track);
    void openClipInfo(const SQObject& clip);
    void openClipProperties(const SQClip& clip);
    void openOverlayDialog(SQObject& clip);
    void openEffectDialog(SQObject& clip);
    void openPathDialog(SQObject& clip);
    void openClipList(SQTrack& track);
    void openOutputDialog(int command);
    void openAboutBox();
    void playClip(const SQObject& clip, SQImportModule& module);

    // main_window_drag.cpp
    void trackDrag();
    SQTimecode startOfMovedSet();
    void showPlacement(SQTrack& track, SQTimecode start, SQTimecode end, bool cutShort);
    void hidePlacement();
    void placeDragSet(const Placement& placement);
    void testModuleDrop();
    void applyModuleDrop(const Placement& placement);
    void beginMove(bool copy);
    void beginTrim();
    void drawTrimBand();
    void commitDrag();
    void cancelDrag();
    void endDrag();

    // main_window_pointer.cpp
    void handleMouse(const SQMouseEvent& event);
    void handleMouseMove(const SQMouseEvent& event);
    void handleMouseClick(const SQMouseEvent& event);
    void handlePaneClick(const SQMouseEvent& event);
    void handleRulerClick(const SQMouseEvent& event);
    void handleIdlePress(const SQMouseEvent& event);
    void followPointer();
    void updateHover();
    void showGap();
    void dragEnvelope();
    bool grabCursor();
    SQTimecode pointerTime() const;

    // main_window_view.cpp
    void setZoom(int index);
    void scrollTo(SQTimecode visibleStart);
    void handleScroll(SQTimeScrollBar::Event event, int seconds);
    void setScrolling(bool scrolling);
    void setCursorTime(SQTimecode time);
    void updateProjectEnd();
    SQTimecode lastClipEnd() const;
    void updateScrollRange();
    void refresh();
    void startAutoScroll();
    void autoScrollStep(int command);
    void stopAutoScroll();

    // main_window_input.cpp: keys and menus
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool handleKey(const QKeyEvent& key);
    void stepCursor(bool forward, Qt::KeyboardModifiers modifiers);
    void buildMenuBar();
    void watchMenu(QMenu& menu);
    void menuShowing();
    void showPopupMenu(QPoint desktopPosition);

    // main_window_close.cpp
    void closeEvent(QCloseEvent* event) override;
    void shutDown();

    SQProjectSettings settings = newProjectSettings();
    std::string projectPath;
    bool modified = false;
    bool hasName = false;
    // The clips of the project file whose media could not be opened; a save stores them again.
    std::vector<SQLeftOutClip> leftOutClips;
    std::unique_ptr<SQSplashWindow> splashWindow;

    SQWorkerSignal drawingSignal;
    SQTimeRuler ruler;
    SQViewerWindow viewer{this, *this};
    SQVideoPane videoPane{nullptr, ruler, drawingSignal, *this};
    SQAudioPane audioPane{nullptr, ruler, drawingSignal, *this};
    SQInfoBar infoBar;
    SQTimeScrollBar timeScrollBar;
    SQModuleBrowser moduleBrowser{this, *this, pendingData, settings};
    SQTimelineDropProvider dropProvider{*this, pendingData};
    SQMouseHandler mouseHandler{[this](const SQMouseEvent& event) { handleMouse(event); }};
    QSplitter* splitCanvas = nullptr;
    QComboBox* zoomBox = nullptr;
    std::map<int, SQBitmapButton*> toolButtons; // by their command
    std::map<int, QAction*> menuItems;

    SQUndoHistory undoHistory{*this, videoPane.trackSet, audioPane.trackSet, settings};
    SQObjectContainer clipboard;
    SQTrack* selectionTrack = nullptr;
    Hover hover;
    Drag drag;
    QPoint lastPointer;
    std::optional<QPoint> downPoint; // of a press that may become a move
    bool envelopeDrag = false;
    bool envelopeEdited = false;
    bool popupWanted = false;
    SQPointerMode pointerMode = SQPointerMode::arrow;
    int pauseDepth = 0;

    std::optional<SQWorkerHold> closing; // the hold that lasts from the close to the end
    SQEvent autoScrollStop;
    SQThread autoScrollThread;
    SQTrackDrawingThread drawingThread{drawingSignal, videoPane, audioPane};
};
