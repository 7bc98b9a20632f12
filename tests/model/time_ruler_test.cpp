/*
 * Checks how the time ruler converts between frames and columns, and what it draws. A label column
 * of 80 pixels comes first, then units of 80 pixels; zoom() sets how much time a unit stands for.
 * The tests of marks compare pictures from before and after a call instead of looking for set
 * colours.
 */
#include "controls/painter.h"
#include "model/timeline_fixture.h"
#include "support/gui.h"

namespace {

class Ruler : public testing::Test {
protected:
    Ruler()
    {
        // The labels and nine units of 80 make 800 columns, and there is one more.
        ruler.resize(801, ruler.height());
        ruler.show();
        settle();
    }

    SQTimeScale zoom(int rate, double secondsPerUnit)
    {
        ruler.setScale(rate, secondsPerUnit, SQTimecode(0, 1, 0, 0, rate));
        return ruler.scale();
    }

    // The columns of a row in which the ruler differs from a picture of it.
    std::vector<int> changedColumns(const QImage& before, int y)
    {
        const QImage now = ruler.shownImage();
        std::vector<int> columns;
        for (int x = labelColumnWidth; x < now.width(); ++x) {
            if (now.pixel(x, y) != before.pixel(x, y))
                columns.push_back(x);
        }
        return columns;
    }

    SQTimeRuler ruler;
};

TEST_F(Ruler, ConvertsBetweenTimeAndX)
{
    zoom(25, 1);
    ruler.setVisibleStart({50, 25});
    const SQTimeScale scale = ruler.scale();
    EXPECT_EQ(scale.xOfTime({75, 25}), 160);
    EXPECT_EQ(scale.xOfTime({60, 25}), 112);
    EXPECT_EQ(scale.xOfTime({49, 25}), 80);
    EXPECT_EQ(scale.frameAtX(40), 0);
    EXPECT_EQ(scale.timeAtX(160), SQTimecode(75, 25));
    // A frame is 3.2 pixels wide here. Column 162 lies 82 pixels in, at frame 25.6, which is
    // rounded down to 25 and so leads to 160.
    EXPECT_EQ(scale.snapX(162), 160);
    EXPECT_EQ(scale.visibleEnd, SQTimecode(50 + 9 * 25, 25));

    const SQTimeScale close = zoom(25, 0.2);
    EXPECT_EQ(close.frameAtX(160), 5);
    EXPECT_EQ(close.snapX(160), 159);
    EXPECT_EQ(zoom(30, 60).step(), SQTimecode(1800, 30));
}

TEST_F(Ruler, WholeUnitsAreExactAtEveryRateAndZoom)
{
    for (int rate = 1; rate <= Limits::highestFrameRate; ++rate) {
        for (const int frames : {1, rate, 3 * rate, 60 * rate}) {
            const SQTimeScale scale = zoom(rate, static_cast<double>(frames) / rate);
            ASSERT_EQ(scale.step().frameCount(), frames) << rate;
            ASSERT_EQ(scale.xOfTime({7 * frames, rate}), 8 * 80) << rate;
            ASSERT_EQ(scale.frameAtX(8 * 80), 7 * frames) << rate;
        }
    }
}

TEST_F(Ruler, ANewRateKeepsItsTimes)
{
    zoom(30, 1);
    ruler.setVisibleStart({60, 30});
    ruler.setCursor({90, 30});
    // The project's end is still given at the old rate: 300 frames at 30 are 250 at 25.
    ruler.setScale(25, 1, {300, 30});
    EXPECT_EQ(ruler.scale().visibleStart, SQTimecode(50, 25));
    EXPECT_EQ(ruler.cursor(), SQTimecode(75, 25));
    EXPECT_EQ(ruler.projectEnd, SQTimecode(250, 25));
}

TEST_F(Ruler, LabelsKeepUpWhenAUnitIsNoWholeNumberOfFrames)
{
    const auto labelOfUnit = [&](int unit) {
        return ruler.shownImage().copy(labelColumnWidth + unit * 80 + 3, 0, 70, ruler.height());
    };
    // A unit is 4.8 frames. Five make 24, exactly one second; with units rounded to 5 frames the
    // label would be one frame ahead.
    zoom(24, 0.2);
    const QImage afterFiveUnits = labelOfUnit(5);
    zoom(24, 1);
    EXPECT_EQ(afterFiveUnits, labelOfUnit(1));
    EXPECT_NE(afterFiveUnits, labelOfUnit(2));
    EXPECT_LE(SQPainter::textSize("10:00:00.00").width(), 72);
}

TEST_F(Ruler, MarksComeAndGoWithoutTrace)
{
    zoom(25, 1);
    const QImage bare = ruler.shownImage();
    ruler.setCursor({30, 25});
    EXPECT_EQ(ruler.shownImage(), bare);

    ruler.enableCursor();
    // 30 frames are 96 pixels, which puts the cursor at 176.
    EXPECT_EQ(changedColumns(bare, 20), (std::vector{176, 177}));
    EXPECT_EQ(changedColumns(bare, 2).size(), 14u);
    ruler.setCursor({5000, 25});

    ruler.drawRangeMarker(20, 83);
    ruler.movePointerMarker(302);
    // The range marker stops short of its right end, 83, and columns before 80 are not compared.
    // The pointer snaps back to frame 69, at 80 + 220.8, which is column 300.
    EXPECT_EQ(changedColumns(bare, 17), (std::vector{80, 81, 82, 300}));
    EXPECT_EQ(ruler.pointerTime(), SQTimecode(69, 25));

    ruler.eraseRangeMarker();
    ruler.setVisibleStart(SQTimecode(25));
    EXPECT_TRUE(changedColumns(bare, 17).empty());
}

} // namespace
