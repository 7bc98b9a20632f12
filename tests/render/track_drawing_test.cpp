/*
 * Checks the pixels that a worker thread paints into the video and audio panes: thumbnails,
 * transition previews and waveforms. The clips come from generated media whose colour or loudness
 * tells which frame a column shows, so the expected values follow from arithmetic. A repaint
 * leaves changed clips grey and hands the slow part to the worker, and the tests then wait until
 * both track sets report that they are fully drawn. SQWorkerHold keeps the worker out while clips
 * change, and it has to be released before a test waits for drawing.
 */
#include "model/undo_history.h"
#include "render/track_drawing.h"
#include "support/gui.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Repaint = SQTrackSet::Repaint;

constexpr int middleOfVa = 20;
constexpr int middleOfFx = 72;
constexpr int middleOfVb = 125;

// At one pixel a frame, so that frame n of the time line is at x = 80 + n.
class TrackDrawing : public testing::Test, public TestTimeline {
protected:
    TrackDrawing()
    {
        ruler.setScale(30, 80.0 / 30, time(9000));
        // The cursor's frame would be at x = 80 + 9000, far to the right of the columns that the
        // tests read.
        ruler.setCursor(time(9000));
        window.show();
        settle();
    }

    void repaint(Repaint what = Repaint::changedClips)
    {
        videoPane.trackSet.paint(what);
        audioPane.trackSet.paint(what);
    }

    void waitForDrawing()
    {
        // A failed ASSERT leaves this helper alone, so a test goes on with its own checks after a
        // timeout.
        ASSERT_TRUE(waitUntil([&] {
            return videoPane.trackSet.isFullyDrawn() && audioPane.trackSet.isFullyDrawn();
        }));
    }

    void draw(Repaint what = Repaint::changedClips)
    {
        repaint(what);
        waitForDrawing();
    }

    QRgb shown(int x, int y) { return videoPane.shownImage().pixel(x, y); }

    // The rows of a column of "Aa" that its waveform covers, without the marks.
    int waveHeight(int x)
    {
        // The access object lives until the return, so the whole column is counted from one access
        // to the pane's image.
        const SQSurface::Access access(audioPane);
        int rows = 0;
        for (int y = 0; y < 43; ++y)
            rows += access.image().pixel(x, y) == Colors::red.pixel();
        return rows;
    }

    // Of a column of the frame numbers that makeNumberedVideo() writes.
    int frameShown(int x, int y = middleOfVa) { return qRed(shown(x, y)); }

    static std::string numbered() { return makeNumberedVideo("numbered.mkv", {.seconds = 8}); }

    static std::string levels(const std::string& name, const std::string& expression,
                              const std::string& codec)
    {
        // The expression is a function of t in seconds, with "|" between channels, and gives four
        // seconds of sound at 8000 samples a second.
        ffmpeg("-f lavfi -i \"aevalsrc='" + expression + "':s=8000:d=4\" -c:a " + codec + ' ' +
               name);
        return name;
    }

    // As a member of the derived class it is destroyed before the base class and the panes in it
    // that the thread paints.
    SQTrackDrawingThread thread{drawSignal, videoPane, audioPane};
};

TEST_F(TrackDrawing, ThumbnailsShowTheFrameAtTheirLeftEdge)
{
    const SQClip clip = makeClip(numbered());
    clip->inPoint = time(10);
    place(videoPane.trackVa(), clip, 20, 179);
    draw();
    // The clip begins at x = 80 + 20 = 100 and a thumbnail begins at each 49th column after that.
    // The one for n = 2 has its left edge 98 frames into the clip and shows source frame 10 + 98 =
    // 108.
    for (const int n : {0, 1, 2, 3})
        EXPECT_EQ(frameShown(120 + 49 * n), 10 + 49 * n);
    EXPECT_EQ(shown(150, middleOfVa), Colors::paleGrey.pixel()) << "between two thumbnails";
    EXPECT_EQ(frameShown(276), 157);
    EXPECT_EQ(shown(278, middleOfVa), Colors::paleGrey.pixel()) << "the last one is narrower";

    // The clip now begins left of the view, so its first visible thumbnail takes the frame at the
    // edge of the view: 50 - 20 + 10 = 40.
    ruler.setVisibleStart(time(50));
    draw();
    EXPECT_EQ(frameShown(100), 40);
}

