/*
 * Checks where the four handles of a clip's volume envelope are hit, drawn and dragged to. The
 * fixture puts one clip on "Aa", handleAt() and drag() work on it in window coordinates, and
 * view() changes scale and scroll to show that a handle's place follows from its frames and not
 * from its stored x.
 */
#include "model/envelope_handles.h"
#include "model/timeline_fixture.h"

namespace {

// A clip of 240 pixels from x = 160 on "Aa", whose top is 1: a third is 80 and level 0 is at y
// = 21.
class EnvelopeHandles : public TimelineFixture {
protected:
    EnvelopeHandles()
    {
        ruler.setCursor(time(9000));
        showWindow();
    }

    std::optional<int> handleAt(int x, int y = 21) const
    {
        return envelopeHandleAt(*clip, ruler.scale(), {x, y});
    }

    SQVolumeEnvelope::Handle drag(int handle, int x, int y = 21)
    {
        dragEnvelopeHandle(*clip, ruler.scale(), handle, {x, y});
        return clip->envelope->handle[handle];
    }

    void view(double secondsPerUnit, int firstFrame)
    {
        ruler.setScale(30, secondsPerUnit, time(9000));
        ruler.setVisibleStart(time(firstFrame));
        repaint();
    }

    const SQClip clip = place(track("Aa"), silence(90), 30);
};

TEST_F(EnvelopeHandles, AreHitWhereTheyAreDrawn)
{
    // The stored x has no say: two thirds of the clip lead to 320, 6 frames add 16, and with 2
    // more the handle stands at 338.
    clip->envelope->handle[2] = {.frames = 6, .x = 999, .level = 10};
    const QImage image = audioPane.shownImage();
    const QPoint places[] = {{162, 21}, {242, 21}, {338, 11}, {394, 21}};
    for (int handle = 0; handle < 4; ++handle) {
        const auto [x, y] = places[handle];
        EXPECT_EQ(handleAt(x, y - 3), handle);
        EXPECT_EQ(handleAt(x + 5, y + 3), handle);
        // An optional counts as true when it holds a value, so a hit on handle 0 would fail here
        // too.
        EXPECT_FALSE(handleAt(x - 1, y) || handleAt(x + 6, y) || handleAt(x, y + 4));
        EXPECT_NE(image.pixel(x + 2, y - 3), Colors::cyan.pixel());
        EXPECT_EQ(image.pixel(x + 2, y - 4), Colors::cyan.pixel());
    }
    EXPECT_NE(image.pixel(200, 21), Colors::cyan.pixel()) << "the line between two handles";

    settings.plainTracks = 1;
    setupProject();
    EXPECT_EQ(audioPane.shownImage().pixel(244, 21), Colors::cyan.pixel());
}

TEST_F(EnvelopeHandles, StayWithTheirFramesThroughScrollAndZoom)
{
    EXPECT_EQ(drag(1, 258).frames, 6);
    // The clip now starts 40 pixels left of the first column, at 40, so handle 1 stands at 40 + 80
    // + 16 + 2 = 138.
    view(1, 45);
    EXPECT_EQ(handleAt(138), 1);
    EXPECT_FALSE(handleAt(82)) << "the first one is out of sight";
    EXPECT_EQ(drag(1, 114).frames, -3);
    view(2, 0);
    EXPECT_EQ(handleAt(158), 1);
    EXPECT_FALSE(handleAt(157));
}

TEST_F(EnvelopeHandles, TheLastStandsAtTheEndOfWhatIsInSight)
{
    view(0.2, 30);
    const int right = clip->audioRect.right();
    ASSERT_LT(right, ruler.scale().xOfTime(clip->end)) << "the clip runs on past the window";
    EXPECT_EQ(handleAt(right - 7, 18), 3);
    EXPECT_EQ(handleAt(right - 2, 24), 3);
    EXPECT_FALSE(handleAt(right - 8) || handleAt(right - 1));
    const QImage image = audioPane.shownImage();
    EXPECT_NE(image.pixel(right - 4, 18), Colors::cyan.pixel());
    EXPECT_EQ(image.pixel(right - 4, 17), Colors::cyan.pixel());

    EXPECT_EQ(drag(3, right - 4, 21 + 15).level, -15);
    EXPECT_EQ(clip->envelope->handle[3].frames, 0);
    EXPECT_EQ(handleAt(right - 4, 21 + 15), 3);
}

TEST_F(EnvelopeHandles, NeedAClipOf26Pixels)
{
    // A unit of 80 pixels shows 80 frames, so a clip is as many pixels wide as it is frames long.
    view(80.0 / 30, 0);
    for (const int length : {25, 26}) {
        clip->length = time(length);
        clip->moveTo(time(0));
        repaint();
        EXPECT_EQ(handleAt(82).has_value(), length == 26);
    }
}

TEST_F(EnvelopeHandles, DragsKeepToTheirLimits)
{
    clip->envelope.reset();
    // The drag has to give the clip a new envelope, from which the handle is then read.
    EXPECT_EQ(drag(0, 300, -50).level, 15);
    EXPECT_EQ(drag(3, 200, 500).level, -15);
    EXPECT_EQ(drag(3, 200, 17).level, 4);
    for (const int handle : {0, 3})
        EXPECT_EQ(drag(handle, 300).frames, 0);

    // Handle 1 stops 6 pixels after handle 0 at 162, and 8 before handle 2 at 322. It is left at
    // 314, so handle 2 in turn stops at 322, and at 386, 8 before the last one at 394.
    EXPECT_EQ(drag(1, 0).x, 168 - 242);
    EXPECT_EQ(drag(1, 900).x, 314 - 242);
    EXPECT_EQ(drag(2, 0).x, 0);
    EXPECT_EQ(drag(2, 900).x, 386 - 322);
}

TEST_F(EnvelopeHandles, RemainWithinReachWhateverIsStored)
{
    for (const int frames : {INT_MIN, -500, 500, INT_MAX}) {
        clip->envelope->handle[1].frames = clip->envelope->handle[2].frames = frames;
        std::vector<int> order;
        for (int x = 160; x < 402; ++x) {
            // A handle is noted at the first column where it is hit, so the list shows one that is
            // missing, hidden or out of order.
            if (const auto handle = handleAt(x); handle && handle != handleAt(x - 1))
                order.push_back(*handle);
        }
        EXPECT_EQ(order, (std::vector{0, 1, 2, 3})) << frames;
    }
}

} // namespace
