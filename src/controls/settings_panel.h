#pragma once

#include "controls/dialog.h"

#include <korvanite_plugin.h>

#include <map>

class QLabel;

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

private:
    struct Control {
        QWidget* widget = nullptr;
        std::function<void()> showValue = {};
        QLabel* label = nullptr;
    };

    QWidget* makeGroupBox(SQSettingsGroup& group);
    Control makeControl(SQSettingsGroup& group, SQSettingsItem& item);
    Control makeNumber(SQSettingsItem& item);
    Control makeSwitch(SQSettingsItem& item);
    Control makeRadio(SQSettingsGroup& group, SQSettingsItem& item);
    Control makeColor(SQSettingsItem& item);
    Control makeDirection(SQSettingsItem& item);
    Control makeChoice(SQSettingsItem& item);

    void changeValue(SQSettingsItem& item, int value);
    void chooseRadio(SQSettingsGroup& group, SQSettingsItem& chosen);
    void applyDependencies(const SQSettingsItem& item);
    void enableItem(const SQSettingsItem& item, bool enabled);

    SQCommandTarget& owner;
    SQSettingsDescription& description;
    const int notifyCommand;
    std::map<const SQSettingsItem*, Control> controls;
};

class SQModuleSettingsDialog : public SQDialog {
public:
    SQModuleSettingsDialog(QWidget* owner, SQSettingsDescription& description, bool withCancel);

protected:
    bool handleCommand(int command) override;

private:
    SQSettingsDescription& description;
    SQModuleSettingsPanel* panel;
};
