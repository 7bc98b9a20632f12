/*
 * Declares the dialog that gives a clip its path module, takes it back or opens its settings,
 * working directly on the caller's clip and project, which must outlive the dialog.
 */
#pragma once

#include "editors/two_list_dialog.h"
#include "model/object.h"

// A clip's one motion path.
class SQPathDialog : public SQTwoListDialog {
public:
    SQPathDialog(QWidget* owner, const SQProjectSettings& project, SQObject& clip,
                 const SQModuleList& pathList);

private:
    bool addToClip(int availableRow) override;
    void removeFromClip(int usedRow) override;
    bool editSettings(int usedRow) override;

    const SQProjectSettings& project;
    SQObject& clip;
    std::vector<std::unique_ptr<SQPathModule>> modules; // the available ones, by row
};
