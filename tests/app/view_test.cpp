#include "app/view_rules.h"
#include "support/editor/editor.h"
#include "support/media.h"

#include <QScrollBar>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

TEST(Trim, FollowsThePointerUpToTheLimits)
{
    const SQClipSpan clip{100, 50, 20};
    const SQTrimLimits free{0, 9999, 90, 90};
    const SQTrimLimits hemmed{91, 159, 90, 90};
    const struct {
        ClipEdge edge;
        int pointer;
        SQTrimLimits limits;
        SQClipSpan span;
        bool atLimit;
    } cases[] = {
        {ClipEdge::right, 130, free, {100, 30, 20}, false},
        {ClipEdge::right, 180, free, {100, 80, 10}, false}, // past the source's end
        {ClipEdge::right, 500, free, {100, 90, 0}, true},
        {ClipEdge::right, 100, free, {100, 1, 20}, true},
        {ClipEdge::right, 159, hemmed, {100, 59, 20}, false},
        {ClipEdge::right, 160, hemmed, {100, 59, 20}, true},
        {ClipEdge::left, 110, free, {110, 40, 30}, false},
        {ClipEdge::left, 70, free, {70, 80, 0}, false}, // before the source's start
        {ClipEdge::left, 10, free, {60, 90, 0}, true},
        {ClipEdge::left, 150, free, {149, 1, 69}, true},
        {ClipEdge::left, 10, hemmed, {91, 59, 11}, true},
    };
    for (const auto& each : cases) {
        const SQTrimResult result = trimmed(clip, each.edge, each.pointer, each.limits);
        EXPECT_EQ(result.span, each.span) << &each - cases;
        EXPECT_EQ(result.atLimit, each.atLimit) << &each - cases;
    }
}

TEST(ProjectEnd, FollowsTheLastClipWithAMinuteOfSlack)
{
    const auto endFor = [](int lastClip, int current) {
        return projectEndFor({0, 0, lastClip, 0, 30}, {0, 0, current, 0, 30}).toText();
    };
    EXPECT_EQ(endFor(130, 60), "0:03:10.00");
    EXPECT_EQ(endFor(30, 190), "0:01:30.00");
    EXPECT_EQ(endFor(70, 190), "0:03:10.00");
}

TEST(View, KeysAndScrollBarStayWithinTheProject)
{
    Editor editor;
    const auto start = [&] { return editor.ruler.scale().visibleStart.frameCount(); };
    const auto cursor = [&] { return editor.ruler.cursor().frameCount(); };
    auto& bar = control<QScrollBar>(editor.window, 16504);
    const auto clickBar = [&](int x) { QTest::mouseClick(&bar, Qt::LeftButton, {}, {x, 7}); };

    editor.key(Qt::Key_Left);
    editor.key(Qt::Key_Right);
    editor.key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(cursor(), 1);
    editor.key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(std::tuple(start(), cursor(), bar.value()), std::tuple(150, 150, 5));

    clickBar(bar.width() - 5); // its right arrow
    EXPECT_EQ(std::tuple(start(), cursor(), bar.value()), std::tuple(180, 150, 6));
    clickBar(25); // left of its thumb
    EXPECT_EQ(start(), 0);

    for (int page = 0; page < 15; ++page)
        editor.key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(start(), (60 - (editor.ruler.width() - 80) / 80) * 30);
    chooseEntry(editor.window, 17004, 7);
    EXPECT_EQ(start(), 0);
}

TEST(View, ADragNearTheEdgeScrollsUntilItLeavesTheZone)
{
    Editor editor;
    editor.insert(makeVideo("film.mkv"), {"Va", 30});
    const auto start = [&] { return editor.ruler.scale().visibleStart.frameCount(); };
    const auto lastFrame = [&] { return editor.ruler.scale().visibleEnd.frameCount(); };

    editor.dragClip({"Va", 30}, {"Va", lastFrame() - 15});
    EXPECT_TRUE(waitUntil([&] { return start() >= 90; }));
    editor.moveTo({"Va", start() + 150});
    EXPECT_TRUE(waitUntil([&] { return !editor.video.trackSet.scrolling; }));
    const int target = start() + 90;
    editor.moveTo({"Va", target, {25, 0}});
    editor.release();
    EXPECT_EQ(editor.clip("Va").start.frameCount(), target);

    editor.clickRuler(start() + 180);
    editor.press({"Vb", start() + 180, {3, 0}}); // grabs the cursor
    editor.moveTo({"Vb", start() + 3});
    EXPECT_TRUE(waitUntil([&] { return start() == 0 && !editor.video.trackSet.scrolling; }));
    editor.release();
    EXPECT_EQ(editor.ruler.cursor().frameCount(), 3);
}
