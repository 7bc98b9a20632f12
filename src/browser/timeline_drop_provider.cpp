/*
 * Lets panes of the main window accept items dragged from the browser. It watches the panes as an
 * event filter, accepts drags that carry an SQDragItem, and on a drop stores what was dropped in
 * the shared request before posting the command that reads it.
 */
#include "browser/timeline_drop_provider.h"

#include "browser/drag_item.h"
#include "core/commands.h"

#include <QDropEvent>

namespace {

// Importers and exporters have no command, so dropping one is refused.
std::optional<int> dropCommandOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::transition: return Command::dropTransition;
    case ItemKind::effect: return Command::dropEffect;
    case ItemKind::path: return Command::dropPath;
    case ItemKind::file: return Command::insertPendingFiles;
    case ItemKind::importOrExport: break;
    }
    return std::nullopt;
}

} // namespace

SQTimelineDropProvider::SQTimelineDropProvider(SQCommandTarget& mainWindow,
                                               SQPendingRequest& pending)
    : mainWindow(mainWindow), pending(pending)
{
}

void SQTimelineDropProvider::handleEventsFor(QWidget& pane)
{
    pane.setAcceptDrops(true);
    pane.installEventFilter(this);
}

bool SQTimelineDropProvider::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // In Qt the enter and move events derive from QDropEvent, so one cast serves all three. A drag
    // from another program has no SQDragItem and gives null.
    const auto* item = dynamic_cast<const SQDragItem*>(static_cast<QDropEvent*>(event)->mimeData());
    // While the drag moves, any item is accepted; drop is called for the drop event alone and can
    // still refuse.
    event->setAccepted(item && (type != QEvent::Drop || drop(*item)));
    return true;
}

// The command is posted, so that it is handled after the drag has ended.
bool SQTimelineDropProvider::drop(const SQDragItem& item)
{
    const auto command = dropCommandOf(item.kind);
    if (!command)
        return false;
    // A file goes into the file list with its import plug-in; for the other kinds the item's file
    // takes the plug-in's place.
    if (item.kind == ItemKind::file)
        pending = {{item.file}, item.importPlugin};
    else
        pending = {{}, item.file};
    mainWindow.postCommand(*command);
    return true;
}
