#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"

class SQAudioPane;
class SQVideoPane;

// Renders the project to a file. It edits settings.exportParams; the caller holds the workers.
class SQExportDialog : public SQDialog {
public:
    SQExportDialog(QWidget* owner, SQProjectSettings& settings, SQVideoPane& videoPane,
                   SQAudioPane& audioPane);
};
