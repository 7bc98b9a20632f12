#pragma once

#include "editors/preview_editor.h"
#include "plugins/effect_module.h"

class SQModuleSettingsPanel;
class SQTimecodeField;

// The plug-in's settings of one effect and, on a clip, the stretch in which it applies. A valid
// stretch goes into the module as soon as it is typed, and stays there on Cancel.
class SQVideoEffectEditor : public SQPreviewEditor {
public:
    SQVideoEffectEditor(QWidget* owner, SQVideoEffectModule& module, const OptionalClip& edited);

    // Runs the editor and stores the settings on OK. True when the module may have changed.
    bool edit();

private:
    QWidget* makeSettings();
    QWidget* makeWindowFields();
    SQTimecodeField* makeTimeField(int id, SQTimecode time);
    bool handleCommand(int command) override;
    void handleWindowChange();
    Bytes values() const;

    RenderJob sampleJob(int position) const override;
    RenderJob clipJob(int position, SQTimecode intoClip) const override;

    SQVideoEffectModule& module;
    const std::unique_ptr<SQDescriptionCopy> settings; // null: the plug-in has none
    const SQSharedPicture sample = loadSample("vfxprv.bmp", "8fx.bmp");
    SQModuleSettingsPanel* panel = nullptr;
    SQTimecodeField* startField = nullptr;
    SQTimecodeField* endField = nullptr;
};
