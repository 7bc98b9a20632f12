/*
 * Keeps what a track's band shows and hands out the slow part of drawing it as jobs. A layout
 * paints gaps and plain boxes at once and gives each changed box a new job id; the drawing thread
 * then takes a job, draws its pieces and finishes it. Once a layout has replaced a box, calls with
 * the old id find nothing. The mutex guards look, boxes and lastJobId, and is held while either
 * side paints.
 */
#include "model/clip_boxes.h"

#include "controls/painter.h"

#include <algorithm>

namespace {

QRect columnsOf(const QRect& area, int left, int right)
{
    return {QPoint(left, area.top()), QPoint(right, area.bottom())};
}

void fill(SQPainter& painter, const QRect& rectangle, SQColor color)
{
    if (!rectangle.isEmpty())
        painter.fillRect(rectangle, color);
}

} // namespace

QRect boxOf(const SQClipTimes& clip, const SQBandLook& look)
{
    const int left = look.scale.xOfTime(clip.start);
    if (clip.end < look.scale.visibleStart || left > look.area.right())
        return {};
    // The end frame belongs to the clip, so the box reaches to the column before the next frame.
    // If both frames start at x 200, the columns run from 200 to 199 and the box is empty.
    const int right = look.scale.xOfTime(nextFrame(clip.end)) - 1;
    return columnsOf(look.area, left, std::min(right, look.area.right()));
}

void SQClipBoxes::layOut(const SQObjectContainer& clips, const SQBandLook& newLook)
{
    const std::scoped_lock lock(mutex);
    if (std::exchange(look, newLook) != newLook)
        boxes.clear();

    SQPainter painter(window);
    std::vector<Box> newBoxes;
    int gapLeft = look.area.left();
    for (const SQClip& clip : clips.clips()) {
        Box box{clip.get(), clip->drawingRevision(), *clip, boxOf(*clip, look)};
        if (box.rectangle.isEmpty())
            continue;
        fill(painter, columnsOf(look.area, gapLeft, box.rectangle.left() - 1), look.gapColor);
        gapLeft = box.rectangle.right() + 1;
        // An unchanged box keeps its pixels, job id and piecesDone, so its drawing goes on where
        // it stopped.
        if (const Box* unchanged = findUnchanged(box)) {
            box = *unchanged;
        } else {
            fill(painter, box.rectangle, look.boxColor);
            box.jobId = ++lastJobId;
            box.waiting = look.withContent;
        }
        newBoxes.push_back(box);
    }
    fill(painter, columnsOf(look.area, gapLeft, look.area.right()), look.gapColor);
    boxes = std::move(newBoxes);
}

void SQClipBoxes::forget()
{
    const std::scoped_lock lock(mutex);
    boxes.clear();
}

bool SQClipBoxes::hasJobs() const
{
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(boxes, &Box::waiting);
}

std::optional<SQDrawingJob> SQClipBoxes::nextJob(const SQObjectContainer& clips) const
{
    const std::scoped_lock lock(mutex);
    for (const Box& box : boxes) {
        // Compares addresses only, since the clip may be gone; box.clip is dereferenced only after
        // a match.
        const auto isItsClip = [&](const SQClip& clip) { return clip.get() == box.clip; };
        if (box.waiting && std::ranges::any_of(clips.clips(), isItsClip))
            return SQDrawingJob{*box.clip, box.rectangle, look.scale, box.piecesDone, box.jobId};
    }
    return std::nullopt;
}

bool SQClipBoxes::drawPiece(const SQDrawingJob& job, const std::function<void(SQPainter&)>& draw)
{
    const std::scoped_lock lock(mutex);
    Box* box = findBoxOf(job);
    if (!box)
        return false;
    // The lock stays held, so no layout comes between the check and the painting; draw must not
    // call a method here that locks.
    SQPainter painter(window);
    draw(painter);
    ++box->piecesDone;
    return true;
}

void SQClipBoxes::finish(const SQDrawingJob& job)
{
    const std::scoped_lock lock(mutex);
    if (Box* box = findBoxOf(job))
        box->waiting = false;
}

const SQClipBoxes::Box* SQClipBoxes::findUnchanged(const Box& box) const
{
    // No two clips share a revision. The times are compared too, because a move need not change
    // the revision.
    const auto old = std::ranges::find(boxes, box.revision, &Box::revision);
    return old != boxes.end() && old->times.hasTimesOf(box.times) ? &*old : nullptr;
}

SQClipBoxes::Box* SQClipBoxes::findBoxOf(const SQDrawingJob& job)
{
    const auto box = std::ranges::find(boxes, job.id, &Box::jobId);
    return box != boxes.end() ? &*box : nullptr;
}
