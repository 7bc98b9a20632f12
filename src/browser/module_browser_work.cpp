// Filling the browser's pages, and what its worker does for them.

#include "browser/module_browser.h"

#include "browser/category_tree.h"
#include "browser/folder_listing.h"
#include "browser/item_view.h"
#include "core/record_bytes.h"

#include <QLabel>

#include <utility>

namespace {

// One way takes 20 steps, so it lasts 20 * 70 + 100 = 1500 ms, plus the time spent drawing.
constexpr std::chrono::milliseconds timePerStep(70);
constexpr std::chrono::milliseconds pauseAtTurn(100);

} // namespace

void SQModuleBrowser::startAnimation()
{
    // A worker that is running and has not been told to stop is left alone. If it is stopping, the
    // wish is kept until its end calls proceed.
    if (worker.isBusy() && !worker.isStopping())
        return;
    startWanted = true;
    if (!worker.isBusy())
        proceed();
}

void SQModuleBrowser::stopAnimation()
{
    // This also cancels a start that is waiting for the worker's end. A pending action stays and
    // still runs.
    startWanted = false;
    worker.stop();
}

void SQModuleBrowser::shutDown()
{
    // Set before the wait, so that a call of proceed at the worker's end neither runs an action
    // nor starts new work.
    isShutDown = true;
    worker.stopAndWait();
}

void SQModuleBrowser::requestPage(BrowserPage newPage)
{
    // The worker draws from the pictures and modules, so they are replaced inside the action, when
    // it is free.
    request([this, newPage] {
        clearItems();
        page = newPage;
        tree->showPage(page);
        pictures = SQPagePictures(page);
    });
}

void SQModuleBrowser::requestRefill()
{
    request([this] { fillCategory(); });
}

void SQModuleBrowser::request(std::function<void()> action)
{
    // There is room for one action: a later request replaces one that is still waiting.
    pendingAction = std::move(action);
    // The stop must come first, because startAnimation returns early for a busy worker that is not
    // stopping. If the worker is idle, the action runs before this call returns.
    worker.stop();
    startAnimation();
}

// The worker is free.
void SQModuleBrowser::proceed()
{
    if (isShutDown)
        return;
    // The slot is emptied before the action runs, so a request made by the action itself is kept
    // and not overwritten afterwards.
    if (const auto action = std::exchange(pendingAction, nullptr)) {
        action();
        updateTitle();
    }
    // This comes after the action, so that the worker starts on the new items.
    if (std::exchange(startWanted, false))
        startWorker();
}

void SQModuleBrowser::clearItems()
{
    // The items point to modules in the table, so they go first.
    items->clear();
    moduleTable.deleteAll();
    infoLine->clear();
}

void SQModuleBrowser::fillCategory()
{
    clearItems();
    const SQModulePage* modulePage = modulePageOf(page);
    QTreeWidgetItem* node = tree->selectedNode();
    if (!modulePage || !node)
        return;
    // A row of the tree stands for a code: on the transitions page row 2, "Iris", gives
    // SQ_TRANSITION_3D + 2.
    const int category = modulePage->firstCategory + tree->indexOfTopLevelItem(node);
    for (const SQModuleListNode& plugin : lists.*modulePage->list) {
        // A plug-in of another category, or one that yields no module, gets no item.
        if (auto opened = plugin.word == category ? openForBrowser(page, plugin) : nullptr) {
            SQModule& module = moduleTable.add(std::move(opened));
            items->addItem(new SQBrowserItem(module, pictures.thumbnailOf(module, sweep)));
        }
    }
}

void SQModuleBrowser::startWorker()
{
    if (modulePageOf(page)) {
        // The icons of the import and export page do not move, and an empty page has nothing to
        // draw, so neither needs the worker. The list of items is a copy made before the worker
        // starts.
        if (page != BrowserPage::importExport && items->count() > 0)
            worker.start([this, animated = items->browserItems()] { animate(animated); });
    } else if (QTreeWidgetItem* node = tree->selectedNode()) {
        // The listing starts from the beginning each time, so files from an earlier one would
        // otherwise appear twice.
        clearItems();
        // The path and the plug-in name are copied here, so the worker need not read the tree or
        // the project.
        worker.start(
            [this, node, path = SQCategoryTree::pathOf(*node),
             plugin = fieldText(project.preferredImport)] { scanFolder(*node, path, plugin); });
    }
}

// On the worker.
void SQModuleBrowser::animate(const std::vector<SQBrowserItem*>& animated)
{
    while (!worker.isStopping()) {
        for (SQBrowserItem* item : animated) {
            // Checking between items too means that a stop waits for one thumbnail at most, not
            // for the whole page.
            if (!item->visible || worker.isStopping())
                continue;
            // The capture draws the thumbnail on the worker, before deliver is called. The
            // delivered function just shows it.
            worker.deliver([this, item, thumbnail = pictures.thumbnailOf(*item->module, sweep)] {
                items->setThumbnail(*item, thumbnail);
            });
        }
        if (sweep.isAtTurn())
            worker.sleep(pauseAtTurn);
        sweep.advance();
        worker.sleep(timePerStep);
    }
}

// On the worker, which only passes the node back.
void SQModuleBrowser::scanFolder(QTreeWidgetItem& node, const std::string& path,
                                 const std::string& importPlugin)
{
    SQFolderListing listing(path, importPlugin, pictures.soundIcon());
    while (!listing.isAtEnd()) {
        if (worker.isStopping())
            return;
        // The capture also does the slow part here: next() reads an entry on the worker and moves
        // the listing on.
        worker.deliver([this, &node, entry = listing.next()] {
            if (const auto* folder = std::get_if<SQFolderNode>(&entry))
                SQCategoryTree::addFolder(node, *folder);
            else if (const auto* file = std::get_if<SQListedFile>(&entry))
                items->addItem(new SQBrowserItem(*file));
        });
    }
    // Reached only if the listing ran to its end; a stopped one returns above.
    worker.deliver([&node] { node.setExpanded(true); });
}