TEST_F(TrackDrawing, PreviewsMixBothRollsInTheTransitionsOrder)
{
    const SQClip a = makeClip(numbered());
    a->inPoint = time(100);
    place(videoPane.trackVa(), a, 0, 140);
    addVideo(2, makeVideo("blue.mkv", {.color = "0x0000ff", .seconds = 5}), 0);
    const SQClip transition = addTransition("vidtrans\\trnDissolve.dll", 0, 140);

    // The first preview's middle is frame 35, a quarter of the way; the second one's is frame 104.
    draw();
    // At frame 35 of 140 the numbered clip shows 100 + 35 = 135 and still has three quarters of
    // the mix, which gives about 101. At frame 104 it shows 204 and has 36/140 left, about 52.
    EXPECT_NEAR(qRed(shown(115, middleOfFx)), 135 * 0.75, 2);
    EXPECT_NEAR(qBlue(shown(115, middleOfFx)), 255 * 0.25, 2);
    EXPECT_NEAR(qRed(shown(184, middleOfFx)), 204 * 36 / 140.0, 2);

    {
        // The block ends the hold before draw(), which waits for the worker and would time out
        // under a hold.
        const SQWorkerHold hold;
        Bytes block = transition->settings();
        block.at(offsetof(SQTransitionGUI, swapped)) = 1;
        transition->setSettings(block);
    }
    // This asks for changed clips alone, so the check below also needs the new settings to count
    // as a change of the transition.
    draw();
    EXPECT_NEAR(qBlue(shown(115, middleOfFx)), 255 * 0.75, 2);
}

TEST_F(TrackDrawing, WaveformsShowTheSampleAtEachColumn)
{
    // The band leaves 36 rows for the whole range.
    const struct {
        // Half the full level should cover 36 / 2 = 18 rows whether it is positive or negative,
        // and the stereo sound must come out at the mean of its channels, (0.75 + 0.25) / 2.
        const char* expression;
        const char* codec;
    } sounds[] = {{"0.5*gte(t,2)", "pcm_s16le"},
                  {"-0.5*gte(t,2)", "pcm_u8"},
                  {"0.75*gte(t,2)|0.25*gte(t,2)", "pcm_s16le"}};
    for (const auto& [expression, codec] : sounds) {
        SCOPED_TRACE(expression);
        const SQClip clip = makeClip(levels("sound.wav", expression, codec));
        clip->inPoint = time(15);
        {
            const SQWorkerHold hold;
            audioPane.trackSet.clearAllTracks();
            place(*audioPane.trackSet.tracks()[0], clip, 10, 90);
        }
        draw();
        // The sound sets in at two seconds, source frame 60, which lies at frame 60 - 15 + 10 = 55
        // of the time line. Column 54 is therefore still quiet and column 56 loud.
        EXPECT_NEAR(waveHeight(80 + 54), 2, 1);
        EXPECT_NEAR(waveHeight(80 + 56), 18, 1);
        EXPECT_NEAR(waveHeight(80 + 95), 18, 1);
        EXPECT_EQ(waveHeight(80 + 99), 0);
    }
}

