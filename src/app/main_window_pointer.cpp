/*
 * Turns pointer events over the panes and the ruler into hovering, selecting, dragging, trimming
 * and cursor moves. A move records lastPointer, works out what lies under it in hover, and then
 * acts by drag.state. A button event reads the same state and hover to start, commit or cancel
 * something, which is why a press runs through the move path first. Two gestures live outside
 * drag.state: envelopeDrag for a held envelope handle, and downPoint for a pressed clip that has
 * not yet travelled far enough to move.
 */
#include "app/main_window.h"

#include "core/texts.h"
#include "model/envelope_handles.h"

#include <QApplication>

namespace {

// In pixels, for either axis: a travel of 5 still counts as a click, 6 begins the move.
constexpr int moveThreshold = 5;
constexpr int cursorGrabLeft = 6;
constexpr int cursorGrabRight = 7;
constexpr Qt::KeyboardModifier extendKey = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier copyKey = Qt::ControlModifier;

bool startsMove(QPoint travel)
{
    return std::abs(travel.x()) > moveThreshold || std::abs(travel.y()) > moveThreshold;
}

} // namespace

void SQMainWindow::handleMouse(const SQMouseEvent& event)
{
    // An open pop-up menu acts on the clip that was under the pointer.
    if (closing || pauseDepth > 0 || QApplication::activePopupWidget())
        return;
    // The view may have changed under a resting pointer, so a press looks first.
    if (event.action == MouseAction::move || event.action == MouseAction::down)
        handleMouseMove(event);
    // A release or a double click is not looked up afresh: it works with lastPointer and hover as
    // the last move or press left them.
    if (event.action != MouseAction::move)
        handleMouseClick(event);
}

// For a drag that begins while the pointer rests.
void SQMainWindow::followPointer()
{
    // Any widget but the two panes counts as no window. The position is then taken in the ruler's
    // coordinates, so that its x still stands for a time.
    QWidget* window = QApplication::widgetAt(QCursor::pos());
    if (window != &videoPane && window != &audioPane)
        window = nullptr;
    const QPoint position = (window ? window : &ruler)->mapFromGlobal(QCursor::pos());
    handleMouseMove({window, MouseAction::move, Qt::NoButton, position, {}});
}

SQTimecode SQMainWindow::pointerTime() const
{
    // A pointer beyond the right end is held at the ruler's last pixel.
    return ruler.scale().timeAtX(std::min(lastPointer.x(), ruler.width() - 1));
}

void SQMainWindow::handleMouseMove(const SQMouseEvent& event)
{
    // Set before all else, as pointerTime, updateHover and dragEnvelope read this member and not
    // the event.
    lastPointer = event.position;
    ruler.movePointerMarker(std::min(lastPointer.x(), ruler.width() - 1));
    // Must return before hover is emptied: dragEnvelope dereferences the clip and the handle that
    // were found at the press. Outside the audio pane the drag rests but does not end.
    if (envelopeDrag) {
        if (event.window == &audioPane)
            dragEnvelope();
        return;
    }

    // Built anew for each move, so that no clip, track or handle remains from a place the pointer
    // has left.
    hover = {};
    if (event.window == &videoPane)
        hover.trackSet = &videoPane.trackSet;
    else if (event.window == &audioPane)
        hover.trackSet = &audioPane.trackSet;
    hover.track = hover.trackSet ? hover.trackSet->trackAt(lastPointer) : nullptr;
    if (!hover.trackSet)
        infoBar.clear(); // what it showed was of a place on the tracks

    switch (drag.state) {
    case SQDragState::dragIdle:
    case SQDragState::dragEdgeHover:
        // With a press at x 100, a move to 105 still hovers and one to 106 begins the move.
        // Control is read at that moment, not at the press.
        if (downPoint && startsMove(lastPointer - *downPoint))
            beginMove(event.modifiers.testFlag(copyKey));
        else
            updateHover();
        break;
    case SQDragState::dragPlacing:
    case SQDragState::dragMoving: trackDrag(); break;
    case SQDragState::dragCursor: setCursorTime(pointerTime()); break;
    case SQDragState::dragTrimming: drawTrimBand(); break;
    case SQDragState::dragEffect:
    case SQDragState::dragPath: testModuleDrop(); break;
    }
    if (hover.trackSet || event.window == &ruler)
        startAutoScroll();
}

