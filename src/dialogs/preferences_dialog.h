#pragma once

#include "controls/dialog.h"
#include "core/project_settings.h"
#include "plugins/plugin_scan.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class SQColorSwatch;
class SQSpinField;

class SQPreferencesDialog : public SQDialog {
public:
    SQPreferencesDialog(QWidget* owner, const SQProjectSettings& settings,
                        const SQModuleList& moduleList);

    // After the run: stores the language and takes the accepted values into settingsCopy, which the
    // caller then makes the project's. True when a project value has changed.
    bool apply();

    SQProjectSettings settingsCopy;

private:
    QWidget* makeProjectPage();
    QWidget* makeUndoPage();
    QWidget* makeImportPage();
    QWidget* makeTracksPage();
    QWidget* makeLanguagePage();
    void takePreferredImport();

    const std::vector<SQMediaImporter> importers; // the entries of importList

    SQSpinField* extraTracks;
    SQSpinField* frameRate;
    SQColorSwatch* background;
    SQSpinField* pictureWidth;
    SQSpinField* pictureHeight;
    SQSpinField* undoDepth;
    QComboBox* importList;
    QCheckBox* plainTracks;
    QRadioButton* german;
};
