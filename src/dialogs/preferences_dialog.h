#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"
#include "plugins/plugin_scan.h"

class SQPreferencesDialog : public SQDialog {
public:
    SQPreferencesDialog(QWidget* owner, const SQProjectSettings& settings,
                        const SQModuleList& moduleList);

    // After the run: stores the language and takes the accepted values into settingsCopy, which the
    // caller then makes the project's. True when a project value has changed.
    bool apply();

    SQProjectSettings settingsCopy;
};
