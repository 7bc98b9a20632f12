#pragma once

#include "browser/browser_item.h"

// The browser's cells. Pointing at one selects it, and it can be dragged away; nothing can be
// dropped here.
class SQItemView : public QListWidget {
public:
    SQItemView();

    std::vector<SQBrowserItem*> browserItems() const;
    SQBrowserItem* selectedItem() const;

    void setThumbnail(SQBrowserItem& item, SQThumbnail thumbnail);

private:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    void drag(const SQBrowserItem& item);
    void forgetVisibleItems();

    QPoint pressedAt;
};
