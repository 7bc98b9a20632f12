/*
 * Checks the pages that list plugins: their categories, moving thumbnails, and what a double click
 * does. Thumbnails are drawn by work that isWorking reports, and the tests follow it through
 * activation, pausing, closing and shutting down. A double click either stores a module and posts
 * a command or opens a modal editor. Since such an editor holds up its caller, whenModal must be
 * set up before the click.
 */
#include "browser_fixture.h"

#include "core/commands.h"
#include "core/globals.h"
#include "support/home.h"

#include <QApplication>
#include <QTimer>

namespace {

// Runs the steps in the next modal window, which is then closed.
void whenModal(QObject& context, std::function<void()> steps)
{
    // The caller is stuck in the modal window's event loop, and that loop runs this timer. If no
    // window comes up, the timer goes with its context.
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [timer, steps = std::move(steps)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the steps, since they may run the event loop and would then be
            // started again.
            timer->stop();
            steps();
            modal->close();
        }
    });
    timer->start(std::chrono::milliseconds(2));
}

} // namespace

TEST(Sweep, RunsThereAndBackInTwentySteps)
{
    SQSweep sweep;
    for (int step = 0; step <= 45; ++step, sweep.advance()) {
        // The distance climbs from 0 to 20 and falls back over 40 steps. Step 20 gives 20 and so
        // 10000, step 30 gives 10 and 5000, and step 45, which is in the second round, gives 5 and
        // 2500. The turns are at 0, 20 and 40.
        const int distance = 20 - std::abs(step % 40 - 20);
        EXPECT_EQ(sweep.progress(SQ_TRANSITION_END), 500 * distance);
        EXPECT_EQ(sweep.isAtTurn(), step % 20 == 0);
    }
}

TEST_F(Browser, EveryPluginStandsInItsCategoryAndIsNamedWhenPointedAt)
{
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    const struct {
        BrowserPage page;
        const SQModuleList& list;
        int categories;
        QString node;
        int code;
        QString title;
    } pages[] = {
        {BrowserPage::transitions, plugins.transitionList, 9, "Wipe", SQ_TRANSITION_WIPE,
         "Wipe transitions"},
        {BrowserPage::effects, plugins.effectList, 10, "Weather", SQ_EFFECT_WEATHER,
         "Weather effects"},
        {BrowserPage::paths, plugins.pathList, 2, "3D", SQ_PATH_3D, "3D motion paths"},
        {BrowserPage::importExport, plugins.importExportList, 2, "Export", 1, "Export modules"},
    };
    for (const auto& each : pages) {
        openPage(each.page);
        EXPECT_EQ(browser.windowTitle(), "Module Browser");
        EXPECT_EQ(items.count(), 0);
        ASSERT_EQ(tree.topLevelItemCount(), each.categories);

        // A set drops equal lines, so its size matches the plugin list only if every plugin turns
        // up and no two share a line.
        QSet<QString> lines;
        // Going backwards ends on the first category, so choosing each.node afterwards still
        // changes the title. On the paths page the forward order would end on "3D", and choosing
        // it again would fail the wait in choose.
        for (int i = each.categories - 1; i >= 0; --i) {
            choose(tree.topLevelItem(i)->text(0));
            EXPECT_EQ(infoLine.text(), "");
            for (int row = 0; row < items.count(); ++row)
                lines << pointAt(row);
        }
        EXPECT_EQ(lines.size(), std::ssize(each.list));
        for (const QString& line : lines)
            EXPECT_EQ(line.indexOf(" - ") > 0, each.page != BrowserPage::importExport);

        choose(each.node);
        EXPECT_EQ(browser.windowTitle(), "Module Browser - " + each.title);
        // Within a category the items keep the order of the plugin list, so the first item is the
        // first module there with this code.
        EXPECT_EQ(item(0).file,
                  std::ranges::find(each.list, each.code, &SQModuleListNode::word)->file);
    }
    EXPECT_FALSE(browser.isWorking());
}

TEST_F(Browser, ThumbnailsMoveOnlyWhileItIsActiveAndShown)
{
    open(BrowserPage::effects, "Fade");
    EXPECT_TRUE(moves());
    open(BrowserPage::transitions, "Wipe");
    EXPECT_TRUE(moves());

    // Activating the main window takes the activation from the browser, and that alone must bring
    // its work to rest.
    window.show();
    window.activateWindow();
    EXPECT_TRUE(comesToRest());
    browser.activateWindow();
    EXPECT_TRUE(moves());

    browser.stopAnimation();
    browser.startAnimation();
    // One change could be a single repaint. A second one shows that the thumbnails keep moving
    // after the restart.
    EXPECT_TRUE(moves() && moves());

    browser.close();
    EXPECT_FALSE(browser.isVisible());
    EXPECT_TRUE(comesToRest());
}

