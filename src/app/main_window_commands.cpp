/*
 * Takes each command number to the method that carries it out. handleCommand() first turns a tool
 * button's number into that of its menu item, then offers it to one handler after another until
 * one returns true. The order matters: internal commands run even under a dialog, view and popup
 * commands come before the general cancelling of a drag, and the rest follow it. pauseTools() and
 * resumeTools() surround a modal dialog and count how deeply such pauses are nested.
 */
#include "app/main_window.h"

#include "app/clip_actions.h"
#include "app/view_rules.h"
#include "controls/dialog.h"
#include "plugins/module_factory.h"

#include <QApplication>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The menu item that does what a tool button does; any other number as it is.
int commandOf(int id)
{
    // The two tables differ in length and thus in type; as spans they fit one loop.
    for (const auto bar : {std::span<const SQToolButtonEntry>(mainToolButtons),
                           std::span<const SQToolButtonEntry>(clipToolButtons)}) {
        // For example, the save button's 3280 becomes 17504, while 17504 itself is in neither
        // table as a button and passes unchanged.
        if (const auto entry = std::ranges::find(bar, id, &SQToolButtonEntry::id);
            entry != bar.end())
            return entry->command;
    }
    return id;
}

} // namespace

bool SQMainWindow::handleCommand(int id)
{
    const int command = commandOf(id);
    // Once the window is closing, every command counts as handled and does nothing.
    if (closing || handleInternalCommand(command))
        return true;

    // A command that was posted before a dialog opened must not run underneath it.
    if (pauseDepth > 0 || QApplication::activeModalWidget()) {
        // The data belonged to the command dropped here and must not reach a later one.
        pendingData = {};
        return true;
    }
    if (handleViewCommand(command) || handlePopupCommand(command))
        return true;

    cancelDrag();
    // Read after the drag has been cancelled, so that it reflects what the cancelling leaves
    // behind.
    const Clips selection = selectedClips();
    // The first handler that knows the command ends the chain. With nothing selected, the clip
    // handler gets a null clip.
    return handleProjectCommand(command) || handleEditCommand(command) ||
           handleInsertCommand(command) ||
           handleClipCommand(command, selection.empty() ? nullptr : selection.front(),
                             selectionTrack) ||
           handleLabelCommand(command);
}

bool SQMainWindow::handleInternalCommand(int command)
{
    switch (command) {
    case Command::newProjectSetUp: setUpNewProject(); break;
    case Command::openStartProject: openStartProject(); break;
    case Command::settingsRestored: applySettings(standardZoom); break;
    case Command::projectRestored: refresh(); break;
    case Command::autoScrollForward:
    case Command::autoScrollBack: autoScrollStep(command); break;
    case Command::renderForViewer: videoPane.requestRender(SQVideoPane::Render::always); break;
    case Command::projectLengthChanged: updateProjectEnd(); break;
    default: return false;
    }
    return true;
}

// These leave a drag alone.
bool SQMainWindow::handleViewCommand(int command)
{
    switch (command) {
    case Item::browser:
        moduleBrowser.setVisible(!moduleBrowser.isVisible());
        // The visibility has just been toggled, so this asks for the new state: the animation
        // starts with the window shown and stops with it hidden.
        if (moduleBrowser.isVisible())
            moduleBrowser.startAnimation();
        else
            moduleBrowser.stopAnimation();
        break;
    case Item::viewer: viewer.setVisible(!viewer.isVisible()); break;
    case Item::help: startHelpViewer(); break;
    default: return false;
    }
    return true;
}

bool SQMainWindow::handleProjectCommand(int command)
{
    switch (command) {
    case Item::newProject:
        if (mayReplaceProject())
            setUpNewProject();
        break;
    case Item::open: openProject(); break;
    case Item::save:
    case Item::saveAs: saveProject(command == Item::saveAs); break;
    case Item::exportProject:
    case Item::preview: openOutputDialog(command); break;
    case Item::preferences: editPreferences(); break;
    case Item::about: openAboutBox(); break;
    // Posted, so that the window closes after this command has returned and not in the middle of
    // it.
    case Item::exit: post([this] { close(); }); break;
    default: return false;
    }
    return true;
}

bool SQMainWindow::handleEditCommand(int command)
{
    switch (command) {
    case Item::undo:
        // Tested here as well as in updateControls(), so a command that arrives with nothing to
        // undo has no effect.
        if (undoHistory.undoAvailable())
            stepHistory(true);
        break;
    case Item::redo:
        if (undoHistory.redoAvailable())
            stepHistory(false);
        break;
    case Item::clearHistory:
        undoHistory.setDepth(settings.undoDepth);
        updateControls();
        break;
    case Item::cut: cutClips(selectedClips()); break;
    case Item::copy: copyClips(selectedClips()); break;
    case Item::remove: deleteClips(selectedClips()); break;
    case Item::paste:
    case PopupItem::paste: paste(); break;
    case Button::lock: toggleLock(); break;
    default: return false;
    }
    return true;
}

