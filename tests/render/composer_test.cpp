/*
 * Composes single frames of a 64 by 40 project and compares exact colours, from the choice between
 * the rolls through effects, paths and keyed overlays to output sizes and the host record. The
 * report plug-ins write their progress and the first pixels of their input over the first pixels
 * of their output, so one row of a frame tells which stages ran, in what order and with what
 * numbers. A test places clips on tracks, may edit them afterwards and then calls composeFrame().
 * Spans are counted in project frames and include their last frame.
 */
#include "allocations.h"
#include "core/globals.h"
#include "plugins/module_factory.h"
#include "render/host_record.h"
#include "support/home.h"
#include "support/media.h"
#include "support/memory_shortage.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Pixels = std::vector<int>;

constexpr int red = 0xFF0000;
constexpr int green = 0x00FF00;
constexpr int blue = 0x0000FF;
constexpr int white = 0xFFFFFF;
constexpr int background = Colors::projectDefault.rgb();

// The colour by which makeNumberedVideo() marks a frame.
constexpr int frameNumber(int frame)
{
    // The number lands in the red channel, so frame 25 is 0x190000. Only 0 to 255 fit there.
    return frame << 16;
}

Pixels firstPixels(const SQImage& image, std::size_t count)
{
    Pixels pixels;
    for (std::size_t x = 0; x < count; ++x)
        pixels.push_back(colorAt(image, x, 0).rgb());
    return pixels;
}

// Stands ahead of TestTimeline among the bases of Composer, so the plug-ins are in place before
// the timeline is constructed.
struct ReportPlugins {
    ReportPlugins()
    {
        for (const char* name :
             {"vidtrans/trnReport.dll", "videofx/vfxReport.dll", "vidpath/vptReport.dll"})
            addTestPlugin(name);
    }
};

class Composer : public testing::Test, ReportPlugins, public TestTimeline {
protected:
    Pixels pixelsAt(int frame, std::size_t count)
    {
        return firstPixels(videoPane.composeFrame(time(frame)), count);
    }

    int pixelAt(int frame) { return pixelsAt(frame, 1)[0]; }

    SQClip addColor(std::size_t track, int color, int start, int length)
    {
        // The padding to six digits keeps leading zeros, so blue becomes 0x0000ff. The same text
        // names the file and gives its colour.
        const std::string name = QString::asprintf("0x%06x", color).toStdString();
        return addVideo(track, makeVideo(name + ".mkv", {.color = name}), start, length);
    }

    SQClip addReportTransition(int start, int length)
    {
        return addTransition("vidtrans\\trnReport.dll", start, length);
    }

    // The window counts from the start of the clip, not of the timeline: on a clip at 300, a
    // window from 30 to 90 runs at frames 330 to 390. The reference returned is to the module that
    // the clip now holds, so a test can go on changing it.
    SQVideoEffectModule& addReportEffect(SQObject& clip, int start, int end)
    {
        auto effect = createModule<SQVideoEffectModule>("videofx\\vfxReport.dll");
        EXPECT_TRUE(clip.addEffect(effect));
        clip.effects.back()->effectStart = time(start);
        clip.effects.back()->effectEnd = time(end);
        return *clip.effects.back();
    }

    // The path plug-in reports progress, the first pixel it was given and both scales times 100,
    // so a path accounts for four pixels.
    static void addReportPath(SQObject& clip)
    {
        clip.path = createModule<SQPathModule>("vidpath\\vptReport.dll");
    }
};

} // namespace

TEST_F(Composer, ShowsTheRightFrameOfTheBRollElseOfTheARollElseTheBackground)
{
    addVideo(VideoTrack::va, makeNumberedVideo("a.mkv"), 10, 20)->inPoint = time(7);
    addColor(VideoTrack::vb, green, 20, 5);
    for (int frame = 9; frame <= 31; ++frame) {
        // The first clip covers 10 to 30 and starts at source frame 7, so frame 10 shows 7 and
        // frame 30 shows 27. The green clip hides it from 20 to 25, both included.
        const int expected = frame < 10 || frame > 30     ? background
                             : frame >= 20 && frame <= 25 ? green
                                                          : frameNumber(frame - 3);
        EXPECT_EQ(pixelAt(frame), expected) << frame;
    }
}

