/*
 * Drags browser items onto the video pane and checks the command and the pending request that
 * result. An SQDragItem is made from an item, dropOn sends it to a widget as Qt would, and the
 * provider, which handles the pane's events, turns it into a request. The command is posted, so it
 * reaches the list of commands only when settle runs the event loop.
 */
#include "browser_fixture.h"

#include "browser/drag_item.h"
#include "browser/timeline_drop_provider.h"
#include "core/commands.h"
#include "support/media.h"

#include <QApplication>
#include <QDropEvent>

#include <filesystem>

namespace {

class Drop : public Browser {
protected:
    Drop() { provider.handleEventsFor(videoPane); }

    // True when the window has taken it.
    static bool dropOn(QWidget& target, const QMimeData& dragged)
    {
        // The target decides at the enter event, and the drop follows only if that was accepted. A
        // drop event starts out ignored, so one that was not sent counts as refused.
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        QDropEvent drop({5, 5}, Qt::CopyAction, &dragged, Qt::NoButton, {});
        if (enter.isAccepted())
            QApplication::sendEvent(&target, &drop);
        return drop.isAccepted();
    }

    SQTimelineDropProvider provider{*this, pending};
};

} // namespace

TEST_F(Drop, AModuleLeavesItsLibraryAndPostsItsCommand)
{
    const struct {
        BrowserPage page;
        QString node;
        std::string prefix, file;
        int command;
    } cases[] = {
        {BrowserPage::transitions, "Wipe", "Transition: ", "vidtrans\\trnWipe.dll",
         Command::dropTransition},
        {BrowserPage::effects, "Fade", "Effect: ", "videofx\\vfxFade.dll", Command::dropEffect},
        {BrowserPage::paths, "2D", "Path: ", "vidpath\\vptMove.dll", Command::dropPath},
    };
    for (const auto& each : cases) {
        open(each.page, each.node);
        const SQDragItem dragged(item(0));
        EXPECT_EQ(dragged.text().toStdString(), each.prefix + each.file);
        EXPECT_FALSE(dropOn(*items.viewport(), dragged));

        // Files from an earlier request must not survive a module drop, so one is planted here.
        // The commands still hold those of the previous round.
        pending.files = {"left over"};
        commands.clear();
        EXPECT_TRUE(dropOn(videoPane, dragged));
        EXPECT_TRUE(commands.empty());
        settle();
        EXPECT_EQ(commands, std::vector{each.command});
        EXPECT_EQ(pending.module, each.file);
        EXPECT_TRUE(pending.files.empty());
    }
}

TEST_F(Drop, AFileIsAFileWhateverItsPathSaysAndHoweverLongItIs)
{
    // Both prefixes of module drags occur in this path, which is 14 + 208 + 1 + 224 = 447
    // characters long. The folder with 208 and the file name with 224 stay below the usual limit
    // of 255 for one name.
    const std::string folder = "Effect: " + std::string(200, 'x');
    const std::string path = "Library/Video/" + folder + "/Transition: " + folder + ".mkv";
    std::filesystem::create_directory("Library/Video/" + folder);
    makeVideo(path);
    listVideoLibrary();
    tree.setCurrentItem(tree.selectedNode()->child(0));
    ASSERT_TRUE(comesToRest());

    const SQDragItem dragged(item(0));
    // The page change empties the item list, so the drag has to carry all that the drop needs.
    openPage(BrowserPage::paths);
    EXPECT_TRUE(dropOn(videoPane, dragged));
    settle();
    EXPECT_EQ(commands, std::vector<int>{Command::insertPendingFiles});
    EXPECT_EQ(pending.files, std::vector{path});
    EXPECT_EQ(pending.module, fieldText(settings.preferredImport));
}

TEST_F(Drop, ImportModulesAndForeignTextsAreRefused)
{
    open(BrowserPage::importExport, "Import");
    const SQDragItem dragged(item(0));
    EXPECT_EQ(dragged.text(), "INVALID OPERATION");
    EXPECT_FALSE(dropOn(videoPane, dragged));

    QMimeData foreign;
    // The same text as a real effect drag has, but in a plain QMimeData: the text alone must not
    // be enough.
    foreign.setText("Effect: videofx\\vfxFade.dll");
    EXPECT_FALSE(dropOn(videoPane, foreign));
    settle();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(pending.module, "");
}
