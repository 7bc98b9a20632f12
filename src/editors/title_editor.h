/*
 * Declares the dialog that edits one SQTitle, held by value, next to a preview window that it also
 * owns. The helpers that make spin boxes, swatches, place lists and switches take a reference to a
 * single field, and change() takes such a reference with its new value. The title must therefore
 * stay where it is for as long as a control's handler can still reach it.
 */
#pragma once

#include "controls/dialog.h"
#include "editors/title_preview.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SQButtonBar;

// The text, looks and motion of a title, with a preview window beside it.
class SQTitleEditor : public SQDialog {
public:
    SQTitleEditor(QWidget* owner, const SQProjectSettings& project, SQTitle initial);

    // Runs the editor; the title's settings block when it was left with OK.
    std::optional<Bytes> edit();

private:
    struct Placement;

    QWidget* makeTextField();
    QWidget* makeFontRow();
    QWidget* makeAlignmentButtons();
    QWidget* makeColorRows();
    QWidget* makeAnimationArea();
    QWidget* makePlacement(const Placement& placement);
    QWidget* makeAntiAliasRow();
    QWidget* makeButtons();
    QWidget* makeSpin(int id, std::int32_t& field, int minimum, int maximum);
    QWidget* makeSwatch(int id, SQTitleColor& color);
    QWidget* makePlaceList(int id, std::int32_t& field, int firstEntryText);
    QCheckBox* makeSwitch(int id, std::int32_t& field, bool tickedMeansZero);

    bool handleCommand(int command) override;
    bool handleClose() override;
    void change(std::int32_t& field, int value);
    void updateControls();

    void requestPreview();
    void playOrStop();
    void playAnimation(const SQTitle& played);
    void animationEnded();

    SQTitle title;
    QLabel* fontLabel = nullptr;
    QWidget* outlineWidth = nullptr;
    std::vector<QWidget*> animationControls;
    SQButtonBar* buttons = nullptr;
    QPushButton* playButton = nullptr;
    bool playing = false;
    bool closing = false;
    SQTitlePreview preview;
    SQEvent stopPlaying;
    // Declared last and so destroyed first, while the title, the preview and the event still exist
    // for whatever the thread does as it ends.
    SQCatchUpThread worker;
};