TEST_F(Composer, ATransitionGetsBothRollsAndItsProgress)
{
    addColor(VideoTrack::va, red, 0, 45);
    addColor(VideoTrack::vb, blue, 30, 60);
    const SQClip transition = addReportTransition(15, 60);
    // At the transition's first frame the B-roll has not begun, so its place is taken by the
    // background. The fourth pixel is one the plug-in never writes.
    EXPECT_EQ(pixelsAt(15, 4), (Pixels{0, red, background, background}));
    EXPECT_EQ(pixelsAt(45, 3), (Pixels{5000, red, blue}));
    // 31 of 60 frames give 5166.67, cut to 5166. The A-roll ended with frame 45, so the transition
    // now gets the background for it.
    EXPECT_EQ(pixelsAt(46, 3), (Pixels{5166, background, blue}));
    EXPECT_EQ(pixelsAt(75, 3), (Pixels{10000, background, blue}));

    Bytes block = transition->settings();
    SQTransitionGUI record = *readTransitionRecord(block);
    // The report plug-in never looks at this flag, so the exchanged colours below show that the
    // host itself hands over the rolls the other way round.
    record.swapped = 1;
    writeTransitionRecord(block, record);
    transition->setSettings(block);
    EXPECT_EQ(pixelsAt(45, 3), (Pixels{5000, blue, red}));

    addReportEffect(*transition, 0, 60);
    // The effect works on the finished transition: its source begins with 5000 and blue. Effects
    // count progress to 100000 and transitions to 10000, so the same halfway point reads 50000 and
    // 5000.
    EXPECT_EQ(pixelsAt(45, 3), (Pixels{50000, 5000, blue}));
}

TEST_F(Composer, TheBundledDissolveMixesTwoClips)
{
    addColor(VideoTrack::va, 0xC80000, 0, 60);
    addColor(VideoTrack::vb, 0x0000C8, 0, 60);
    addTransition("vidtrans\\trnDissolve.dll", 0, 60);
    EXPECT_EQ(pixelAt(0), 0xC80000);
    // Halfway, 200 of red and 200 of blue each leave 100, which is 0x64.
    EXPECT_EQ(pixelAt(30), 0x640064);
    EXPECT_EQ(pixelAt(60), 0x0000C8);
}

TEST_F(Composer, EffectsRunInOrderInsideTheirWindows)
{
    const SQClip clip = addVideo(VideoTrack::va, makeVideo("a.mkv", {.seconds = 4}), 300);
    addReportEffect(*clip, 30, 90);
    // A window of a single frame has no length to divide by; its progress is 0.
    addReportEffect(*clip, 60, 60);
    // This window covers the whole test, yet the effect must leave no trace, as frames 329 and 391
    // show.
    addReportEffect(*clip, 0, 120).hasVideo = false;
    EXPECT_EQ(pixelsAt(329, 4), (Pixels{red, red, red, red}));
    // White is what the effect's target holds before the plug-in writes to it, so the fourth pixel
    // also tells that an effect ran.
    EXPECT_EQ(pixelsAt(330, 4), (Pixels{0, red, red, white}));
    // The second effect reads the output of the first, so the first one's 50000 moves to the
    // second pixel.
    EXPECT_EQ(pixelsAt(360, 4), (Pixels{0, 50000, red, white}));
    EXPECT_EQ(pixelsAt(390, 4), (Pixels{100000, red, red, white}));
    EXPECT_EQ(pixelsAt(391, 4), (Pixels{red, red, red, red}));
}

TEST_F(Composer, APathFollowsTheEffectsAndKnowsTheScale)
{
    const SQClip clip =
        addVideo(VideoTrack::va, makeVideo("a.mkv", {.seconds = 4, .width = 32, .height = 80}), 30);
    clip->inPoint = time(3);
    addReportEffect(*clip, 0, 60);
    addReportPath(*clip);
    // The path is 30 frames into the clip's 120, and the effect 30 into its 60; the in-point of 3
    // counts in neither. The scales are output over source: 64 / 32 is 2 and 40 / 80 is 0.5. The
    // path got 50000 as its first pixel, so it ran after the effect.
    EXPECT_EQ(pixelsAt(60, 5), (Pixels{25000, 50000, 200, 50, background}));
}

