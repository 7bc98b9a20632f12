/*
 * Runs the main window's modal windows, with a ToolPause held while each is open. Windows that can
 * alter a clip go through editInDialog, which records the undo entry before the dialog opens and
 * discards it when the dialog reports no change. The player, info, output and about windows make
 * no undo entry.
 */
#include "app/main_window.h"

#include "app/clip_list_window.h"
#include "app/main_commands.h"
#include "core/texts.h"
#include "dialogs/about_box.h"
#include "dialogs/clip_info_window.h"
#include "dialogs/clip_properties_dialog.h"
#include "editors/editors.h"
#include "output/export_dialog.h"
#include "output/player_window.h"
#include "output/preview_dialog.h"
#include "plugins/import_module.h"

// Runs a dialog as one undoable edit; run answers whether it has changed anything.
void SQMainWindow::editInDialog(int undoLabel, const std::function<bool()>& run)
{
    const ToolPause pause(*this);
    const auto entry = recordUndo(undoLabel);
    const bool changed = run();

    // Opened only after the dialog is done. It is destroyed before pause, so showChanges runs
    // after the marks below are set but while the tools are still paused.
    const EditBracket bracket(*this);
    if (changed) {
        modified = true;
        redrawTransitions();
    } else {
        undoHistory.discard(entry);
    }
}

// What a double-click on a clip opens.
void SQMainWindow::openClip(const SQClip& clip, SQTrack& track)
{
    // Null for clips with another kind of module, hence the tests below. Order decides: a media
    // clip that can play opens the player even if it has settings too.
    auto* media = clip->moduleAs<SQImportModule>();
    if (clip->isTransition()) {
        editInDialog(Text::undoTransition, [&] {
            const SQWorkerHold hold;
            return editTransition(this, *clip, videoPane);
        });
    } else if (clip->module->moduleType == ModuleType::title) {
        editInDialog(Text::undoTitle, [&] {
            const SQWorkerHold hold;
            return editTitle(this, settings, *clip, track.next(clip.get()).get());
        });
    } else if (media && media->canPlay()) {
        playClip(*clip, *media);
    } else if (media && media->copyOfSettings()) {
        // askImportSettings also answers true when there are no settings, but copyOfSettings has
        // just ruled that out, so true means accepted here.
        editInDialog(Text::undoProperties, [&] { return askImportSettings(*clip); });
    }
}

void SQMainWindow::playClip(const SQObject& clip, SQImportModule& module)
{
    const ToolPause pause(*this);
    const EditBracket bracket(*this);
    SQPlayerWindow(this, module, clip.name).runModal();
}

void SQMainWindow::openClipInfo(const SQObject& clip)
{
    const ToolPause pause(*this);
    SQClipInfoWindow(this, clip).runModal();
}

void SQMainWindow::openClipProperties(const SQClip& clip)
{
    editInDialog(Text::undoProperties, [&] {
        SQClipPropertiesDialog dialog(this, clip, videoPane.trackSet, audioPane.trackSet);
        dialog.runModal();
        // Acceptance counts as a change, even if the values are the same as before.
        return dialog.isAccepted();
    });
}

void SQMainWindow::openOverlayDialog(SQObject& clip)
{
    editInDialog(Text::undoOverlay, [&] {
        const SQWorkerHold hold;
        return editOverlay(this, clip, videoPane);
    });
}

void SQMainWindow::openEffectDialog(SQObject& clip)
{
    editInDialog(Text::undoEffects, [&] {
        return editEffects(this, settings, clip, moduleBrowser.plugins().effectList);
    });
}

void SQMainWindow::openPathDialog(SQObject& clip)
{
    editInDialog(Text::undoPath,
                 [&] { return editPath(this, settings, clip, moduleBrowser.plugins().pathList); });
}

void SQMainWindow::openClipList(SQTrack& track)
{
    // Comes before the undo entry, so the new selection track stays even when the list changes
    // nothing.
    setSelectionTrack(&track);
    editInDialog(Text::undoClipList, [&] {
        SQClipListWindow window(this, track, linkedTrack(track));
        window.runModal();
        return window.changed;
    });
}

void SQMainWindow::openOutputDialog(int command)
{
    const ToolPause pause(*this);
    const EditBracket bracket(*this);
    if (command == Item::exportProject)
        SQExportDialog(this, settings, videoPane, audioPane).runModal();
    else
        SQPreviewDialog(this, settings, videoPane, audioPane).runModal();
}

void SQMainWindow::openAboutBox()
{
    const ToolPause pause(*this);
    SQAboutBox(this).runModal();
}
