/*
 * Checks the arithmetic behind an export without running one: which project frame each export
 * frame shows, how the crop is fitted to the output, and how progress and duration are worked out.
 * The frame tests build a plan from a range and two rates, then compare its count and its mapping
 * with values worked out by hand.
 */
#include "output/export_plan.h"

#include <gtest/gtest.h>

namespace {

SQFramePlan planOf(int first, int last, int projectRate, int exportRate)
{
    // The range counts last - first project frames, so equal ends give an empty plan.
    return {{{first, projectRate}, {last, projectRate}}, double(projectRate), double(exportRate)};
}

std::vector<int> projectFramesOf(const SQFramePlan& plan)
{
    std::vector<int> frames;
    for (int index = 0; index < plan.totalFrames(); ++index)
        frames.push_back(plan.timeOf(index).frameCount());
    return frames;
}

} // namespace

TEST(FramePlan, MapsToTheNearestProjectFrameAndEndsOnTheRangesEnd)
{
    using Frames = std::vector<int>;
    EXPECT_EQ(projectFramesOf(planOf(0, 10, 30, 15)), (Frames{0, 2, 4, 6, 10}));
    // Six frames at 30 are five at 25, a step of 1.2: 0, 1.2, 2.4 and 3.6 round to 0, 1, 2 and 4,
    // and the fifth is set to the end, 6.
    EXPECT_EQ(projectFramesOf(planOf(0, 6, 30, 25)), (Frames{0, 1, 2, 4, 6}));
    EXPECT_EQ(projectFramesOf(planOf(28, 32, 30, 30)), (Frames{28, 29, 30, 32}));
    EXPECT_EQ(projectFramesOf(planOf(0, 3, 10, 20)), (Frames{0, 0, 1, 1, 2, 3}))
        << "halves go down";
    EXPECT_EQ(projectFramesOf(planOf(5, 6, 30, 15)), Frames{}) << "shorter than an export frame";
    EXPECT_EQ(projectFramesOf(planOf(5, 5, 30, 30)), Frames{});
}

TEST(FramePlan, NeitherLosesNorRepeatsAFrameAtTheProjectsRate)
{
    for (int rate = 1; rate <= 99; ++rate) {
        for (int frames = 0; frames < 1000; ++frames) {
            // Dividing by a rate and multiplying back can land just below a whole number, as 1.0 /
            // 49 * 49 does, and plain truncation would then lose a frame.
            ASSERT_EQ(planOf(0, frames, rate, rate).totalFrames(), frames) << rate;
            ASSERT_EQ(planOf(0, frames, rate, 2 * rate).totalFrames(), 2 * frames) << rate;
            // The range is longer than any index tried, because the last index would give the
            // range's end instead.
            ASSERT_EQ(planOf(0, 2000, rate, rate).timeOf(frames).frameCount(), frames) << rate;
        }
    }
    constexpr int afterTenHours = 10 * 3600 * 60 + 1;
    EXPECT_EQ(planOf(0, 2 * afterTenHours, 60, 60).timeOf(afterTenHours).frameCount(),
              afterTenHours);
}

TEST(FramePlan, CountsTimeCodesOfAFractionalRateInWholeFrames)
{
    const SQFramePlan plan{{{0, 29}, {290, 29}}, 29.97, 15};
    // 290 frames at 29.97 last 9.68 s, which holds 145 whole frames at 15. Counting at the time
    // code's 29 would make it 150.
    EXPECT_EQ(plan.totalFrames(), 145);
    EXPECT_EQ(plan.timeOf(15).toText(), "0:00:01.00");
}

TEST(CropRectangle, AlwaysLiesInsideTheFrame)
{
    const auto cropOf = [](int left, int top, int right, int bottom) {
        SQExportParams params{};
        params.outputWidth = 100;
        params.outputHeight = 50;
        params.cropLeft = left;
        params.cropTop = top;
        params.cropRight = right;
        params.cropBottom = bottom;
        return cropRectangle(params);
    };
    const QRect whole(0, 0, 100, 50);
    // Right and bottom are inclusive, so 10 to 19 is ten columns and 5 to 6 two rows.
    EXPECT_EQ(cropOf(10, 5, 19, 6), QRect(10, 5, 10, 2));
    EXPECT_EQ(cropOf(-3, 40, 639, 479), QRect(0, 40, 100, 10));
    EXPECT_EQ(cropOf(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), whole);
    EXPECT_EQ(cropOf(200, 0, 300, 49), whole);
    EXPECT_EQ(cropOf(30, 30, 20, 20), whole);
    // Read inclusively this would be one pixel, but all zeros stand for no crop.
    EXPECT_EQ(cropOf(0, 0, 0, 0), whole);
}

TEST(Estimates, FollowThePositionAndThePace)
{
    const auto seconds = [](int count) { return SQTimecode(count * 25, 25); };
    EXPECT_EQ(percentDone(seconds(0), seconds(30)), 0);
    EXPECT_EQ(percentDone(seconds(20), seconds(30)), 66) << "counted from the project's zero";
    EXPECT_EQ(percentDone(seconds(30), seconds(30)), 100);
    EXPECT_EQ(percentDone(seconds(0), seconds(0)), 100);

    const SQTimeRange range{seconds(20), seconds(30)};
    EXPECT_EQ(estimateTotalMs(range, seconds(20), 0), std::nullopt);
    // Two of the range's ten seconds took 3000 ms, so all ten take 15000. At the range's start
    // nothing is done yet, and there is no pace to go by.
    EXPECT_EQ(estimateTotalMs(range, seconds(22), 3000), 15000);
    EXPECT_EQ(estimateTotalMs(range, seconds(30), 3000), 3000);

    // The odd 999 ms are dropped, not rounded up.
    EXPECT_EQ(formatDuration(3725999).toStdString(), "01:02:05");
    EXPECT_EQ(formatDuration(360000000).toStdString(), "100:00:00");
}
