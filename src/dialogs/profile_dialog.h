/*
 * Declares the dialog that edits format profiles in memory and applies the one chosen last to
 * settings owned by the caller.
 */
#pragma once

#include "controls/dialog.h"
#include "dialogs/format_profile.h"

class QComboBox;
class QRadioButton;
class SQSpinField;

// The format profiles of a new project. However it is closed, it writes the chosen one to settings.
class SQProfileDialog : public SQDialog {
public:
    SQProfileDialog(QWidget* owner, SQProjectSettings& settings);

protected:
    bool handleCommand(int command) override;
    bool handleClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* makeListRow();
    QWidget* makePictureGroup();
    QWidget* makeSoundGroup();

    void showList(std::size_t selected);
    void showProfile(std::size_t index);
    void rename(const QString& name);
    void copyProfile();
    void deleteProfile();
    void saveProfiles();

    // The reference holds only until profiles gains or loses an element, so it should be fetched
    // anew after that.
    SQFormatProfile& current() { return profiles[currentProfile]; }

    // Written on closing, so it must outlive the dialog.
    SQProjectSettings& projectSettings;
    std::vector<SQFormatProfile> profiles = readProfiles(); // never empty
    // Also the index of the entry in list; it must stay below profiles.size().
    std::size_t currentProfile = 0;

    QComboBox* list;
    SQSpinField* widthField;
    SQSpinField* heightField;
    SQSpinField* projectRateField;
    SQSpinField* exportRateField;
    QComboBox* sampleRateList;
    QRadioButton* mono;
    QRadioButton* stereo;
    QRadioButton* eightBits;
    QRadioButton* sixteenBits;
};
