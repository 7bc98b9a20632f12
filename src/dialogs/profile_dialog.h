#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"

// The format profiles of a new project. However it is closed, it writes the chosen one to settings.
class SQProfileDialog : public SQDialog {
public:
    SQProfileDialog(QWidget* owner, SQProjectSettings& settings);
};
