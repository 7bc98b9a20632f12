/*
 * Tests the dialog that gives a clip its path and the editor for the path's points, by working the
 * canvas, the anchor picker, the number fields and the plug-in's own settings. The fixture places
 * a clip of 125 frames, and the steps run while editPath waits for its window to close. Results
 * are read from the clip's path module and from composed frames. The shade plug-in keeps one
 * record for all its users, which the tests with a second clip or a change of end depend on.
 */
#include "editors/editor_test.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>

namespace {

enum : int {
    editor = 19400,
    picture = 19406,
    x = 19411,
    y = 19412,
    width = 19416,
    height = 19417,
    pointList = 19418,
    canvas = 19419,
    anchorPicker = 19420,
    defaultFrame = 19422,
    dialog = 19450,
    available = 19452,
    used = 19455,
    add = 19457,
    remove = 19458,
    closeDialog = 19463,
    shadeLevel = 2,
};

// Where the canvas shows a point of the path: the picture spans 73 x 60 pixels from (74, 60).
QPoint onCanvas(int pathX, int pathY)
{
    // The division drops fractions. Path point (150, 100), for example, lands on (74 + 55, 60 +
    // 30) = (129, 90).
    return {74 + pathX * 220 / 600, 60 + pathY * 180 / 600};
}

// Puts the members in one vector so that a single comparison covers them. What a plug-in keeps in
// pluginArea is not included.
std::vector<int> fieldsOf(const SQPathPoint& point)
{
    return {point.x, point.y, point.width, point.height, point.anchor, point.defaultFrame};
}

class PathEditor : public EditorTest {
protected:
    bool runDialog() { return editPath(nullptr, project, *clip, timeline.plugins.pathList); }

    bool inEditor(const Steps& steps)
    {
        const auto shown = inSettingsOf(dialog, 0, editor, steps);
        return runDialog();
    }

