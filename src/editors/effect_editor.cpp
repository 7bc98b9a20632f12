/*
 * Edits the settings of one video effect beside a preview and, on a clip, the start and end of its
 * stretch. Setting changes stay in a copy until edit() stores them after OK, while a valid stretch
 * goes straight into the module. Both ask for a new preview, which sampleJob or clipJob packs as a
 * job with its own copy of the values.
 */
#include "editors/effect_editor.h"

#include "controls/fields.h"
#include "controls/settings_panel.h"
#include "controls/widgets.h"
#include "core/commands.h"
#include "core/workers.h"
#include "editors/layouts.h"
#include "platform/window_id.h"
#include "render/effect_chain.h"

#include <QGroupBox>
#include <QLabel>

namespace {

namespace Id {
enum : int {
    window = 19100,
    settingsSide = 19101,
    client = 19102,
    previewSide = 19103,
    sourceChoice = 19106,
    picture = 19107,
    windowGroup = 19109,
    start = 19110,
    end = 19111,
    startLabel = 19112,
    endLabel = 19113,
};
} // namespace Id

SQImageBuffer renderEffect(SQVideoEffectModule& module, const Bytes& values, const SQImage& source,
                           int progress)
{
    SQImageBuffer out(static_cast<int>(source.width), static_cast<int>(source.height));
    // The module is shared with other users of the effect, so it is locked while the plug-in
    // renders. The output buffer, as large as the source, is made before that.
    const std::scoped_lock use(module);
    module.generateVideoEffect(values, source, out, progress);
    return out;
}

} // namespace

SQVideoEffectEditor::SQVideoEffectEditor(QWidget* owner, SQVideoEffectModule& module,
                                         const OptionalClip& edited)
    : SQPreviewEditor({Id::window, Id::client, Id::previewSide, Id::picture, Id::sourceChoice},
                      owner, module, SQ_EFFECT_END, edited),
      module(module), settings(module.copyOfSettings())
{
    showBesidePreview(makeSettings());
}

bool SQVideoEffectEditor::edit()
{
    // The stretch may change while the dialog runs, so comparing with this pair tells after a
    // Cancel whether the module differs. If 0 to 50 became 10 to 50, the answer is true despite
    // the Cancel.
    const std::pair windowBefore(module.effectStart, module.effectEnd);
    runModal();
    if (!isAccepted())
        return std::pair(module.effectStart, module.effectEnd) != windowBefore;
    // Taken after the dialog has ended, so the workers are not held from here while the user is
    // editing.
    const SQWorkerHold hold;
    module.values = values();
    return true;
}

QWidget* SQVideoEffectEditor::makeSettings()
{
    auto* side = withId(Id::settingsSide, new QGroupBox);
    // Without settings panel stays null, and asColumn turns that into a gap.
    if (settings) {
        side->setTitle(QString::fromStdString(fieldText(settings->description().title)));
        panel = new SQModuleSettingsPanel(*this, settings->description(), Command::settingChanged);
    }
    return asColumn(side, {panel, nullptr, clip ? makeWindowFields() : nullptr});
}

QWidget* SQVideoEffectEditor::makeWindowFields()
{
    startField = makeTimeField(Id::start, module.effectStart);
    endField = makeTimeField(Id::end, module.effectEnd);
    return asGrid(makeGroup(Id::windowGroup),
                  {{makeLabel(Id::startLabel), startField}, {makeLabel(Id::endLabel), endField}});
}

SQTimecodeField* SQVideoEffectEditor::makeTimeField(int id, SQTimecode time)
{
    auto* field = new SQTimecodeField(id);
    time.setFrameRate(clip->length.frameRate);
    field->setValue(time);
    field->setChangeHandler([this] { handleWindowChange(); });
    return field;
}

bool SQVideoEffectEditor::handleCommand(int command)
{
    if (command == Command::settingRadioChosen) {
        // The plug-in gets the settings copy itself and may alter it, so the panel takes over the
        // values again before the preview is requested.
        module.askPlugin(*settings, panel->chosenRadio);
        panel->applyValues();
    } else if (command != Command::settingChanged) {
        return SQPreviewEditor::handleCommand(command);
    }
    requestPreview();
    return true;
}

void SQVideoEffectEditor::handleWindowChange()
{
    const SQTimecode start = startField->value();
    const SQTimecode end = endField->value();
    // An invalid stretch is ignored and the module keeps the last valid one. On a clip of 50
    // frames, 10 to 60 is turned down, while 10 to 10 is accepted.
    if (start > end || end > clip->length)
        return;
    const SQWorkerHold hold;
    module.effectStart = start;
    module.effectEnd = end;
    requestPreview();
}

Bytes SQVideoEffectEditor::values() const
{
    // A module without a settings copy hands back its own bytes, so storing them on OK changes
    // nothing.
    return settings ? settings->values() : module.values;
}

SQPreviewEditor::RenderJob SQVideoEffectEditor::sampleJob(int position) const
{
    // The job owns a copy of the values, as the user may change the settings before it runs. The
    // slider position itself serves as the progress.
    return [&module = module, values = values(), source = sample, position] {
        return renderEffect(module, values, *source, position);
    };
}

SQPreviewEditor::RenderJob SQVideoEffectEditor::clipJob(int, SQTimecode intoClip) const
{
    // Frame and progress are fixed when the job is made; the picture is fetched when it runs.
    // Without a progress value the source picture is shown with no effect applied.
    return [&module = module, values = values(), frame = frameOf(*clip, clip->inPoint + intoClip),
            progress = effectProgress(module.effectStart, module.effectEnd, intoClip)] {
        SQImageBuffer source = frame.fetch(SQClipFrame::Finish::raw);
        return progress ? renderEffect(module, values, source, *progress) : std::move(source);
    };
}
