#pragma once

#include "core/timecode.h"
#include "platform/frame.h"

#include <korvanite_plugin.h>

// The monitor that shows the frame at the play position. It keeps no picture: a paint request posts
// Command::renderForViewer to the main window. Closing only hides it.
class SQViewerWindow : public SQFrame {
public:
    SQViewerWindow(QWidget* owner, SQCommandTarget& mainWindow);

    // Any thread.
    void showFrame(SQTimecode time, const SQImage& image);
    void clearView();
};
