#pragma once

#include "browser/browser_item.h"

#include <QMimeData>

// A browser item on its way to the time line. It has copies of all that the drop needs, and its
// text names what is dragged.
class SQDragItem : public QMimeData {
public:
    explicit SQDragItem(const SQBrowserItem& item);

    const ItemKind kind;
    const std::string file;
    const std::string importPlugin;
};