bool SQMainWindow::handleInsertCommand(int command)
{
    const std::vector<std::string> noFile{""};
    switch (command) {
    // The exchange empties the request as it is read, so the next insertion does not use the same
    // module again.
    case PopupItem::insertMedia: insertMedia(std::exchange(pendingData, {}).module); break;
    case Button::insertWithKorva: insertMedia("imports\\impkorva.dll"); break;
    case Button::insertWithRavix: insertMedia("imports\\impravix.dll"); break;
    case Button::insertWithSelda: insertMedia("imports\\impselda.dll"); break;
    case Button::solidColor: insertFiles(noFile, "imports\\impvarel.dll"); break;
    case Button::silence: insertFiles(noFile, "imports\\impnulto.dll"); break;
    case Command::insertGenerated:
        // Without a module nothing is inserted, yet the command still counts as handled.
        if (!pendingData.module.empty())
            insertFiles(noFile, std::exchange(pendingData, {}).module);
        break;
    case Command::insertPendingFiles: insertPendingFiles(); break;
    case Command::dropTransition:
    case Command::dropEffect:
    case Command::dropPath: takeDroppedModule(command); break;
    case PopupItem::newTitle: insertTitle(); break;
    default: return false;
    }
    return true;
}

// The items of the Clip menu; without a clip that they apply to they do nothing.
bool SQMainWindow::handleClipCommand(int command, const SQClip& clip, SQTrack* track)
{
    // Relies on the Clip menu's numbers being consecutive, 17551 to 17557; an item numbered
    // outside them would never get past this test.
    if (command < Item::libraryPath || command > Item::detachAudio)
        return false;
    // The clip is tested first, so a null clip ends the test before the track is followed.
    if (!clip || !appliesTo(command, *clip, trackSetOf(*track).isExtraTrack(*track)))
        return true;
    switch (command) {
    case Item::libraryPath:
        infoBar.showText(
            QString::fromStdString(libraryPath(clip->module->sourceFile, clip->hasVideo())));
        break;
    case Item::clipInfo: openClipInfo(*clip); break;
    case Item::motionPath: openPathDialog(*clip); break;
    case Item::videoEffects: openEffectDialog(*clip); break;
    case Item::clipProperties: openClipProperties(clip); break;
    case Item::overlay: openOverlayDialog(*clip); break;
    case Item::detachAudio: detachAudio(*track, clip); break;
    }
    return true;
}

bool SQMainWindow::handlePopupCommand(int command)
{
    const auto action = std::ranges::find(clipActions, command, &SQClipAction::popupItem);
    if (action == std::end(clipActions))
        return false;
    // Copied before the drag is cancelled, so the clip and track that the menu was opened on stay
    // known whatever happens to hover.
    const Hover target = hover;
    cancelDrag();
    if (!target.clip)
        return true;
    switch (command) {
    // The popup menu acts on the clip under the pointer alone, not on the selection.
    case PopupItem::cut: cutClips({target.clip}); break;
    case PopupItem::copy: copyClips({target.clip}); break;
    case PopupItem::remove: deleteClips({target.clip}); break;
    default: handleClipCommand(action->item, target.clip, target.track);
    }
    return true;
}

bool SQMainWindow::handleLabelCommand(int command)
{
    for (const SQTrackSet* set : {&videoPane.trackSet, &audioPane.trackSet}) {
        // The command is compared with the label number of each track, video tracks first, and a
        // match opens that track's clip list.
        const auto track = std::ranges::find(set->tracks(), command, &SQTrack::labelId);
        if (track != set->tracks().end()) {
            openClipList(**track);
            return true;
        }
    }
    return false;
}

void SQMainWindow::pauseTools()
{
    // Only the outermost pause acts: a second dialog raises the depth from 1 to 2 and changes
    // nothing, and resumeTools() waits until it is back at 0.
    if (pauseDepth++ > 0)
        return;
    moduleBrowser.postCommand(Command::pauseTool);
    viewer.postCommand(Command::pauseTool);
    enableFrame(false);
}

void SQMainWindow::resumeTools()
{
    if (--pauseDepth > 0)
        return;
    moduleBrowser.postCommand(Command::resumeTool);
    viewer.postCommand(Command::resumeTool);
    // Brought up to date before the frame is enabled, so the controls come back in the state that
    // the dialog left.
    updateControls();
    enableFrame(true);
    // A disabled widget loses the keyboard focus, so it has to be given back.
    centralWidget()->setFocus();
}

// Disabling the window itself would disable the dialogs that it owns.
void SQMainWindow::enableFrame(bool enabled)
{
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
    // Looking at direct children only leaves out tool bars inside the windows and dialogs that
    // this window owns.
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        bar->setEnabled(enabled);
}
