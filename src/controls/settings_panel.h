#pragma once

#include "controls/dialog.h"

#include <korvanite_plugin.h>

// The controls of a plug-in's settings, kept in step with the description, which is the caller's
// own copy (SQDescriptionCopy) and outlives the panel's use.
class SQModuleSettingsPanel : public QWidget {
public:
    // Posts notifyCommand, unless it is 0, after every change, or Command::settingRadioChosen.
    SQModuleSettingsPanel(SQCommandTarget& owner, SQSettingsDescription& description,
                          int notifyCommand);

    // Shows the description's values after someone else has changed them.
    void applyValues();

    int chosenRadio = 0;
};

class SQModuleSettingsDialog : public SQDialog {
public:
    SQModuleSettingsDialog(QWidget* owner, SQSettingsDescription& description, bool withCancel);
};