// A clip of length 0 still shows on its one frame, and its progress must come out as 0 although
// there is no length to divide by.
TEST_F(Composer, AClipOfZeroLengthHasProgressZero)
{
    addReportPath(*addColor(VideoTrack::va, red, 5, 0));
    addReportTransition(9, 0);
    EXPECT_EQ(pixelsAt(5, 2), (Pixels{0, red}));
    EXPECT_EQ(pixelsAt(9, 2), (Pixels{0, background}));
}

TEST_F(Composer, OverlaysAreKeyedInTrackOrderWithTheDefaultsAtFirst)
{
    addColor(VideoTrack::va, 0x640000, 0, 60);
    const SQClip lower = addColor(VideoTrack::firstOverlay, green, 10, 40);
    const SQClip upper = addColor(VideoTrack::firstOverlay + 1, 0x0000C8, 20, 35);
    EXPECT_EQ(pixelAt(10), green);
    // Nothing in the test has set these values; the clip got them by being put on an overlay
    // track.
    EXPECT_TRUE(sameBytes(lower->overlay, defaultOverlaySettings(Colors::projectDefault)));
    EXPECT_EQ(pixelAt(20), 0x0000C8);

    // The fades go by the time line, not by the source.
    upper->inPoint = time(10);
    upper->overlay.fadeIn = 1;
    // Frame 35 is 15 frames, or 500 ms, after the start at 20, so the overlay has half its weight:
    // green 255 falls to 127 and blue 200 to 100. Counted from the source, the fade would be 25
    // frames along.
    EXPECT_EQ(pixelAt(35), 0x007F64);

    // Where a path leaves the background, the track beneath shows.
    addReportPath(*lower);
    EXPECT_EQ(pixelsAt(10, 5), (Pixels{0, green, 100, 100, 0x640000}));
}

