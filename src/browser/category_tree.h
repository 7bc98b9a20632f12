#pragma once

#include "browser/pages.h"

#include <QTreeWidget>

// The browser's categories or folders.
class SQCategoryTree : public QTreeWidget {
public:
    SQCategoryTree();

    // Selects nothing, and reports no change of the selection.
    void showPage(BrowserPage page);

    QTreeWidgetItem* selectedNode() const { return selectedItems().value(0); }

    // Unless the parent has it already.
    static void addFolder(QTreeWidgetItem& parent, const SQFolderNode& folder);
    static std::string pathOf(const QTreeWidgetItem& folder);

private:
    void resizeEvent(QResizeEvent* event) override;
};