// Finds what lies under the pointer and says so in the information bar and the pointer's shape.
void SQMainWindow::updateHover()
{
    // Drops dragEdgeHover as well; it is set again below if the pointer is still at an edge.
    drag.state = SQDragState::dragIdle;
    hover.clip = hover.track ? hover.track->findObjectAt(pointerTime()) : nullptr;
    if (!hover.clip) {
        setPointerMode(SQPointerMode::arrow);
        showGap();
        return;
    }
    const SQObject& clip = *hover.clip;
    infoBar.showTimes(clip.length, clip.start, clip.end);
    infoBar.showText(QString::fromStdString(clip.name));

    const SQTimeScale scale = ruler.scale();
    // No edge is offered while a pressed clip waits for its move, as the state would turn to edge
    // hover under a held button. An edge also wins over an envelope handle in the same place,
    // because it returns first.
    const bool mayTrim = !downPoint && !clip.locked && clip.module->canResize();
    if (const auto edge =
            mayTrim ? edgeAt(scale, clip.start, clip.end, lastPointer.x()) : std::nullopt) {
        drag.state = SQDragState::dragEdgeHover;
        drag.edge = *edge;
        setPointerMode(SQPointerMode::edge);
        return;
    }
    if (hover.track->kind == TrackKind::audio && !settings.plainTracks)
        hover.envelopeHandle = envelopeHandleAt(clip, scale, lastPointer);
    setPointerMode(hover.envelopeHandle ? SQPointerMode::envelope : SQPointerMode::overClip);
}

// Shows the first and last free frame of the gap under the pointer. Between a clip that ends at
// frame 99 and one that starts at 150, these are 100 and 149. After the last clip the gap has no
// end and nothing is shown; before the first clip it starts at zero.
void SQMainWindow::showGap()
{
    const SQClip after = hover.track ? hover.track->findObjectFrom(pointerTime()) : nullptr;
    if (!after) {
        infoBar.clear();
        return;
    }
    const SQTimecode frame(1, settings.wholeRate());
    const SQClip before = hover.track->previous(after.get());
    const SQTimecode start = before ? before->end + frame : SQTimecode(settings.wholeRate());
    const SQTimecode end = after->start - frame;
    infoBar.showTimes(end - start, start, end);
    infoBar.showText({});
}

void SQMainWindow::dragEnvelope()
{
    // Once for each drag, at its first movement and before the clip changes, so that undo returns
    // to the state before the drag. A press on a handle without a move leaves the project
    // unmodified.
    if (!std::exchange(envelopeEdited, true)) {
        recordUndo(Text::undoVolume);
        modified = true;
        updateControls();
    }
    const SQWorkerHold hold;
    dragEnvelopeHandle(*hover.clip, ruler.scale(), *hover.envelopeHandle, lastPointer);
    audioPane.trackSet.updateCursorLines();
}

void SQMainWindow::handleMouseClick(const SQMouseEvent& event)
{
    // Each button event ends both gestures; handleIdlePress sets them again if this is a press
    // that starts one.
    envelopeDrag = false;
    downPoint.reset();
    const bool inPane = event.window == &videoPane || event.window == &audioPane;
    if (event.button == Qt::LeftButton && inPane) {
        handlePaneClick(event);
    } else if (event.button == Qt::LeftButton) {
        // Over the ruler a released cursor drag still lands: the drag is cancelled here, and
        // handleRulerClick then sets the cursor to the pointer.
        if (drag.state == SQDragState::dragMoving || drag.state == SQDragState::dragCursor)
            cancelDrag();
        if (event.window == &ruler)
            handleRulerClick(event);
    } else if (event.button == Qt::RightButton && inPane) {
        // The click that cancels a drag does not bring up a menu as well.
        if (event.action == MouseAction::down)
            popupWanted =
                drag.state == SQDragState::dragIdle || drag.state == SQDragState::dragEdgeHover;
        // popupWanted is settled at the press, before this call, because at the release the state
        // no longer tells that a drag was cancelled.
        cancelDrag();
        if (event.action == MouseAction::click && popupWanted)
            showPopupMenu(event.window->mapToGlobal(event.position));
    }
}