// A still over a clip beneath: the still's own key colour and what the bundled path moves it away
// from are left out alike, whatever the key; an overlay that covers the output keeps the still's
// key colour, and the background where the path leaves it.
TEST_F(Composer, AKeyedOverlayOnAPathLeavesOutWhatItsPictureDoesNotCover)
{
    constexpr int beneath = 0x3060A0;
    constexpr int logo = red;
    // Channel by channel: (255 + 48) / 2 is 151, 96 / 2 is 48 and 160 / 2 is 80, with fractions
    // dropped.
    constexpr int halfOverBeneath = 0x973050; // the logo at transparency 50
    addColor(VideoTrack::vb, beneath, 0, 60);

    // The still is the output's size, and its logo fills x 16 to 47 and y 10 to 29. The path holds
    // it at half size in the lower right quarter, where the logo lands at x 40 to 55, y 25 to 34.
    struct Spot {
        int x, y;
        bool moved;  // inside the moved picture
        bool onLogo; // on the logo, in the picture as it is shown
    };
    // Without a path the picture fills the output, so even the corners count as inside it.
    const Spot unmovedSpots[] = {{5, 5, true, false}, {32, 20, true, true}, {63, 39, true, false}};
    // The moved picture begins at x 32 and y 20. The second spot lies just left of it, and the
    // third inside it but off the logo.
    const Spot movedSpots[] = {{5, 5, false, false},
                               {31, 39, false, false},
                               {34, 22, true, false},
                               {47, 30, true, true},
                               {63, 39, true, false}};
    const SQPathPoint quarter{1, 100, 100, 100, 100, 1, 0, {}};

    // The key is at once the colour around the logo in the still and the key colour of the
    // overlay. One key equals the project background, so what the path uncovers and what the key
    // removes have the same colour there.
    const struct {
        int key;
        std::int32_t mode;
        int tolerance;
        int transparency;
    } cases[] = {
        {green, SQOverlaySettings::colorKey, 90, 0},
        {green, 2, 100, 0},
        {background, SQOverlaySettings::colorKey, 100, 0},
        {0x000000, SQOverlaySettings::colorKey, 100, 0},
        {0x0000C8, SQOverlaySettings::colorKey, 60, 50},
        {green, SQOverlaySettings::cover, 100, 0},
        {background, SQOverlaySettings::cover, 100, 0},
    };
    int still = 0;
    for (const auto& each : cases) {
        // A new name for each case, so no still replaces one that an earlier case has used.
        const std::string file = "still" + std::to_string(still++) + ".png";
        // RGB pixels in a PNG file lose nothing, so the colours can be compared exactly.
        ffmpeg(QString::asprintf("-f lavfi -i color=c=0x%06x:s=64x40,format=rgb24,"
                                 "drawbox=x=16:y=10:w=32:h=20:color=0xFF0000:t=fill "
                                 "-frames:v 1 %s",
                                 each.key, file.c_str())
                   .toStdString());
        const SQClip overlay = addVideo(VideoTrack::firstOverlay, file, 0, 60);
        overlay->overlay = defaultOverlaySettings(SQColor::ofRgb(each.key));
        overlay->overlay.keyMode = each.mode;
        overlay->overlay.tolerance = each.tolerance;
        overlay->overlay.transparency = each.transparency;
        const bool covers = each.mode == SQOverlaySettings::cover;
        const auto expected = [&](const Spot& spot) {
            if (covers)
                return spot.onLogo ? logo : spot.moved ? each.key : background;
            if (!spot.onLogo)
                return beneath;
            return each.transparency == 0 ? logo : halfOverBeneath;
        };
        // The colours allowed anywhere in the frame. The spots test places; this set also catches
        // a stray fringe along the edges of the logo or the picture.
        const auto shown = [&](bool moved) {
            if (covers)
                return moved ? std::set{logo, each.key, background} : std::set{logo, each.key};
            return std::set{beneath, each.transparency == 0 ? logo : halfOverBeneath};
        };

        // The unmoved pass has to come first, because the path stays on the clip once it is set.
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(QString::asprintf("key %06x, mode %d, %s", each.key, each.mode,
                                           moved ? "on a path" : "in place")
                             .toStdString());
            if (moved) {
                const SQWorkerHold hold;
                overlay->path = createModule<SQPathModule>("vidpath\\vptMove.dll");
                // Both points are the same, so the picture rests there and any frame between them
                // would serve.
                overlay->path->path.point[0] = overlay->path->path.point[1] = quarter;
            }
            const SQImage& frame = videoPane.composeFrame(time(30));
            // The two arrays differ in length, so both become spans to give the conditional one
            // type.
            for (const Spot& spot :
                 moved ? std::span<const Spot>(movedSpots) : std::span<const Spot>(unmovedSpots))
                EXPECT_EQ(colorAt(frame, spot.x, spot.y).rgb(), expected(spot))
                    << spot.x << ", " << spot.y;
            std::set<int> colors;
            for (std::uint32_t y = 0; y < frame.height; ++y)
                for (std::uint32_t x = 0; x < 64; ++x)
                    colors.insert(colorAt(frame, x, y).rgb());
            EXPECT_EQ(colors, shown(moved));
        }
        const SQWorkerHold hold;
        // The next still goes to the same frames of this track, so this one has to leave first.
        videoPane.trackSet.tracks()[VideoTrack::firstOverlay]->clear();
    }
}

TEST_F(Composer, AllocatesNothingOnceItHasComposedAFrame)
{
    // The report plug-ins allocate nothing themselves; decoders and the title generator do.
    const SQClip transition = addReportTransition(0, 90);
    addReportEffect(*transition, 0, 90);
    addReportPath(*transition);
    for (const std::size_t track : {3, 4}) {
        // Transitions stand in for overlay clips here, since they need no decoder. One of the two
        // fades out, so the last second is blended with changing weights.
        SQObject& overlay =
            *place(*videoPane.trackSet.tracks()[track],
                   makeClip("vidtrans\\trnReport.dll", ModuleType::transition), 0, 90);
        overlay.overlay = defaultOverlaySettings(Colors::white);
        overlay.overlay.transparency = 40;
        overlay.overlay.fadeOut = track == 3;
    }
    // The first frame may allocate whatever the composer keeps for later. Only the 90 frames after
    // it are counted, and only on this thread.
    videoPane.composeFrame(time(0));
    EXPECT_EQ(allocationsDuring([&] {
                  for (int frame = 1; frame <= 90; ++frame)
                      videoPane.composeFrame(time(frame));
              }),
              0u);
}

