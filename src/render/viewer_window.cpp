/*
 * Sets up a small window filled by one canvas and paints frames onto it directly from the calling
 * thread. Frames that arrive while the window is hidden are dropped. A pause command disables the
 * canvas until the resume command comes.
 */
#include "render/viewer_window.h"

#include "controls/painter.h"
#include "core/commands.h"
#include "platform/desktop.h"
#include "render/track_pane.h"

#include <QVBoxLayout>

namespace {

constexpr QSize firstSize(160, 100);

QRect areaOf(const SQPainter& painter)
{
    return {0, 0, painter.width(), painter.height()};
}

} // namespace

SQViewerWindow::SQViewerWindow(QWidget* owner, SQCommandTarget& mainWindow)
    : SQFrame(frameId, owner), canvas(new SQSurface(canvasId, this, toQColor(paneColor)))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(canvas);
    canvas->setPaintHandler([&mainWindow] { mainWindow.postCommand(Command::renderForViewer); });
    resize(firstSize);
    centreOver(*this, owner ? owner->geometry() : desktopArea());
}

void SQViewerWindow::showFrame(SQTimecode time, const SQImage& image)
{
    if (!shown)
        return;
    // Qt lets widgets be changed only in the GUI thread, so the title goes through post(). The
    // time is captured by value because this call may have returned by then.
    if (!renderHold)
        post([this, time] { setWindowTitle(QString::fromStdString(time.toText())); });
    SQPainter painter(*canvas);
    painter.drawImage(areaOf(painter), image);
}

void SQViewerWindow::clearView()
{
    SQPainter painter(*canvas);
    painter.fillRect(areaOf(painter), paneColor);
}

bool SQViewerWindow::handleCommand(int command)
{
    if (command != Command::pauseTool && command != Command::resumeTool)
        return false;
    canvas->setEnabled(command == Command::resumeTool);
    return true;
}
