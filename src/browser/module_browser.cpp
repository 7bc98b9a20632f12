/*
 * Builds the browser window and steers it by commands. The page bar stands above a split of tree
 * and cells, with the information line below. Page changes, pausing and activation all come
 * through handleCommand(), while a new selection in the tree asks for a refill and one among the
 * cells changes the information line. Whether activation affects the animation depends on the
 * paused flag and the current page.
 */
#include "browser/module_browser.h"

#include "browser/category_tree.h"
#include "browser/item_view.h"
#include "controls/buttons.h"
#include "core/commands.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QSplitter>

namespace {

constexpr int browserTitle = 18211;
constexpr QSize firstSize(510, 300);
constexpr int margin = 3;
constexpr int infoLineRows = 2;

// Of the width.
constexpr int treeShare = 1;
// Against a tree share of 1, this gives the cells three quarters of the width.
constexpr int itemsShare = 3;

QLabel* makeInfoLine()
{
    auto* line = withId(SQModuleBrowser::infoLineId, new QLabel);
    line->setTextFormat(Qt::PlainText);
    line->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    line->setWordWrap(true);
    // The width is ignored, so that a long description does not force the window wider.
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // Room for a long description, so that the cells do not move when one is shown.
    line->setFixedHeight(infoLineRows * line->fontMetrics().lineSpacing() + 2 * margin);
    return line;
}

} // namespace

// The tree and the cells must be declared before the split in the class, because members are
// initialised in that order and makeSplit() puts both into the splitter, which becomes their
// parent.
SQModuleBrowser::SQModuleBrowser(QWidget* owner, SQCommandTarget& mainWindow,
                                 SQPendingRequest& pending, const SQProjectSettings& project)
    : SQFrame(frameId, owner), mainWindow(mainWindow), pending(pending), project(project),
      tree(withId(treeId, new SQCategoryTree)), items(withId(itemsId, new SQItemView)),
      infoLine(makeInfoLine()), pageBar(makePageBar()), split(makeSplit())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addWidget(pageBar);
    // The only stretch in the column, so all spare height goes to the split.
    layout->addWidget(split, 1);
    layout->addWidget(infoLine);
    resize(firstSize);
    updateTitle();

    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { requestRefill(); });
    connect(items, &QListWidget::itemSelectionChanged, this, [this] {
        // Null when the selection has been cleared, which empties the line.
        const SQBrowserItem* item = items->selectedItem();
        infoLine->setText(item ? item->description : QString());
    });
    connect(items, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openItem(*static_cast<SQBrowserItem*>(item)); });
}

SQModuleBrowser::~SQModuleBrowser()
{
    shutDown();
    // The tree is a child widget and is destroyed after this body, when the members are gone. A
    // change of its selection must not reach requestRefill() by then.
    tree->disconnect(this);
    // Done here, while the members that the handlers use still exist.
    clearItems();
}

QWidget* SQModuleBrowser::makePageBar()
{
    auto* bar = withId(pageBarId, new QWidget);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins({});
    row->setSpacing(margin);
    // A button's number is the page's own value, which handleCommand() turns back into a page.
    for (const BrowserPage each : browserPages)
        row->addWidget(new SQBitmapButton(*this, static_cast<int>(each)));
    row->addStretch();
    return bar;
}

QWidget* SQModuleBrowser::makeSplit()
{
    auto* splitter = withId(splitId, new QSplitter);
    splitter->addWidget(tree);
    splitter->addWidget(items);
    splitter->setChildrenCollapsible(false);
    // Sizes that do not fit keep their proportion.
    splitter->setSizes({treeShare * firstSize.width(), itemsShare * firstSize.width()});
    return splitter;
}

void SQModuleBrowser::registerPlugins(const std::function<void(const std::string&)>& announce)
{
    lists = scanPlugins(announce);
}

bool SQModuleBrowser::handleCommand(int command)
{
    switch (command) {
    case Command::pauseTool: setPaused(true); return true;
    case Command::resumeTool:
        // Must precede followActivation(), which does nothing while paused.
        setPaused(false);
        // The window may have been deactivated during the pause, when that was ignored, so the
        // stop is made up for now.
        if (!isActiveWindow())
            followActivation(false);
        return true;
    case activated:
    case deactivated: followActivation(command == activated); return true;
    case editModule: editSelectedModule(); return true;
    }
    // Any number can arrive here, so the result counts as a page only once it is found in the
    // list. Otherwise false reports the command as not handled.
    const auto asPage = static_cast<BrowserPage>(command);
    if (std::ranges::count(browserPages, asPage) == 0)
        return false;
    requestPage(asPage);
    return true;
}

bool SQModuleBrowser::handleClose()
{
    // Closing stops only the animation; the cells are cleared in the destructor.
    stopAnimation();
    return true;
}

// Posted, to keep its place among the commands that pause and resume the browser.
void SQModuleBrowser::changeEvent(QEvent* event)
{
    // The state is read now and travels in the command, so a later change does not alter what this
    // one reports.
    if (event->type() == QEvent::ActivationChange)
        postCommand(isActiveWindow() ? activated : deactivated);
    SQFrame::changeEvent(event);
}

// Thumbnails move only while the browser is the active window; a listing goes on regardless.
void SQModuleBrowser::followActivation(bool active)
{
    // Folder pages have no module page, so activation neither starts nor stops anything there.
    if (paused || !modulePageOf(page))
        return;
    if (active) {
        startAnimation();
    } else {
        // Losing activation also drops an action that is still waiting.
        pendingAction = nullptr;
        stopAnimation();
    }
}

void SQModuleBrowser::setPaused(bool on)
{
    // The flag holds off followActivation(), and disabling the widgets holds off the user. The
    // information line is left as it is.
    paused = on;
    split->setEnabled(!on);
    pageBar->setEnabled(!on);
}

void SQModuleBrowser::updateTitle()
{
    QString title = text(browserTitle);
    // With nothing selected, the title is the plain window name.
    if (const QTreeWidgetItem* node = tree->selectedNode()) {
        const SQModulePage* modulePage = modulePageOf(page);
        // A module page shows the category and the page's title, a folder page the full path, as
        // folder names alone can repeat. The page must already be the one the tree shows.
        title += " - " + (modulePage ? node->text(0) + " " + text(modulePage->titleText)
                                     : QString::fromStdString(SQCategoryTree::pathOf(*node)));
    }
    setWindowTitle(title);
}