TEST_F(TrackDrawing, AnUndoRedrawsWhatChangedAndNothingElse)
{
    SQUndoHistory history(*this, videoPane.trackSet, audioPane.trackSet, settings);
    history.setDepth(1);
    addVideo(0, makeVideo("red.mkv", {.sound = true}), 0);
    const SQClip green = addVideo(2, makeVideo("green.mkv", {.color = "0x00ff00"}), 100);
    addTransition("vidtrans\\trnDissolve.dll", 100, 60);
    draw();
    const QImage before = videoPane.shownImage();
    EXPECT_GT(waveHeight(100), 0) << "a linked clip gets both";

    {
        const SQWorkerHold hold;
        // Recording comes first because undo() has to return to the state before the move. The
        // transitions are marked while the clip still lies under the one at frame 100, since after
        // the move it no longer does.
        history.record("Move");
        videoPane.markTransitionsDirty(*green);
        green->moveTo(time(300));
        repaint();
        // The red clip did not change, so its thumbnails and waveform must survive the repaint
        // although the worker cannot redraw them now.
        EXPECT_EQ(shown(100, middleOfVa), before.pixel(100, middleOfVa));
        EXPECT_GT(waveHeight(100), 0);
        EXPECT_EQ(shown(200, middleOfVb), settings.background().pixel());
        EXPECT_EQ(shown(400, middleOfVb), Colors::paleGrey.pixel()) << "nothing under a hold";
    }
    waitForDrawing();
    // The clip moved by 200 frames, so the pixel 20 columns into it went from x = 200 to x = 400.
    EXPECT_EQ(shown(400, middleOfVb), before.pixel(200, middleOfVb));
    EXPECT_NE(shown(200, middleOfFx), before.pixel(200, middleOfFx));

    {
        const SQWorkerHold hold;
        // The test asks for no repaint here, so undo() itself has to see to it.
        history.undo();
        EXPECT_EQ(shown(100, middleOfVa), before.pixel(100, middleOfVa));
    }
    waitForDrawing();
    EXPECT_EQ(videoPane.shownImage(), before);
}

TEST_F(TrackDrawing, ScrollingNeitherWaitsForADecoderNorGetsItsLatePicture)
{
    const SQClip clip = addVideo(0, numbered(), 0);
    {
        // Holding the module's lock blocks the worker inside its decoding. A repaint() that waited
        // for the decoder would hang here, as this same thread holds the lock.
        const std::scoped_lock slowDecoder(*clip->module);
        repaint();
        // Scrolling before the worker has taken up the clip would test nothing, as there would be
        // no late picture.
        ASSERT_TRUE(waitUntil([] { return drawingBusy.load(); }));
        ruler.setVisibleStart(time(500));
        repaint();
    }
    ASSERT_TRUE(waitUntil([] { return !drawingBusy; }));
    // With frame 500 at the left edge, x = 100 is frame 520, beyond the clip. A thumbnail that
    // arrived late would show up here.
    EXPECT_EQ(shown(100, middleOfVa), settings.background().pixel());
}

TEST_F(TrackDrawing, LosesNothingByGivingWay)
{
    const std::string movie = makeNumberedVideo("movie.mkv", {.seconds = 8, .sound = true});
    addVideo(0, movie, 0);
    addVideo(2, movie, 200);
    addVideo(3, movie, 100);
    addTransition("vidtrans\\trnWipe.dll", 150, 140);

    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        // Scrolling stops after the first 100 rounds. The later ones interrupt the worker without
        // a new repaint, so what it put aside must be taken up again without being asked for.
        if (round < 100 && round % 5 == 0) {
            ruler.setVisibleStart(time(static_cast<int>(random() % 100)));
            repaint();
        }
        videoPane.requestRender(SQVideoPane::Render::always);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));
        // Ends at once with the round. Taking the hold makes the worker give way at whatever point
        // the random sleep has let it reach.
        const SQWorkerHold hold;
    }
    waitForDrawing();
    const QImage pictures = videoPane.shownImage();
    const QImage sounds = audioPane.shownImage();

    // A complete redraw without interruptions is the reference for what the interrupted drawing
    // left behind.
    draw(Repaint::everything);
    EXPECT_EQ(videoPane.shownImage(), pictures);
    EXPECT_EQ(audioPane.shownImage(), sounds);
    // With nothing left to draw the worker must come to rest and not go on signalling itself.
    EXPECT_TRUE(waitUntil([&] { return !drawingBusy && !drawSignal.event.isPosted(); }));
}

TEST_F(TrackDrawing, StopsUnderAHoldWithWorkLeft)
{
    const SQWorkerHold hold;
    addVideo(0, numbered(), 0);
    repaint();
    // Has to return although clips are undrawn and the hold keeps the worker from finishing them.
    thread.stop();
    EXPECT_FALSE(videoPane.trackSet.isFullyDrawn());
}

} // namespace