    // As long as the slider's range of 125, so that one slider step is one frame.
    const SQClip clip = addColor(trackVa, "0xff0000", 0, 125);
};

TEST_F(PathEditor, AClipTakesOnePathAtATime)
{
    const auto rendering = keepRendering(5);
    const WhenShown shown(dialog, [&](QWidget& window) {
        clickRow(window, available, 0);
        click(window, add);
        EXPECT_FALSE(control(window, add).isEnabled());
        // Fly has left the offered list, so row 0 is now another path. The clip has its one path,
        // and this second add must do nothing.
        clickRow(window, available, 0);
        click(window, add);
        EXPECT_EQ(control<QListWidget>(window, used).count(), 1);
        EXPECT_EQ(clip->path->name, "Fly");

        clickRow(window, used, 0);
        click(window, remove);
        EXPECT_EQ(clip->path, nullptr);
        // The row chosen before is still selected, so Move and Zoom is added without another click
        // on the list.
        click(window, add);
        click(window, closeDialog);
    });
    EXPECT_TRUE(runDialog());
    EXPECT_EQ(clip->path->name, "Move and Zoom");
}

TEST_F(PathEditor, OkStoresThePointsAndTheFrameIsThePreview)
{
    enum { gentle = 2 };
    const SQPathModule& module = addPath(*clip, "vptMove.dll");
    expectEditLasts(25, [&] {
        // Declared inside the lambda, so that this rendering has ended before expectEditLasts gets
        // the picture.
        const auto rendering = keepRendering(5);
        QImage previewed;
        EXPECT_TRUE(inEditor([&](QWidget& window) {
            // The way back from onCanvas: (110 - 74) * 600 / 220 is 98 and (90 - 60) * 600 / 180
            // is 100, the new place of point 0.
            doubleClick(control(window, canvas), {110, 90});
            clickAt(control(window, anchorPicker), {30, 30});
            // The click before chose anchor 5, and one that hits no square must leave it.
            clickAt(control(window, anchorPicker), {18, 5}); // between two squares
            // Below the minimum; the point is stored with a width of 10.
            typeInto(window, width, "3");
            typeInto(window, height, "80");

            clickRow(window, pointList, 1);
            // The largest value for x. One step up from it wraps round to the smallest, -4000.
            typeInto(window, x, "4000");
            pressKey(control(window, x), Qt::Key_Up);
            EXPECT_EQ(control<QLineEdit>(window, x).text(), "-4000");
            typeInto(window, x, "-30");
            typeInto(window, y, "15");
            click(window, gentle);
            slideTo(window, 25, "0:00:01.00");
            previewed = pictureIn(window, picture);
            click(window, Shared::ok);
        }));
        EXPECT_EQ(fieldsOf(module.path.point[0]), (std::vector{98, 100, 10, 80, 5, 0}));
        EXPECT_EQ(fieldsOf(module.path.point[1]), (std::vector{-30, 15, 200, 200, 1, 0}));
        return previewed;
    });
}

TEST_F(PathEditor, TheNumberFieldsTakeOnlyWhatANumberCanHold)
{
    const SQPathModule& module = addPath(*clip, "vptMove.dll");
    inEditor([](QWidget& window) {
        const auto shown = [&](int id) {
            return control<QLineEdit>(window, id).text().toStdString();
        };
        // A width cannot be negative, so the minus is dropped along with the letter, whereas x
        // below keeps a minus in front.
        typeInto(window, width, "1x2-");
        EXPECT_EQ(shown(width), "12");
        typeInto(window, x, "-1x5");
        EXPECT_EQ(shown(x), "-15") << "the minimum is negative";

        QApplication::clipboard()->setText("3y 4-");
        // The local name hides the enumerator, even in its own initializer, hence ::height for the
        // id.
        auto& height = control<QLineEdit>(window, ::height);
        height.selectAll();
        // A paste does not come as single keys, yet it has to pass the same filter: "3y 4-" leaves
        // 34.
        pressKey(height, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(::height), "34");
        click(window, Shared::ok);
    });
    EXPECT_EQ(fieldsOf(module.path.point[0]), (std::vector{-15, 10, 12, 34, 1, 0}));
}

TEST_F(PathEditor, TheDefaultFrameResetsAPointAndLocksIt)
{
    const SQPathModule& module = addPath(*clip, "vptFly.dll");
    inEditor([](QWidget& window) {
        // Besides resetting the point, this has to lock the canvas and the anchor picker too: the
        // double click and the click below must leave no trace in it.
        click(window, defaultFrame);
        EXPECT_FALSE(control(window, x).isEnabled());
        doubleClick(control(window, canvas), {20, 20});
        clickAt(control(window, anchorPicker), {55, 55});
        click(window, Shared::ok);
    });
    EXPECT_EQ(fieldsOf(module.path.point[0]), (std::vector{0, 0, 200, 200, 1, 1}));

    // Taking the default frame off again unlocks the fields but does not bring the old values
    // back; of the stored point, just the last value changes.
    inEditor([](QWidget& window) {
        click(window, defaultFrame);
        EXPECT_TRUE(control(window, x).isEnabled());
        click(window, Shared::ok);
    });
    EXPECT_EQ(fieldsOf(module.path.point[0]), (std::vector{0, 0, 200, 200, 1, 0}));
}

TEST_F(PathEditor, AClickChoosesAnEndAndThePluginShowsThatEndsSettings)
{
    addPath(*clip, "vptShade.dll");
    inEditor([](QWidget& window) {
        const auto shownLevel = [&] {
            return control<QLineEdit>(window, 10000 + shadeLevel).text();
        };
        const auto& list = control<QListWidget>(window, pointList);
        // The shade path has ends at (0, 0) and (150, 100) with the levels 10 and 20, and a point
        // in between at (60, 200), which a click must not choose.
        clickAt(control(window, canvas), onCanvas(60, 200));
        EXPECT_EQ(list.currentRow(), 0) << "a point in between";
        EXPECT_EQ(shownLevel(), "10");

        clickAt(control(window, canvas), onCanvas(150, 100));
        EXPECT_EQ(list.currentRow(), 1);
        EXPECT_EQ(shownLevel(), "20");
        EXPECT_EQ(control<SQSurface>(window, canvas).shownImage().pixel(onCanvas(150, 100)),
                  pureRed);
        // Typed while the second end is chosen, so the plug-in must file it there and still show
        // 10 for the first.
        typeInto(window, shadeLevel, "99");

        clickAt(control(window, canvas), onCanvas(0, 0));
        EXPECT_EQ(shownLevel(), "10");
        click(window, Shared::ok);
    });
    // The plug-in paints the first half of the clip in the first end's level and the rest in the
    // second's: frame 0 gets 10 and frame 120 gets 99.
    EXPECT_EQ(composed(0).pixel(5, 5), qRgb(0, 0, 10));
    EXPECT_EQ(composed(120).pixel(5, 5), qRgb(0, 0, 99));
}

TEST_F(PathEditor, WhatIsSetStaysSetWhileAnotherClipUsesThePlugin)
{
    addPath(*clip, "vptShade.dll");
    addPath(*addColor(trackVa, "0x0000ff", 130, 20), "vptShade.dll");
    const auto rendering = keepRendering(140);
    inEditor([&](QWidget& window) {
        typeInto(window, x, "33");
        typeInto(window, shadeLevel, "77");
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, qRgb(0, 0, 77)));
        // Frame 140 is on the other clip and frame 10 on the edited one, whose stored level stays
        // 10 until OK. Both renders use the record that the editor is also working with.
        EXPECT_EQ(composed(140).pixel(5, 5), qRgb(0, 0, 10));
        EXPECT_EQ(composed(10).pixel(5, 5), qRgb(0, 0, 10));
        // At the far end the second point's level, 20, shows. Going back to 0 proves that the
        // typed 77 outlived the renders in between.
        slideTo(window, 125, "0:00:05.00");
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, qRgb(0, 0, 20)));
        slideTo(window, 0, "0:00:00.00");
        EXPECT_TRUE(comesToShow(window, picture, {5, 5}, qRgb(0, 0, 77)));
        EXPECT_EQ(control<QLineEdit>(window, x).text(), "33");
        click(window, Shared::ok);
    });
    EXPECT_EQ(clip->path->path.point[0].x, 33);
    EXPECT_EQ(composed(10).pixel(5, 5), qRgb(0, 0, 77));
    EXPECT_EQ(composed(140).pixel(5, 5), qRgb(0, 0, 10));
}

TEST_F(PathEditor, CancelDuringTheAnimationLeavesEveryByte)
{
    const SQPathModule& module = addPath(*clip, "vptShade.dll");
    // Copies taken before the editor opens, since module refers to the clip's own path and would
    // show any change.
    const SQPathRecord path = module.path;
    const Bytes values = module.savedValues;
    EXPECT_FALSE(inEditor([](QWidget& window) {
        typeInto(window, x, "33");
        typeInto(window, shadeLevel, "99");
        click(window, Shared::useSample);
        click(window, Shared::play);
        // While the animation plays, the host's fields and the plug-in's are locked, but Cancel
        // still has to work.
        EXPECT_FALSE(control(window, x).isEnabled());
        EXPECT_FALSE(control(window, shadeLevel).isEnabled());
        click(window, Shared::cancel);
    }));
    EXPECT_TRUE(sameBytes(module.path, path));
    EXPECT_EQ(module.savedValues, values);
}

} // namespace
