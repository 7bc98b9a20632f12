#pragma once

#include "core/pending_request.h"
#include "platform/command_target.h"

#include <QObject>

class QWidget;
class SQDragItem;

// Takes the browser's items on the panes: a drop fills the request and posts its command.
class SQTimelineDropProvider : public QObject {
public:
    SQTimelineDropProvider(SQCommandTarget& mainWindow, SQPendingRequest& pending);

    void handleEventsFor(QWidget& pane);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool drop(const SQDragItem& item);

    SQCommandTarget& mainWindow;
    SQPendingRequest& pending;
};
