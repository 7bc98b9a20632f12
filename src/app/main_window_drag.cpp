/*
 * Carries clips and modules from pick-up to landing. beginMove and beginTrim fill drag.set with
 * clips timed from zero; trackDrag, drawTrimBand and testModuleDrop then test the pointer's
 * position and leave a valid landing place in drag.placement. commitDrag applies that placement,
 * while cancelDrag discards the undo entry and puts lifted clips back at drag.origin. Both finish
 * in endDrag, which resets the whole drag state.
 */
#include "app/main_window.h"

#include "core/texts.h"

namespace {

SQPointerMode placingPointer(const SQObject& clip)
{
    switch (clip.module->moduleType) {
    case ModuleType::title: return SQPointerMode::title;
    case ModuleType::transition: return SQPointerMode::transition;
    default: return SQPointerMode::media;
    }
}

// The end of the set when it starts at a time on a pair of tracks: its own, or an earlier one where
// it runs into a clip. None when it may not go there.
std::optional<SQTimecode> endOfDrop(const SQObjectContainer& set, const SQTrack& target,
                                    const SQTrack* linked, SQTimecode start, bool mayBeCut)
{
    SQTimecode end = start + set.endTime();
    for (const SQTrack* track : {&target, linked}) {
        // A missing linked track sets no limit, while a refusal by either track refuses the whole
        // drop.
        const DropFit fit = track ? track->testDrop(set, track == &target, start) : DropFit::fits;
        if (fit == DropFit::refused || (fit == DropFit::cutShort && !mayBeCut))
            return std::nullopt;
        // Ends are the last frame covered, so a clip in the way at frame 100 gives an end of 99.
        // With both tracks blocked, the earlier end wins.
        if (fit == DropFit::cutShort)
            end = std::min(end,
                           track->findObjectFrom(start)->start - SQTimecode(1, start.wholeRate()));
    }
    return end;
}

// Clips in the drag set are timed from zero, so span.start is not used here; it reaches the track
// through the placement.
void setSpan(SQObject& clip, const SQClipSpan& span, int rate)
{
    clip.length = SQTimecode(span.length, rate);
    clip.inPoint = SQTimecode(span.inPoint, rate);
    clip.moveTo(SQTimecode(rate));
}

} // namespace

// Tests and shows where the drag set would land.
void SQMainWindow::trackDrag()
{
    const bool moving = drag.state == SQDragState::dragMoving;
    const SQTimecode start = moving ? startOfMovedSet() : pointerTime();
    // A moved set may be dragged over the label column, so x is held at the column's edge to keep
    // finding the track. New clips get no such help.
    const QPoint point(moving ? std::max(lastPointer.x(), labelColumnWidth) : lastPointer.x(),
                       lastPointer.y());
    SQTrack* track = hover.trackSet ? hover.trackSet->trackAt(point) : nullptr;
    // Only a single new clip may be shortened to fit. Moved clips and sets of several must fit
    // whole.
    const bool mayBeCut = !moving && drag.set.clips().size() == 1;
    const auto end =
        track ? endOfDrop(drag.set, *track, linkedTrack(*track), start, mayBeCut) : std::nullopt;
    if (!end) {
        hidePlacement();
        setPointerMode(track || moving ? SQPointerMode::refused : SQPointerMode::arrow);
        return;
    }
    showPlacement(*track, start, *end, *end != start + drag.set.endTime());
    setPointerMode(moving ? SQPointerMode::moving : placingPointer(*drag.set.clips().front()));
}

// A moved set may begin left of the view. At time zero it stops, and the pointer slides along it.
SQTimecode SQMainWindow::startOfMovedSet()
{
    const SQTimeScale scale = ruler.scale();
    // Pixels of the set that fall left of the view. With a column of 100, the pointer at 130 and a
    // grab offset of 50, the set would begin at 80, so 20 are hidden.
    const int hidden = labelColumnWidth - (lastPointer.x() - drag.grabOffset);
    if (hidden <= 0 || drag.grabOffset == 0)
        return scale.timeAtX(lastPointer.x() - drag.grabOffset);
    // In the example above the offset shrinks from 50 to 30, so the next call puts the set's start
    // at 130 - 30 = 100, right at the column's edge.
    if (scale.visibleStart.frameCount() == 0)
        drag.grabOffset = std::max(drag.grabOffset - hidden, 0);
    return scale.visibleStart - SQTimecode(scale.frameAtX(labelColumnWidth + hidden), scale.rate());
}

