#pragma once

#include "core/timecode.h"
#include "platform/frame.h"

#include <korvanite_plugin.h>

class SQSurface;

// The monitor that shows the frame at the play position. It keeps no picture: a paint request posts
// Command::renderForViewer to the main window. Closing only hides it.
class SQViewerWindow : public SQFrame {
public:
    enum Id : int { frameId = 18100, canvasId = 18101 };

    SQViewerWindow(QWidget* owner, SQCommandTarget& mainWindow);

    // Any thread.
    void showFrame(SQTimecode time, const SQImage& image);
    void clearView();

private:
    bool handleCommand(int command) override;
    void handleEscape() override {}
    void showEvent(QShowEvent*) override { shown = true; }
    void hideEvent(QHideEvent*) override { shown = false; }

    SQSurface* canvas;
    std::atomic<bool> shown = false;
};
