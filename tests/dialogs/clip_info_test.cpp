/*
 * Opens the clip information window on clips of several kinds and compares the texts of its labels
 * with what is known of each clip. factsOf turns a window into a map from caption number to value
 * text, and expectAmong compares the entries that a test names, so a fact can be expected as a
 * text, as a dash or as missing. The last test sends clicks and keys to a shown window instead and
 * expects it to close.
 */
#include "dialogs/clip_info_window.h"
#include "platform/resources.h"
#include "platform/window_id.h"
#include "plugins/import_module.h"
#include "plugins/module_factory.h"
#include "support/gui.h"
#include "support/home.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

enum {
    width = 17071,
    height,
    file = 19503,
    name,
    plugin,
    depth = 19508,
    start = 19512,
    end,
    inPoint,
    length,
    sampleRate,
    sampleSize,
    channels,
};

using Facts = std::map<int, std::string>;

Facts factsOf(const SQObject& clip)
{
    const SQClipInfoWindow window(nullptr, clip);
    Facts facts;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Labels numbered up to `channels`, 19518, are passed over. The others hold values, and
        // taking the offset off gives the number of the fact, under which a test looks it up.
        if (idOf(*label) > channels)
            facts[idOf(*label) - SQClipInfoWindow::valueIdOffset] = label->text().toStdString();
    }
    return facts;
}

// Facts that are not listed are not compared. Expecting "absent" checks that the window has no
// such value.
void expectAmong(const Facts& shown, const Facts& expected)
{
    for (const auto& [label, value] : expected)
        EXPECT_EQ(shown.contains(label) ? shown.at(label) : "absent", value) << label;
}

} // namespace

TEST(ClipInfo, MediaClipsShowTheFormatOfWhatTheyHave)
{
    addTestPlugin("imports/ImpStairs.dll");
    TestTimeline timeline;
    // At 30 frames per second 45 frames are 1 second and 15 frames, and the end at 45 + 40 = 85 is
    // 2 seconds and 25 frames. The digits after the dot count frames, not hundredths.
    const SQClip video = timeline.addVideo(0, makeVideo("red.mkv"), 45, 40);
    video->inPoint = timeline.time(3);
    expectAmong(factsOf(*video), {{file, absolutePath("red.mkv")},
                                  {name, video->name},
                                  {width, "64"},
                                  {height, "40"},
                                  {depth, text(19511).toStdString()},
                                  {sampleRate, "absent"},
                                  {start, "0:00:01.15"},
                                  {end, "0:00:02.25"},
                                  {inPoint, "0:00:00.03"},
                                  {length, "0:00:01.10"}});

    // A plug-in that cannot convert: 22050 Hz, 16-bit mono.
    const SQClip sound = timeline.makeClip(" ", ModuleType::importer, "imports\\ImpStairs.dll");
    // factsOf dereferences the clip, so the test has to stop here if it could not be made.
    ASSERT_TRUE(sound);
    expectAmong(factsOf(*sound), {{width, "absent"},
                                  {sampleRate, "22050 Hz"},
                                  {sampleSize, "16 Bit"},
                                  {channels, text(19519).toStdString()}});
}

TEST(ClipInfo, GeneratedClipsShowDashesForWhatIsFree)
{
    const TestTimeline timeline;
    const auto generated = [&](const char* library) {
        return factsOf(*timeline.makeClip(" ", ModuleType::importer, library));
    };
    expectAmong(generated("imports\\impvarel.dll"), {{file, "-"}, {width, "-"}, {height, "-"}});
    expectAmong(generated("imports\\impnulto.dll"),
                {{sampleRate, "-"}, {sampleSize, "-"}, {channels, "-"}});
}

TEST(ClipInfo, TitlesAndTransitionsShowNamesAndTimesOnly)
{
    const TestTimeline timeline;
    const SQClip title = SQObject::make(createModule("tyvorn.dll", ModuleType::title),
                                        timeline.settings, makeTitleBlock(defaultTitle(64, 40)));
    // The count guards against extra facts, which expectAmong would let pass.
    EXPECT_EQ(factsOf(*title).size(), 5u);
    const SQClip transition =
        timeline.makeClip(timeline.plugins.transitionList.at(0).file, ModuleType::transition);
    EXPECT_EQ(factsOf(*transition).size(), 6u);
    EXPECT_EQ(factsOf(*transition).at(plugin), transition->module->name);
}

TEST(ClipInfo, AnyClickEnterOrEscapeClosesIt)
{
    const TestTimeline timeline;
    const SQClip clip = timeline.makeClip(makeVideo("red.mkv"));
    const std::function<void(QWidget&)> ways[] = {
        [](QWidget& label) {
            // The click goes to a label and not to the window itself, so the window has to notice
            // clicks on its children too.
            sendMouse(label, QEvent::MouseButtonPress, {2, 2}, Qt::RightButton, Qt::RightButton);
            sendMouse(label, QEvent::MouseButtonRelease, {2, 2}, Qt::RightButton, {});
        },
        [](QWidget& label) { pressKey(*label.window(), Qt::Key_Return); },
        [](QWidget& label) { pressKey(*label.window(), Qt::Key_Escape); }};
    for (const auto& leave : ways) {
        // Each way gets its own window, as the one before has been closed.
        SQClipInfoWindow window(nullptr, *clip);
        window.show();
        leave(control(window, start));
        EXPECT_FALSE(window.isVisible());
    }
}
