#pragma once

#include "controls/dialog.h"
#include "model/object.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class SQTimecodeField;
class SQTrack;
class SQTrackSet;

// Changes the clip when it is accepted, holding the workers meanwhile; with invalid times it only
// renames it. The caller recomputes the project's end and has the transitions' previews drawn
// again.
class SQClipPropertiesDialog : public SQDialog {
public:
    SQClipPropertiesDialog(QWidget* owner, SQClip clip, SQTrackSet& videoSet, SQTrackSet& audioSet);

protected:
    bool handleClose() override;

private:
    QLayout* makeTimeGroups();
    void checkTimes();
    bool isFree(SQTimecode from, SQTimecode to) const;
    void showEnd();
    void refuseTimes(int reasonText);
    void placeClip(const SQClipTimes& newTimes);

    const SQClip clip;
    std::vector<SQTrack*> tracks;     // those that hold the clip
    std::optional<SQClipTimes> times; // none while the fields hold invalid ones

    QLineEdit* nameField;
    SQTimecodeField* startField;
    QLabel* endText;
    SQTimecodeField* inField;
    SQTimecodeField* outField;
    QCheckBox* lockBox;
};
