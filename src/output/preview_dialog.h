#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"

class SQAudioPane;
class SQVideoPane;

// Renders a stretch of the time line to a temporary file and plays it. The caller holds the
// workers.
class SQPreviewDialog : public SQDialog {
public:
    SQPreviewDialog(QWidget* owner, SQProjectSettings& settings, SQVideoPane& videoPane,
                    SQAudioPane& audioPane);
};