void SQMainWindow::showPlacement(SQTrack& track, SQTimecode start, SQTimecode end, bool cutShort)
{
    hidePlacement();
    const SQTimeScale scale = ruler.scale();
    const int left = scale.xOfTime(start);
    // The last pixel before the frame after end, so the end frame is covered in full. When frames
    // are narrower than a pixel this could fall left of the start, hence the lower bound.
    const int right = std::max(scale.xOfTime(end + SQTimecode(1, scale.rate())) - 1, left);
    for (const SQTrack* row : {&track, linkedTrack(track)}) {
        if (!row)
            continue;
        trackSetOf(*row).drawDragFeedback(SQDragOutline{
            .rectangle = {QPoint(left, row->bounds.top()), QPoint(right, row->bounds.bottom())},
            .filled = row->kind == TrackKind::video ? drag.set.hasVideoObject()
                                                    : drag.set.hasAudioObject(),
            .cutShort = cutShort,
            .start = start < scale.visibleStart ? std::nullopt : std::optional(start),
            .end = end,
            .rightEdge = true});
    }
    ruler.drawRangeMarker(left, right);
    infoBar.showTimes(drag.set.endTime(), start, end);
    // Set last, because hidePlacement at the top has cleared the placement along with the old
    // feedback.
    drag.placement = {&track, start};
}

void SQMainWindow::hidePlacement()
{
    drag.placement.reset();
    ruler.eraseRangeMarker();
    videoPane.trackSet.drawDragFeedback(std::nullopt);
    audioPane.trackSet.drawDragFeedback(std::nullopt);
}

void SQMainWindow::placeDragSet(const Placement& placement)
{
    setSelectionTrack(placement.track);
    for (const SQClip& clip : drag.set.clips()) {
        // Clips at 0 and 50 in a set placed at 200 land at 200 and 250.
        clip->moveTo(clip->start + placement.start);
        if (clip->isTransition())
            clip->inPoint = SQTimecode(settings.wholeRate());
        putIn(clip, *placement.track);
        clip->selected = placement.track->contains(*clip); // else it went to the linked track alone
    }
}

void SQMainWindow::testModuleDrop()
{
    const bool onVideoTrack = hover.track && hover.track->kind == TrackKind::video;
    const SQClip clip = onVideoTrack ? hover.track->findObjectAt(pointerTime()) : nullptr;
    const bool hasRoom =
        clip && (drag.effect ? clip->effects.size() < SQObject::mostEffects : !clip->path);
    // Records the clip's own start and not the pointer's time, so that applyModuleDrop finds the
    // same clip again. An effect needs a free place among mostEffects, a path a clip that has
    // none.
    drag.placement = hasRoom ? std::optional(Placement{hover.track, clip->start}) : std::nullopt;
    const SQPointerMode fits = drag.effect ? SQPointerMode::effect : SQPointerMode::path;
    setPointerMode(hasRoom ? fits : SQPointerMode::refused);
}

void SQMainWindow::applyModuleDrop(const Placement& placement)
{
    SQObject& clip = *placement.track->findObjectAt(placement.start);
    if (drag.effect) {
        drag.effect->effectStart = SQTimecode(settings.wholeRate());
        // A dropped effect spans the whole clip at first.
        drag.effect->effectEnd = clip.length;
        clip.addEffect(drag.effect);
    } else {
        clip.path = std::move(drag.path);
    }
    clip.needsDrawing = true;
}

void SQMainWindow::beginMove(bool copy)
{
    Clips clips = selectedClips();
    // Locked clips may be copied but not moved. If nothing else is selected, no drag begins.
    if (!copy)
        std::erase_if(clips, [](const SQClip& clip) { return clip->locked; });
    if (clips.empty())
        return;

    const SQTimeScale scale = ruler.scale();
    const SQTimecode start = clips.front()->start;
    // The distance in pixels from the set's start to the pointer, which keeps the set from jumping
    // when it is picked up. With the start at x 200 and the pointer at 230 it is 29. A start left
    // of the view is measured by time instead.
    drag.grabOffset = start < scale.visibleStart
                          ? scale.widthOf(pointerTime() - start)
                          : std::max(lastPointer.x() - scale.xOfTime(start) - 1, 0);

    const EditBracket bracket(*this);
    // Recorded while the clips still stand on their tracks, so that undoing brings them back
    // there.
    drag.undoEntry = recordUndo(Text::undoMove);
    drag.state = SQDragState::dragMoving;
    if (copy) {
        collectCopies(clips, drag.set);
        setTrackSelection(*selectionTrack, false);
    } else {
        // Only lifted clips get an origin. It tells cancelDrag to put them back, and showChanges
        // to leave the project's end alone meanwhile.
        drag.origin = {selectionTrack, start};
        collectLifted(clips, drag.set);
    }
    // Copying can fail for every clip, which leaves nothing to carry.
    if (drag.set.empty())
        cancelDrag();
    else
        trackDrag();
}

