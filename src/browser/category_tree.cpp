#include "browser/category_tree.h"

#include <QGuiApplication>
#include <QHeaderView>

namespace {

// Holds bytes, because a name on a disk need not be valid text.
constexpr int pathRole = Qt::UserRole;

constexpr int levelIndentation = 12;

} // namespace

SQCategoryTree::SQCategoryTree()
{
    setHeaderHidden(true);
    setIndentation(levelIndentation);
    setUniformRowHeights(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// A row can be clicked across the whole width, and a longer one scrolls.
void SQCategoryTree::resizeEvent(QResizeEvent* event)
{
    header()->setMinimumSectionSize(viewport()->width());
    QTreeWidget::resizeEvent(event);
}

void SQCategoryTree::showPage(BrowserPage page)
{
    const QSignalBlocker blocker(this);
    clear();
    const SQModulePage* modulePage = modulePageOf(page);
    setRootIsDecorated(!modulePage);
    if (modulePage) {
        for (const char* category : modulePage->categories)
            addTopLevelItem(new QTreeWidgetItem({QString(category)}));
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor); // a volume may be slow to answer
        for (const SQFolderNode& folder : rootFoldersOf(page))
            addFolder(*invisibleRootItem(), folder);
        QGuiApplication::restoreOverrideCursor();
    }
}

void SQCategoryTree::addFolder(QTreeWidgetItem& parent, const SQFolderNode& folder)
{
    const QByteArray path = QByteArray::fromStdString(folder.path);
    for (int i = 0; i < parent.childCount(); ++i) {
        if (parent.child(i)->data(0, pathRole).toByteArray() == path)
            return;
    }
    auto* node = new QTreeWidgetItem({QString::fromStdString(folder.name)});
    node->setData(0, pathRole, path);
    parent.addChild(node);
}

std::string SQCategoryTree::pathOf(const QTreeWidgetItem& folder)
{
    return folder.data(0, pathRole).toByteArray().toStdString();
}
