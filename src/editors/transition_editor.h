#pragma once

#include "editors/preview_editor.h"
#include "platform/files.h"

class SQTransitionModule;
class SQVideoPane;

// Sets up a transition that has no dialog of its own.
class SQTransitionEditor : public SQPreviewEditor {
public:
    // On the plug-in's defaults.
    SQTransitionEditor(QWidget* owner, SQTransitionModule& module);

    // On a clip of the pane's transition track. The tracks must not change meanwhile.
    SQTransitionEditor(QWidget* owner, const SQObject& clip, const SQVideoPane& videoPane);

    // The settings block as it has been edited.
    Bytes settings() const;

private:
    SQTransitionEditor(QWidget* owner, SQTransitionModule& module, const OptionalClip& edited,
                       const SQVideoPane* videoPane);

    QWidget* makeOrderChoice();
    QWidget* makeNumbers();
    QWidget* makeDirectionChoice();
    QWidget* makeOption();
    QWidget* makeCustomControl();
    QWidget* makePresets();
    QRadioButton* makeChoice(int id, std::int32_t& field, int value, bool chosen);
    QWidget* makeNumber(int id, std::int32_t& field, int minimum, int maximum);
    void change(std::int32_t& field, int value);

    RenderJob sampleJob(int position) const override;
    RenderJob clipJob(int position, SQTimecode intoClip) const override;

    SQTransitionModule& module;
    const SQVideoPane* const videoPane;
    const Bytes initialSettings;
    SQTransitionGUI record;
    const SQSharedPicture sampleA = loadSample("trnprv_a.bmp", "8va.bmp");
    const SQSharedPicture sampleB = loadSample("trnprv_b.bmp", "8vb.bmp");
    QRadioButton* useBlackToWhite;
};
