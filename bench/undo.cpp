// Times the undo of one move among 500 clips against opening them, and fails when it takes more
// than a tenth as long.

#include "model/undo_history.h"
#include "support/home.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int clipCount = 500;
constexpr int clipDistance = 100;
constexpr double greatestRatio = 0.1;
constexpr double nanosecondsPerMs = 1e6;

} // namespace

int main(int argc, char** argv)
{
    useNoDevices();
    const QApplication application(argc, argv);
    const PrivateHome home;
    const std::string file = makeVideo("movie.mkv", {.sound = true});
    TestTimeline timeline;
    SQTrackSet& video = timeline.videoPane.trackSet;
    SQUndoHistory history(timeline, video, timeline.audioPane.trackSet, timeline.settings);
    // A single step is recorded and undone below, so a depth of one is enough.
    history.setDepth(1);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < clipCount; ++i)
        timeline.addVideo(VideoTrack::rollA, file, i * clipDistance);
    // Read before the hold and the move, so that the figure covers nothing but adding the clips,
    // the last of them at frame 49,900.
    const double openMs = timer.nsecsElapsed() / nanosecondsPerMs;

    const SQWorkerHold hold;
    // The state has to be recorded before the move, as it is what the undo goes back to.
    history.record("Move");
    timeline.videoPane.trackVa().clips().front()->moveTo(timeline.time(1));
    // Restarting here leaves recording and moving out of the undo's time.
    timer.restart();
    history.undo();
    const double undoMs = timer.nsecsElapsed() / nanosecondsPerMs;

    std::printf("opening %.1f ms, undo %.1f ms: %.3f\n", openMs, undoMs, undoMs / openMs);
    return undoMs <= greatestRatio * openMs ? EXIT_SUCCESS : EXIT_FAILURE;
}
