#include "browser/category_tree.h"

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
        for (const SQFolderNode& folder : rootFoldersOf(page))
            addFolder(*invisibleRootItem(), folder);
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
