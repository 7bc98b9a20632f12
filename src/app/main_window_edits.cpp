/*
 * Changes what lies on the tracks: deleting, cutting, pasting, locking, detaching sound and
 * stepping through the history. Edits that take clips off or put them on record an undo entry
 * first, then work through takeOut and putIn inside an EditBracket, whose end calls showChanges to
 * repaint and update the controls. A clip with picture and sound is one object standing on two
 * linked tracks, so selecting and removing must reach both.
 */
#include "app/main_window.h"

#include "core/texts.h"
#include "platform/resources.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"

namespace {

// Lays the clips out from time zero, keeping their distances.
void addFromZero(const std::vector<SQClip>& clips, SQObjectContainer& target)
{
    if (clips.empty())
        return;
    // Kept by value, because the loop moves this very clip. The clips must come earliest first:
    // starts of 120 and 180 become 0 and 60.
    const SQTimecode first = clips.front()->start;
    for (const SQClip& clip : clips) {
        clip->moveTo(clip->start - first);
        target.insertSorted(clip);
    }
}

} // namespace

SQMainWindow::EditBracket::~EditBracket()
{
    // Let go before renderHold is tested, so the test sees the state without this bracket's own
    // hold. While renderHold is still set, nothing is shown.
    hold.reset();
    if (!renderHold)
        window.showChanges();
}

void SQMainWindow::showChanges()
{
    // An edit may have taken the clip under the pointer off its track; the hover must not go on
    // naming it.
    if (hover.clip && !hover.track->contains(*hover.clip))
        hover = {hover.trackSet, hover.track, nullptr, std::nullopt};
    videoPane.trackSet.paint(SQTrackSet::Repaint::changedClips);
    audioPane.trackSet.paint(SQTrackSet::Repaint::changedClips);
    videoPane.requestRender(SQVideoPane::Render::always);
    if (!drag.origin) // lifted clips still count
        updateProjectEnd();
    updateControls();
}

SQTrackSet& SQMainWindow::trackSetOf(const SQTrack& track)
{
    return track.kind == TrackKind::video ? videoPane.trackSet : audioPane.trackSet;
}

SQTrack* SQMainWindow::linkedTrack(const SQTrack& track)
{
    const SQTrackSet& other =
        track.kind == TrackKind::video ? audioPane.trackSet : videoPane.trackSet;
    // Tracks are paired by their index within the two sets. The answer can be null, so callers
    // test it.
    return other.linkedTrack(trackSetOf(track).indexOf(track));
}

SQMainWindow::Clips SQMainWindow::selectedClips() const
{
    Clips selection;
    if (selectionTrack)
        std::ranges::copy_if(selectionTrack->clips(), std::back_inserter(selection),
                             &SQObject::selected);
    return selection;
}

void SQMainWindow::selectClip(SQTrack& track, SQObject& clip, bool selected)
{
    track.selectObject(clip, selected);
    // A linked clip is on both tracks, and both have to hear of the change.
    if (SQTrack* linked = clip.isLinked() ? linkedTrack(track) : nullptr)
        linked->selectObject(clip, selected);
}

void SQMainWindow::setTrackSelection(SQTrack& track, bool selected)
{
    for (const SQClip& clip : track.clips()) {
        if (clip->selected != selected)
            selectClip(track, *clip, selected);
    }
}

// Only one track holds the selection.
void SQMainWindow::setSelectionTrack(SQTrack* track)
{
    // The old track is cleared while it is still known. Null is accepted and leaves no selection
    // track.
    if (selectionTrack && selectionTrack != track)
        setTrackSelection(*selectionTrack, false);
    selectionTrack = track;
}

// Call it before the edit. The id lets a dialog or drag that comes to nothing discard the entry
// again.
SQUndoHistory::EntryId SQMainWindow::recordUndo(int label)
{
    const EditBracket bracket(*this);
    return undoHistory.record(text(label));
}

// The caller has a share in the clip.
void SQMainWindow::takeOut(const SQObject& clip)
{
    // Marked while the clip still has its old time; putIn does the same for the new one.
    videoPane.markTransitionsDirty(clip);
    for (SQTrackSet* set : {&videoPane.trackSet, &audioPane.trackSet}) {
        if (SQTrack* track = set->findTrackOf(clip))
            track->remove(clip);
    }
}

// The picture goes to the track or its linked one, and the sound to the other.
void SQMainWindow::putIn(const SQClip& clip, SQTrack& track)
{
    for (SQTrack* target : {&track, linkedTrack(track)}) {
        if (target && (target->kind == TrackKind::video ? clip->hasVideo() : clip->hasAudio()))
            target->insertSorted(clip);
    }
    clip->needsDrawing = true;
    videoPane.markTransitionsDirty(*clip);
}

