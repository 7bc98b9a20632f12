/*
 * Tests path modules, which combine a path of points with saved settings values, against a spy
 * that returns the start point's x and its level. The clip owns path and values, while an editor
 * works on copies and moves a point's settings between them. As with effects, clips of one library
 * must not see each other's numbers.
 */
#include "plugins/module_factory.h"
#include "plugins/path_module.h"
#include "spy_support.h"

#include <gtest/gtest.h>

namespace {

// The x of the spy's start point, and its level.
using Seen = std::array<std::uint32_t, 2>;

Seen render(SQPathModule& module, double scaleX = 0, double scaleY = 0)
{
    SQImageBuffer source(4, 1), target(4, 1);
    module.generatePath(source, target, 25000, scaleX, scaleY);
    return {pixel(target, 0), pixel(target, 1)};
}

class PathModule : public testing::Test {
protected:
    const Spy spy{"vidpath/vptSpy.dll"};
    // Declared after the spy, whose file it needs.
    const std::unique_ptr<SQPathModule> module = createModule<SQPathModule>(spy.file);
};

TEST_F(PathModule, StartsFromTheResetPathAndKeepsTheLastRealScales)
{
    EXPECT_EQ(module->path.point[0].width, 200);
    EXPECT_EQ(module->path.point[0].height, 200);
    // Three items of two words each; the radio's extra words are left out.
    EXPECT_EQ(module->savedValues.size(), 3u * 8) << "never with extra words";
    // A pair with a zero in it is not used. The first call therefore gets the initial 1 and 1, and
    // the third repeats 2 and 0.5 from the second.
    render(*module, 0, 1.5);
    render(*module, 2, 0.5);
    render(*module, 3, 0);
    EXPECT_EQ(spy.notes(), "info 0; generate 25000 scales 1 1; generate 25000 scales 2 0.5; "
                           "generate 25000 scales 2 0.5");
}

TEST_F(PathModule, ClipsOfOneLibraryKeepTheirPathsAndValuesApart)
{
    expectOwnAnswers([&](int user) {
        const auto clip = createModule<SQPathModule>(spy.file);
        // Checked before the clip is changed, so a path or level left by the other user would
        // show.
        EXPECT_EQ(render(*clip), (Seen{10, defaultLevel}));
        clip->path.point[0].x = answerOf(user);
        clip->savedValues = words({SQ_ITEM_NUMBER, answerOf(user)});
        const auto [x, level] = render(*clip);
        // Both numbers were set to the same answer, so a difference would mean that path and
        // values came from different clips.
        EXPECT_EQ(x, level);
        return x;
    });
}

TEST_F(PathModule, AnEditorExchangesPointSettingsWithoutTouchingTheClip)
{
    SQPathRecord edited = module->path;
    edited.point[1].x = 70;
    const auto settings = module->copyOfSettings();
    SQSettingsItem& level = *findItem(settings->description(), levelItem);

    // The spy uses the x of the chosen point as its level, so 70 appears here and 75 goes back the
    // same way.
    module->showPointSettings(edited, SQPathModule::Point::end, *settings);
    EXPECT_EQ(level.value, 70);
    level.value = 75;
    // Rendering in the middle of an edit uses the clip's own path and values, and must not disturb
    // the settings the editor is about to take.
    EXPECT_EQ(render(*module), (Seen{10, defaultLevel})); // the viewer, in between
    module->takePointSettings(edited, SQPathModule::Point::end, *settings);
    EXPECT_EQ(edited.point[0].x, 10);
    EXPECT_EQ(edited.point[1].x, 75);

    module->showPointSettings(edited, SQPathModule::Point::start, *settings);
    EXPECT_EQ(level.value, 10);
    // The clip's own end point is still where it was; the new one exists in the edited copy.
    EXPECT_EQ(module->path.point[1].x, 0);
}

} // namespace