void SQMainWindow::handleRulerClick(const SQMouseEvent& event)
{
    // A press near the cursor takes hold of it without moving it; other left events here set it to
    // the pointer. grabCursor comes last in the condition because it changes drag.state.
    const bool grabbed =
        event.action == MouseAction::down && drag.state == SQDragState::dragIdle && grabCursor();
    if (!grabbed)
        setCursorTime(pointerTime());
}

void SQMainWindow::handlePaneClick(const SQMouseEvent& event)
{
    const bool press = event.action == MouseAction::down;
    if (press) {
        activateWindow();
        centralWidget()->setFocus();
    }
    if (event.action == MouseAction::doubleClick && hover.clip) {
        // A copy, since hover may name another clip by the time the posted call runs. In that
        // case, or when the window is paused or closing, nothing opens.
        const Hover target = hover;
        cancelDrag();
        // Not from inside the press: its release would never arrive.
        post([this, target] {
            if (hover.clip == target.clip && pauseDepth == 0 && !closing)
                openClip(target.clip, *target.track);
        });
        return;
    }

    switch (drag.state) {
    case SQDragState::dragIdle:
        if (press)
            handleIdlePress(event);
        break;
    case SQDragState::dragEdgeHover:
        if (press)
            beginTrim();
        break;
    // A release does nothing in these states, and a press without a placement leaves the drag
    // running.
    case SQDragState::dragPlacing:
    case SQDragState::dragEffect:
    case SQDragState::dragPath:
        if (drag.placement && (press || event.action == MouseAction::doubleClick))
            commitDrag();
        break;
    // These end with the next left event, normally the release of the button that began them;
    // without a placement the drag is dropped.
    case SQDragState::dragMoving:
    case SQDragState::dragTrimming:
        if (drag.placement)
            commitDrag();
        else
            cancelDrag();
        break;
    case SQDragState::dragCursor: endDrag(); break;
    }
}

void SQMainWindow::handleIdlePress(const SQMouseEvent& event)
{
    // The order decides what a press takes where things overlap: the envelope handle, then the
    // cursor line, then the clip beneath.
    if (hover.envelopeHandle) {
        envelopeDrag = true;
        envelopeEdited = false;
        return;
    }
    if (grabCursor())
        return;

    if (!hover.clip) {
        setSelectionTrack(nullptr);
    } else {
        // A press on a selected clip keeps the selection, so that all of it can be dragged.
        if (!hover.clip->selected) {
            if (!event.modifiers.testFlag(extendKey))
                setSelectionTrack(nullptr);
            setSelectionTrack(hover.track);
            selectClip(*hover.track, *hover.clip, true);
        }
        // Nothing moves yet: handleMouseMove begins the move once the pointer has travelled past
        // moveThreshold, and a release before that forgets the point.
        downPoint = event.position;
    }
    updateControls();
}

// Changes nothing when it answers false. With the pointer at x 200, the cursor is taken if its
// time lies between those of x 194 and x 207, both included.
bool SQMainWindow::grabCursor()
{
    const SQTimeScale scale = ruler.scale();
    const SQTimecode cursor = ruler.cursor();
    if (cursor < scale.timeAtX(lastPointer.x() - cursorGrabLeft) ||
        cursor > scale.timeAtX(lastPointer.x() + cursorGrabRight))
        return false;
    drag.state = SQDragState::dragCursor;
    return true;
}