void SQMainWindow::collectCopies(const Clips& clips, SQObjectContainer& target)
{
    Clips copies;
    for (const SQClip& clip : clips) {
        // A clip that cannot be copied is left out, so the target may stay empty and callers check
        // for that.
        if (SQClip copy = clip->copy(settings))
            copies.push_back(std::move(copy));
    }
    addFromZero(copies, target);
}

void SQMainWindow::collectLifted(const Clips& clips, SQObjectContainer& target)
{
    // All clips come off before addFromZero changes their times.
    for (const SQClip& clip : clips)
        takeOut(*clip);
    addFromZero(clips, target);
}

void SQMainWindow::deleteClips(const Clips& clips)
{
    if (clips.empty())
        return;
    const EditBracket bracket(*this);
    recordUndo(Text::undoDelete);
    for (const SQClip& clip : clips)
        takeOut(*clip);
    modified = true;
}

void SQMainWindow::cutClips(const Clips& clips)
{
    if (clips.empty())
        return;
    const EditBracket bracket(*this);
    recordUndo(Text::undoCut);
    clipboard.clear();
    // The clipboard receives the cut clips themselves, not copies, which is why paste has to copy
    // them.
    collectLifted(clips, clipboard);
    modified = true;
}

void SQMainWindow::copyClips(const Clips& clips)
{
    if (clips.empty())
        return;
    // The tracks keep their clips, so there is no undo entry and the project is not marked as
    // modified.
    const EditBracket bracket(*this);
    clipboard.clear();
    collectCopies(clips, clipboard);
}

void SQMainWindow::paste()
{
    // Copies again, so the clipboard can be pasted any number of times. Nothing reaches a track
    // yet; the set goes to the pointer first.
    collectCopies(clipboard.clips(), drag.set);
    drag.set.setProjectFormat(settings);
    if (!drag.set.empty())
        beginDrag(SQDragState::dragPlacing, Text::undoPaste);
}

void SQMainWindow::toggleLock()
{
    const EditBracket bracket(*this);
    const Clips selection = selectedClips();
    // Unlocks only when all are locked. With two of three locked, the first call locks the third
    // and the next unlocks all three. An empty selection changes nothing.
    const bool lock = !std::ranges::all_of(selection, &SQObject::locked);
    for (const SQClip& clip : selection) {
        clip->locked = lock;
        modified = true;
    }
}

void SQMainWindow::detachAudio(SQTrack& track, const SQClip& clip)
{
    const auto* media = clip->moduleAs<SQImportModule>();
    // The sound gets a module of its own on the same source. It is made before the undo entry, so
    // a failure leaves no trace.
    auto module =
        media ? createModule(media->sourceFile, ModuleType::importer, media->pluginFile) : nullptr;
    if (!module)
        return;

    const EditBracket bracket(*this);
    recordUndo(Text::undoDetachAudio);
    const SQClip sound = SQObject::make(std::move(module), settings, clip->settings());
    sound->flags = SQObject::audioFlag;
    sound->length = clip->length;
    sound->inPoint = clip->inPoint;
    sound->envelope = clip->envelope;
    sound->moveTo(clip->start);

    selectClip(track, *clip, false);
    takeOut(*clip);
    // Cleared between takeOut and putIn, so the clip comes off both tracks but goes back as
    // picture only.
    clip->flags &= ~SQObject::audioFlag;
    putIn(clip, track);
    putIn(sound, track);
    modified = true;
}

void SQMainWindow::stepHistory(bool back)
{
    const auto restored = back ? undoHistory.undoSettings() : undoHistory.redoSettings();
    // Asked before the history moves, so a failure leaves the project as it was.
    if (restored && !reservePictures(*restored))
        return;
    const EditBracket bracket(*this);
    if (back)
        undoHistory.undo();
    else
        undoHistory.redo();
    for (SQTrackSet* set : {&videoPane.trackSet, &audioPane.trackSet}) {
        for (const auto& track : set->tracks()) {
            for (const SQClip& clip : track->clips()) {
                // Restored clips can bring back old selection marks, which would break the rule of
                // one selection track. A linked clip on the other pane is spared, as the selection
                // track contains it too.
                if (clip->selected && !(selectionTrack && selectionTrack->contains(*clip)))
                    selectClip(*track, *clip, false);
            }
        }
    }
    redrawTransitions();
    modified = true;
}

// For edits that may have changed any of the clips beneath them.
void SQMainWindow::redrawTransitions()
{
    for (const SQClip& transition : videoPane.trackFx().clips())
        transition->needsDrawing = true;
}