TEST_F(Browser, APauseDisablesItAndPutsOffADeactivation)
{
    open(BrowserPage::transitions, "Wipe");
    // The command is only posted here. It is carried out while the wait below runs the event loop.
    browser.postCommand(Command::pauseTool);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return !browser.isActiveWindow(); }));
    EXPECT_FALSE(tree.isEnabled() || items.isEnabled());
    // Pressed during the pause, so it must have no effect: the last line still finds the 9
    // transition categories, not the 2 of the paths page.
    pressPageButton(BrowserPage::paths);
    EXPECT_TRUE(moves() && moves());

    browser.postCommand(Command::resumeTool);
    // The main window was activated during the pause, and no new window event follows. The browser
    // has to remember the deactivation and come to rest on resuming.
    EXPECT_TRUE(comesToRest());
    EXPECT_TRUE(tree.isEnabled() && items.isEnabled());
    EXPECT_EQ(tree.topLevelItemCount(), 9);
}

TEST_F(Browser, TheLastOfManyQuickChoicesCountsAndItCanEndInMidAnimation)
{
    // Where a new choice meets the running work depends on timing, so several rounds are made.
    for (int round = 0; round < 10; ++round) {
        open(BrowserPage::transitions, "3D");
        // clickNode does not wait for the title as choose does, so these choices and the page
        // commands below pile up. Only the page that comes last in browserPages may show in the
        // end.
        for (const char* node : {"Iris", "Special", "Zoom"})
            clickNode(node);
        for (const BrowserPage page : browserPages)
            browser.sendCommand(static_cast<int>(page));
        ASSERT_TRUE(comesToRest());
        ASSERT_EQ(tree.topLevelItem(0)->text(0), "Audio");
    }
    open(BrowserPage::effects, "Fade");
    ASSERT_TRUE(moves());
    browser.shutDown();
    // A start after shutDown must not bring the work back.
    browser.startAnimation();
    EXPECT_FALSE(browser.isWorking());
}

TEST_F(Browser, ADoubleClickOnAnImportOrExportChoosesIt)
{
    open(BrowserPage::importExport, "Import");
    doubleClickItem(rowOf("Solid colour"));
    EXPECT_EQ(pending.module, "imports\\impvarel.dll");
    doubleClickItem(rowOf("Video, sound"));
    EXPECT_EQ(pending.module, "imports\\ImpKorva.dll");
    choose("Export");
    doubleClickItem(rowOf("GIF"));
    // An export module is stored by name in the profile, whereas imports go into the pending
    // request by file.
    EXPECT_EQ(appProfile.value(ProfileKey::exportModule), "GIF");
    EXPECT_EQ(commands, (std::vector<int>{Command::insertGenerated, Command::insertMedia,
                                          Command::exportProject}));
}

TEST_F(Browser, ADoubleClickOnAnImportOfAnotherKindStoresItsNameAndInsertsNothing)
{
    addTestPlugin("imports/ImpSpyOtherKind.dll");
    // The fixture registered the plugins before this one was added, so they have to be registered
    // again for it to be listed.
    browser.registerPlugins({});
    open(BrowserPage::importExport, "Import");
    doubleClickItem(rowOf("ImpSpyOtherKind"));
    EXPECT_EQ(pending.module, "imports\\ImpSpyOtherKind.dll");
    EXPECT_TRUE(commands.empty());
}

TEST_F(Browser, ADoubleClickOnAModuleRunsItsEditorWithTheWorkerEnded)
{
    const struct {
        BrowserPage page;
        QString node;
        bool ownDialog;
    } cases[] = {
        {BrowserPage::transitions, "Wipe", false},
        {BrowserPage::transitions, "Special", true},
        {BrowserPage::effects, "Fade", false},
        {BrowserPage::paths, "2D", false},
    };
    for (const auto& each : cases) {
        open(each.page, each.node);
        bool ran = false;
        // Made anew in each round, so a timer that met no window cannot act on the editor of the
        // next round.
        QObject context;
        whenModal(context, [&] {
            ran = true;
            EXPECT_FALSE(browser.isWorking());
            // The hold is expected only around the module with a dialog of its own, here
            // "Special".
            EXPECT_EQ(renderHold, each.ownDialog);
        });
        doubleClickItem(0);
        ASSERT_TRUE(ran);
        // Work goes on only in an active browser, and closing the editor need not make it active
        // again.
        browser.activateWindow();
        EXPECT_TRUE(waitUntil([&] { return browser.isWorking(); }));
        EXPECT_TRUE(items.isEnabled());
    }
}