TEST_F(Composer, ComposesAtAnotherSizeUntilToldOtherwise)
{
    const auto composedSize = [&] {
        const SQImage& image = videoPane.composeFrame(time(0));
        // Reading the last pixel makes sure that the picture really reaches the size it states.
        EXPECT_EQ(colorAt(image, image.width - 1, image.height - 1).rgb(), background);
        return QSize(image.width, image.height);
    };
    ASSERT_TRUE(videoPane.setOutputSize(QSize(322, 100)));
    // The width is rounded up to a multiple of four, 322 to 324, while the height stays as asked.
    EXPECT_EQ(composedSize(), QSize(324, 100));
    ASSERT_TRUE(videoPane.setOutputSize(std::nullopt));
    // Without an output size of its own, the pane goes back to the project's size and follows its
    // changes again.
    EXPECT_EQ(composedSize(), QSize(64, 40));
    settings.pictureHeight = 50;
    setupProject();
    EXPECT_EQ(composedSize(), QSize(64, 50));
}

TEST_F(Composer, KeepsItsPicturesWhenMemoryIsShortForLargerOnes)
{
    if (!runsUnderMemoryShortage())
        return;
    addColor(VideoTrack::va, red, 0, 30);
    const auto composedSize = [&] {
        const SQImage& image = videoPane.composeFrame(time(0));
        EXPECT_EQ(colorAt(image, image.width / 2, image.height / 2).rgb(), red);
        return QSize(image.width, image.height);
    };
    // At 4 bytes a pixel, such a picture takes 64,000,000 bytes; the one of 2000 by 2000 below
    // takes 16,000,000 and has to fit.
    settings.pictureWidth = settings.pictureHeight = 4000;
    EXPECT_FALSE(setupProject());
    // A failed change must leave the old pictures usable, although the settings already hold the
    // new size.
    EXPECT_EQ(composedSize(), QSize(64, 40));
    EXPECT_FALSE(videoPane.setOutputSize(QSize(4000, 4000)));
    EXPECT_EQ(composedSize(), QSize(64, 40));

    settings.pictureWidth = settings.pictureHeight = 2000;
    EXPECT_TRUE(setupProject());
    // The two failures must not stand in the way of a later change that fits.
    EXPECT_EQ(composedSize(), QSize(2000, 2000));
}

TEST_F(Composer, TheHostRecordDescribesTheProjectAndProvidesItsFrames)
{
    settings.frameRate = 25;
    setupProject();
    selectLanguage(SQ_LANGUAGE_GERMAN);
    const SQClip clip =
        addVideo(VideoTrack::va, makeNumberedVideo("a.mkv", {.seconds = 3, .rate = 25}), 50, 62);
    addReportEffect(*clip, 0, 50);

    SQHostRecord host;
    fillHostRecord(host, clip.get());
    EXPECT_EQ(QSize(host.outputWidth, host.outputHeight), QSize(64, 40));
    EXPECT_EQ(host.frameRate, 25);
    EXPECT_EQ(host.languageIndex, SQ_LANGUAGE_GERMAN);
    EXPECT_STREQ(host.helpReference, "kv_de>KVWIN");
    // At 25 frames a second a frame lasts 40 ms: the clip starts at 50 * 40 = 2000 and ends at (50
    // + 62) * 40 = 4480.
    EXPECT_EQ(std::pair(host.clipStartMs, host.clipEndMs), std::pair(2000, 4480));

    // 3000 ms is frame 75, which is 25 frames into the clip and halfway through the effect. Track
    // -1 gives the picture with the effect, track 0 the bare frame of the source.
    EXPECT_EQ(firstPixels(*host.provideFrame(-1, 3000), 2), (Pixels{50000, frameNumber(25)}));
    EXPECT_EQ(firstPixels(*host.provideFrame(0, 3019), 1), Pixels{frameNumber(25)});
    // Times go to the nearest frame: 3019 ms is 75.475 and stays at 75, while 3020 ms is 75.5 and
    // goes up to 76.
    EXPECT_EQ(firstPixels(*host.provideFrame(0, 3020), 1), Pixels{frameNumber(26)});
    // A track without a picture, a negative number other than -1 and a time before the start all
    // give the background, not a null pointer.
    for (const auto& [track, ms] : {std::pair{2, 3000}, {5, 3000}, {-2, 3000}, {0, -1}})
        EXPECT_EQ(firstPixels(*host.provideFrame(track, ms), 1), Pixels{background});

    fillHostRecord(host, nullptr);
    // The record still held the times of the clip, so filling it without one has to overwrite
    // them.
    EXPECT_EQ(std::pair(host.clipStartMs, host.clipEndMs), std::pair(0, 0));
}
