#pragma once

#include "editors/two_list_dialog.h"
#include "model/object.h"

// A clip's chain of video effects.
class SQVideoEffectDialog : public SQTwoListDialog {
public:
    SQVideoEffectDialog(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
                        const SQModuleList& effectList);

private:
    bool addToClip(int availableRow) override;
    void removeFromClip(int usedRow) override;
    bool editSettings(int usedRow) override;

    const SQProjectSettings& project;
    SQObject& clip;
    std::vector<std::unique_ptr<SQVideoEffectModule>> modules; // the available ones, by row
};
