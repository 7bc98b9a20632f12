#pragma once

#include "model/object_container.h"
#include "model/time_scale.h"

#include <functional>
#include <mutex>

class SQPainter;
class SQSurface;

// Everything but the clips that decides what a track's band shows.
struct SQBandLook {
    QRect area; // right of the label column
    SQTimeScale scale;
    SQColor gapColor;
    SQColor boxColor;
    bool withContent = false; // thumbnails, previews or waveforms

    bool operator==(const SQBandLook&) const = default;
};

// The visible part of a clip: null when it is out of sight, without width when it is too short for
// a column of its own.
QRect boxOf(const SQClipTimes& clip, const SQBandLook& look);

// A box that waits for its content.
struct SQDrawingJob {
    const SQObject& clip; // valid during the drawing pass
    QRect box;
    SQTimeScale scale;
    int piecesDone; // by earlier passes
    std::uint64_t id;
};

// What one track shows in its pane: a box for each visible clip. The main thread lays the boxes out
// at any time, and the drawing thread fills them piece by piece. A layout withdraws the job of a
// box that has changed, so neither thread waits for the other's slow work.
class SQClipBoxes {
public:
    explicit SQClipBoxes(SQSurface& window) : window(window) {}

    // Clears the gaps and the boxes that have changed. Main thread.
    void layOut(const SQObjectContainer& clips, const SQBandLook& newLook);

    // Has the next layout take every box for changed.
    void forget();

    bool hasJobs() const;

    // The rest is for the drawing thread, inside a pass.
    std::optional<SQDrawingJob> nextJob(const SQObjectContainer& clips) const;

    // False, with nothing drawn, when the job has been withdrawn.
    bool drawPiece(const SQDrawingJob& job, const std::function<void(SQPainter&)>& draw);
    void finish(const SQDrawingJob& job);

private:
    struct Box {
        const SQObject* clip; // may have left the track, and gone, since the layout
        std::uint64_t revision;
        SQClipTimes times;
        QRect rectangle;
        std::uint64_t jobId = 0;
        bool waiting = false;
        int piecesDone = 0;
    };

    const Box* findUnchanged(const Box& box) const;
    Box* findBoxOf(const SQDrawingJob& job);

    SQSurface& window;
    mutable std::mutex mutex;
    SQBandLook look;
    std::vector<Box> boxes; // in start order
    std::uint64_t lastJobId = 0;
};
