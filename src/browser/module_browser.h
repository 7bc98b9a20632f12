#pragma once

#include "browser/browser_worker.h"
#include "browser/thumbnails.h"
#include "core/pending_request.h"
#include "core/project_settings.h"
#include "platform/frame.h"
#include "plugins/module_table.h"

class QLabel;
class QTreeWidgetItem;
class SQBrowserItem;
class SQCategoryTree;
class SQItemView;

// The window that shows what can go onto the time line. Closing only hides it.
//
// The worker uses the items, their modules and the folder nodes, so whatever replaces those is a
// pending action: it stops the worker and runs when that has ended.
class SQModuleBrowser : public SQFrame {
public:
    enum Id : int {
        frameId = 18200,
        splitId = 18201,
        treeId = 18202,
        itemsId = 18203,
        pageBarId = 18204,
        infoLineId = 18205,
    };

    // owner and mainWindow are the same window.
    SQModuleBrowser(QWidget* owner, SQCommandTarget& mainWindow, SQPendingRequest& pending,
                    const SQProjectSettings& project);
    ~SQModuleBrowser() override;

    void registerPlugins(const std::function<void(const std::string&)>& announce);
    const SQPluginLists& plugins() const { return lists; }

    // On the pages that list folders, the worker's job is the listing.
    void startAnimation();
    void stopAnimation();

    // Ends the worker for good and waits for it.
    void shutDown();

    bool isWorking() const { return worker.isBusy(); }

private:
    enum OwnCommand : int { activated = 17050, deactivated = 17051, editModule = 18206 };

    // module_browser.cpp
    QWidget* makePageBar();
    QWidget* makeSplit();
    bool handleCommand(int command) override;
    bool handleClose() override;
    void handleEscape() override {}
    void changeEvent(QEvent* event) override;
    void followActivation(bool active);
    void setPaused(bool on);
    void updateTitle();

    // module_browser_work.cpp
    void requestPage(BrowserPage newPage);
    void requestRefill();
    void request(std::function<void()> action);
    void proceed();
    void clearItems();
    void fillCategory();
    void startWorker();
    void animate(const std::vector<SQBrowserItem*>& animated);
    void scanFolder(QTreeWidgetItem& node, const std::string& path,
                    const std::string& importPlugin);

    // module_browser_actions.cpp
    void openItem(const SQBrowserItem& item);
    void chooseImportOrExport(SQModule& module);
    void play(const SQBrowserItem& item);
    void editSelectedModule();

    SQCommandTarget& mainWindow;
    SQPendingRequest& pending;
    const SQProjectSettings& project;
    SQPluginLists lists;

    SQCategoryTree* tree;
    SQItemView* items;
    QLabel* infoLine;
    QWidget* pageBar;
    QWidget* split;

    BrowserPage page = BrowserPage::transitions;
    SQPagePictures pictures;
    SQModuleTable moduleTable; // of the items
    SQSweep sweep;             // the worker's while it is busy

    std::function<void()> pendingAction;
    bool startWanted = false; // once the worker is free
    bool paused = false;
    bool isShutDown = false;
    SQBrowserWorker worker{[this] { proceed(); }};
};
