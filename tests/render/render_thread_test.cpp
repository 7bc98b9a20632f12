/*
 * Drives the viewer through its render thread and waits for the right picture to appear. The
 * fixture shows a video whose frames carry their number as red, so the canvas colour tells which
 * frame was rendered, and the window title tells its time. Requests come from cursor moves, paint
 * events and requestRender(). Tests that edit the timeline take an SQWorkerHold first, and those
 * that compose alongside the thread, or want to slow it down, take compositionLock.
 */
#include "core/commands.h"
#include "core/globals.h"
#include "support/gui.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

namespace {

using Render = SQVideoPane::Render;

class RenderThread : public testing::Test, public TestTimeline {
protected:
    RenderThread()
    {
        // Four seconds give frames 0 to 119; a cursor beyond them shows the background.
        addVideo(VideoTrack::va, makeNumberedVideo("a.mkv", {.seconds = 4}), 0);
        viewer.show();
    }

    // The ruler has to move first, because updateCursor() is only told that something changed and
    // not where to.
    void moveCursor(int frame)
    {
        ruler.setCursor(time(frame));
        videoPane.updateCursor();
    }

    // The picture is stretched over the whole canvas.
    bool shows(SQColor color)
    {
        const QImage shown = canvas.shownImage();
        return shown.pixel(0, 0) == color.pixel() &&
               shown.pixel(shown.rect().bottomRight()) == color.pixel();
    }

    bool comesToShow(SQColor color)
    {
        return waitUntil([&] { return shows(color); });
    }

    bool comesToShow(int frame)
    {
        // Picture and title are waited for one after the other, as they need not change in the
        // same instant.
        return comesToShow(SQColor::of(frame, 0, 0)) && waitUntil([&] {
                   return viewer.windowTitle().toStdString() == time(frame).toText();
               });
    }

    SQSurface& canvas = control<SQSurface>(viewer, SQViewerWindow::canvasId);
};

} // namespace

TEST_F(RenderThread, TheViewerFollowsTheCursorAndSkipsWhatItCannotKeepUpWith)
{
    ASSERT_TRUE(comesToShow(0));
    int framesShown = 0;
    QObject::connect(&viewer, &QWidget::windowTitleChanged, [&] { ++framesShown; });
    {
        // While this lock is held no frame can be composed, so the hundred moves pile up.
        const std::scoped_lock slowComposition(videoPane.compositionLock);
        for (int frame = 1; frame <= 100; ++frame)
            moveCursor(frame);
    }
    ASSERT_TRUE(comesToShow(100));
    // One change is allowed for a pass already under way and one for the last position; the frames
    // between must be dropped.
    EXPECT_LE(framesShown, 2);
}

TEST_F(RenderThread, RestsUntilTheCursorMovesOrTheViewerIsPainted)
{
    moveCursor(200);
    ASSERT_TRUE(comesToShow(Colors::projectDefault));

    // A thread that keeps rendering, or a needless frame, would show each new background.
    std::uint8_t shade = 0;
    // The cursor does not move, so no round should bring up its new colour. A pass left over from
    // before may still do so once, which is why the rounds are repeated until one stays quiet.
    ASSERT_TRUE(waitUntil([&] {
        backgroundColor = SQColor{0, ++shade, 0};
        videoPane.requestRender(Render::ifMoved);
        for (int round = 0; round < 10; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            settle();
        }
        return !shows(backgroundColor) && !renderBusy;
    }));

    // Resizing makes the window paint itself, and that has to render even with the cursor at rest.
    viewer.resize(320, 240);
    EXPECT_TRUE(comesToShow(backgroundColor));
}

TEST_F(RenderThread, ARequestUnderAHoldClearsTheViewerAndIsMadeUpFor)
{
    moveCursor(5);
    ASSERT_TRUE(comesToShow(5));
    {
        const SQWorkerHold hold;
        videoPane.trackVa().clips().front()->inPoint = time(40);
        videoPane.requestRender(Render::always);
        // The viewer shows the plain pane colour instead of a stale picture, while the title keeps
        // the old time.
        ASSERT_TRUE(comesToShow(paneColor));
        EXPECT_TRUE(renderPending);
        EXPECT_EQ(viewer.windowTitle(), "0:00:00.05");
    }
    // The cursor has not moved since, so only the pending request can make this one render. Source
    // frame 40 + 5 = 45 is due.
    videoPane.requestRender(Render::ifMoved);
    EXPECT_TRUE(comesToShow(SQColor{45, 0, 0}));
    EXPECT_FALSE(renderPending);
}

TEST_F(RenderThread, EditsAndOtherComposersNeverMeetItsPass)
{
    // The overlay is the same video from the same start, so the expected colour holds with and
    // without it.
    const SQClip overlay = makeClip("a.mkv");
    SQTrack& track = *videoPane.trackSet.tracks()[VideoTrack::firstOverlay];
    for (int frame = 0; frame < 60; ++frame) {
        moveCursor(frame);
        {
            // The lock is given up before the hold is taken, so the two are never held together.
            const std::scoped_lock lock(videoPane.compositionLock);
            EXPECT_EQ(colorAt(videoPane.composeFrame(time(99)), 0, 0), (SQColor{99, 0, 0}));
        }
        const SQWorkerHold hold;
        if (track.empty())
            place(track, overlay, 0);
        else
            track.clear();
        // The size alternates between 72 by 45 and 64 by 40, so each round makes the project
        // change its pictures.
        settings.pictureWidth = 64 + 8 * (frame % 2 == 0);
        settings.pictureHeight = 40 + 5 * (frame % 2 == 0);
        setupProject();
    }
    moveCursor(77);
    EXPECT_TRUE(comesToShow(77));

    const SQWorkerHold hold;
    // The thread has to be able to stop even while a hold is in force.
    videoPane.stopRenderThread();
    EXPECT_FALSE(renderBusy);
}

TEST_F(RenderThread, TheViewerIsOnlyHiddenOrPausedAndThenCatchesUp)
{
    ASSERT_TRUE(comesToShow(0));
    pressKey(viewer, Qt::Key_Escape);
    EXPECT_TRUE(viewer.isVisible());
    viewer.close();
    EXPECT_FALSE(viewer.isVisible());
    // The move happens while the window is hidden, so showing it again has to bring the new frame.
    moveCursor(33);
    viewer.show();
    EXPECT_TRUE(comesToShow(33));

    EXPECT_TRUE(viewer.sendCommand(Command::pauseTool));
    EXPECT_FALSE(canvas.isEnabled());
    EXPECT_TRUE(viewer.sendCommand(Command::resumeTool));
    EXPECT_TRUE(canvas.isEnabled());
}

TEST(Panes, AreAsHighAsTheirTracks)
{
    TestTimeline timeline;
    // Ten extra tracks come first and none after, so the panes have to shrink as well as grow.
    for (const int extraTracks : {10, 0}) {
        timeline.settings.extraTracks = extraTracks;
        timeline.setupProject();
        for (const SQTrackPane* pane :
             std::initializer_list<SQTrackPane*>{&timeline.videoPane, &timeline.audioPane})
            EXPECT_EQ(pane->minimumHeight(), pane->trackSet.tracks().back()->bounds.bottom() + 3);
    }
}