void SQMainWindow::beginTrim()
{
    const EditBracket bracket(*this);
    // A share of its own, since the clip is about to leave its track. The caller must have a clip
    // and a track under the pointer.
    const SQClip clip = hover.clip;
    drag.undoEntry = recordUndo(Text::undoTrim);
    drag.state = SQDragState::dragTrimming;
    drag.origin = {hover.track, clip->start};
    // The span and its limits have to be read before collectLifted takes the clip off the track
    // and moves it to time zero.
    drag.untrimmed = spanOf(*clip);
    drag.trimLimits = trimLimitsOf(*clip, *hover.track, linkedTrack(*hover.track));
    collectLifted({clip}, drag.set);
    showPlacement(*hover.track, drag.origin->start, drag.origin->start + clip->length, false);
}

// Reaching a limit ends the trim at once, with the edge at that limit.
void SQMainWindow::drawTrimBand()
{
    SQTrack& track = *drag.origin->track;
    if (hover.trackSet != &trackSetOf(track)) {
        cancelDrag();
        return;
    }
    // Worked out from the untrimmed span each time, not from the last result, so moving the
    // pointer back undoes the trim exactly.
    const auto [span, atLimit] =
        trimmed(drag.untrimmed, drag.edge, pointerTime().frameCount(), drag.trimLimits);
    const int rate = settings.wholeRate();
    setSpan(*drag.set.clips().front(), span, rate);
    showPlacement(track, SQTimecode(span.start, rate), SQTimecode(span.start + span.length, rate),
                  false);
    // Tested before the label column, so a limit reached there commits the trim and does not
    // cancel it.
    if (atLimit)
        commitDrag();
    else if (lastPointer.x() < labelColumnWidth)
        cancelDrag();
}

// Does what the feedback shows.
void SQMainWindow::commitDrag()
{
    // A trim that ends at the old length is treated as cancelled, so it leaves no undo entry and
    // does not mark the project as modified.
    const bool untouched = drag.state == SQDragState::dragTrimming &&
                           drag.set.clips().front()->length.frameCount() == drag.untrimmed.length;
    if (untouched) {
        cancelDrag();
        return;
    }
    const EditBracket bracket(*this);
    // Needs a placement; it is dereferenced without a test.
    if (drag.effect || drag.path)
        applyModuleDrop(*drag.placement);
    else
        placeDragSet(*drag.placement);
    modified = true;
    // Runs before the bracket closes, so drag.origin is already empty and showChanges updates the
    // project's end.
    endDrag();
}

// Lifted clips go back as they were; new clips, copies and dropped modules are let go.
void SQMainWindow::cancelDrag()
{
    // Cleared even when no drag is running, hence ahead of the idle test.
    envelopeDrag = false;
    downPoint.reset(); // a dialog or a menu may swallow the release
    if (drag.state == SQDragState::dragIdle)
        return;
    undoHistory.discard(drag.undoEntry);
    if (drag.origin) {
        const EditBracket bracket(*this);
        if (drag.state == SQDragState::dragTrimming)
            setSpan(*drag.set.clips().front(), drag.untrimmed, settings.wholeRate());
        // The origin is emptied before the bracket closes, so showChanges counts the returned
        // clips in the project's end again.
        placeDragSet(*std::exchange(drag.origin, std::nullopt));
    }
    endDrag();
    updateControls();
}

void SQMainWindow::endDrag()
{
    hidePlacement();
    drag = Drag();
    downPoint.reset();
    stopAutoScroll();
    infoBar.clear();
    setPointerMode(SQPointerMode::arrow);
}
