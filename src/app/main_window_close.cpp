/*
 * Ends the window on a close event or in the destructor, whichever comes first; the closing hold
 * also marks that this has happened, so it happens once.
 */
#include "app/main_window.h"

#include <QCloseEvent>

SQMainWindow::~SQMainWindow()
{
    shutDown();
}

void SQMainWindow::closeEvent(QCloseEvent* event)
{
    if (closing)
        return;
    event->ignore();
    if (pauseDepth > 0)
        return;
    cancelDrag();
    if (!mayReplaceProject())
        return;
    shutDown();
    event->accept();
    if (onClosed)
        onClosed();
}

void SQMainWindow::shutDown()
{
    if (closing)
        return;
    endDrag();
    moduleBrowser.shutDown();
    closing.emplace();
    drawingThread.stop();
    videoPane.stopRenderThread();
    moduleBrowser.hide();
    viewer.hide();

    clipboard.clear();
    // Both refer to tracks or clips that are removed next.
    selectionTrack = nullptr;
    hover = {};
    videoPane.trackSet.removeAllTracks();
    audioPane.trackSet.removeAllTracks();
}
