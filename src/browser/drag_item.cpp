/*
 * Copies out of a browser item what a drop needs and sets the drag's text, which is the bare path
 * for a media file and a path with a prefix for a transition, effect or path.
 */
#include "browser/drag_item.h"

namespace {

std::string dragTextOf(const SQBrowserItem& item)
{
    switch (item.kind) {
    case ItemKind::transition: return "Transition: " + item.file;
    case ItemKind::effect: return "Effect: " + item.file;
    case ItemKind::path: return "Path: " + item.file;
    case ItemKind::file: return item.file;
    case ItemKind::importOrExport: break;
    }
    // Import and export modules have no text of their own, yet they can still be made into a drag
    // item.
    return "INVALID OPERATION";
}

} // namespace

SQDragItem::SQDragItem(const SQBrowserItem& item)
    : kind(item.kind), file(item.file), importPlugin(item.importPlugin)
{
    setText(QString::fromStdString(dragTextOf(item)));
}
