/*
 * Edits a transition's settings through controls bound to one SQTransitionGUI record, with a
 * preview that follows each change. The record is read from the settings block once, at
 * construction, and settings() writes it back into a copy of that block. Each change stores its
 * value and then asks for a new preview. The preview comes from a job, built by sampleJob() or
 * clipJob(), that carries its own copy of the settings, so later edits don't alter a job already
 * made.
 */
#include "editors/transition_editor.h"

#include "controls/buttons.h"
#include "controls/color_swatch.h"
#include "controls/widgets.h"
#include "editors/editor_controls.h"
#include "editors/layouts.h"
#include "plugins/transition_module.h"
#include "render/effect_chain.h"
#include "render/video_pane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

namespace Id {
enum : int {
    window = 18300,
    client = 18301,
    picture = 18302,
    directionGroup = 18303,
    previewSide = 18304,
    settingsSide = 18305,
    numbersGroup = 18306,
    columns = 18311,
    option = 18311,
    rows = 18312,
    columnsLabel = 18313,
    rowsLabel = 18314,
    firstDirection = 18315,
    optionText = 18320,
    fromB = 18322,
    fromA = 18323,
    presetGroup = 18324,
    firstPreset = 18325,
    customGroup = 18333,
    colorField = 18334,
    borderWidth = 18335,
    customLabel = 18336,
    sourceChoice = 18338,
    blackToWhite = 18341,
    borderCaption = 18342,
    backgroundText = 18343,
    colorText = 18344,
    borderText = 18345,
    orderGroup = 20401,
    borderWidthLabel = 20402,
};
} // namespace Id

constexpr int mostTiles = 8;
constexpr int widestBorder = 10;
constexpr QSize presetButtonSize(40, 40);

// A preset's picture covers nearly all that would show its button as latched.
constexpr char chosenPresetStyle[] = "QToolButton:checked { border: 3px solid palette(highlight) }";

// The clip's block is used only if it can be read as a transition record. With no clip, or with an
// unreadable block, the module's own settings take its place.
Bytes usableSettings(SQTransitionModule& module, const SQObject* clip)
{
    return clip && readTransitionRecord(clip->settings()) ? clip->settings() : module.getSettings();
}

int customLabelText(int customKind)
{
    switch (customKind) {
    case SQ_CUSTOM_BACKGROUND: return Id::backgroundText;
    case SQ_CUSTOM_BORDER: return Id::borderText;
    default: return Id::colorText;
    }
}

SQImageBuffer renderTransition(SQTransitionModule& module, const Bytes& settings, int progress,
                               const SQImage& a, const SQImage& b)
{
    SQImageBuffer out(static_cast<int>(a.width), static_cast<int>(a.height));
    // Held for the whole call, so that the module isn't used at the same time by others that take
    // its lock. The output has the size of picture a.
    const std::scoped_lock use(module);
    module.generateTransition(settings, progress, a, b, out);
    return out;
}

} // namespace

// Without a clip there is no pane either, so videoPane stays null.
SQTransitionEditor::SQTransitionEditor(QWidget* owner, SQTransitionModule& module)
    : SQTransitionEditor(owner, module, {}, nullptr)
{
}

// The clip's module is dereferenced at once, so the clip must hold an SQTransitionModule. The clip
// and the pane are kept by reference or pointer and must outlive the editor.
SQTransitionEditor::SQTransitionEditor(QWidget* owner, const SQObject& clip,
                                       const SQVideoPane& videoPane)
    : SQTransitionEditor(owner, *clip.moduleAs<SQTransitionModule>(),
                         ClipInProject{clip, videoPane.project()}, &videoPane)
{
}

// Members are initialised in the order of the class declaration: initialSettings has to stand
// before record, which is read from it. If even that block can't be read, the controls start from
// a value-initialised record.
SQTransitionEditor::SQTransitionEditor(QWidget* owner, SQTransitionModule& module,
                                       const OptionalClip& edited, const SQVideoPane* videoPane)
    : SQPreviewEditor({Id::window, Id::client, Id::previewSide, Id::picture, Id::sourceChoice},
                      owner, module, SQ_TRANSITION_END, edited),
      module(module), videoPane(videoPane), initialSettings(usableSettings(module, clip)),
      record(readTransitionRecord(initialSettings).value_or(SQTransitionGUI{})),
      useBlackToWhite(makeRadioButton(Id::blackToWhite))
{
    addSource(useBlackToWhite);
    showBesidePreview(
        asColumn(makeHolder(Id::settingsSide),
                 {makeOrderChoice(), asRow(new QWidget, {makeNumbers(), makeDirectionChoice()}),
                  makeOption(), makeCustomControl(), makePresets(), nullptr}));
}

Bytes SQTransitionEditor::settings() const
{
    // Starting from the initial block keeps whatever writeTransitionRecord() doesn't overwrite.
    Bytes block = initialSettings;
    writeTransitionRecord(block, record);
    return block;
}

// The choice is stored as a flag: fromA writes 0 to record.swapped and fromB writes 1. When the
// editor opens, any value other than 0 shows as fromB.
QWidget* SQTransitionEditor::makeOrderChoice()
{
    return asRow(makeGroup(Id::orderGroup),
                 {makeChoice(Id::fromA, record.swapped, 0, !record.swapped),
                  makeChoice(Id::fromB, record.swapped, 1, record.swapped), nullptr});
}

QWidget* SQTransitionEditor::makeNumbers()
{
    QWidget* group = asGrid(
        makeGroup(Id::numbersGroup),
        {{makeLabel(Id::columnsLabel), makeNumber(Id::columns, record.firstNumber, 1, mostTiles)},
         {makeLabel(Id::rowsLabel), makeNumber(Id::rows, record.secondNumber, 1, mostTiles)}});
    // Only disabled when the transition has no use for numbers, so the layout stays the same for
    // every transition.
    group->setEnabled(record.usesNumbers);
    return group;
}

QWidget* SQTransitionEditor::makeDirectionChoice()
{
    // The control's number follows from the direction's value, so direction 2 gets 18315 + 2 =
    // 18317. When the transition uses no direction, no button starts out chosen, whatever the
    // record holds.
    const auto choice = [this](int direction) {
        return makeChoice(Id::firstDirection + direction, record.direction, direction,
                          record.usesDirection && record.direction == direction);
    };
    QWidget* group =
        asGrid(makeGroup(Id::directionGroup), {{choice(SQ_FROM_LEFT), choice(SQ_FROM_RIGHT)},
                                               {choice(SQ_FROM_TOP), choice(SQ_FROM_BOTTOM)}});
    group->setEnabled(record.usesDirection);
    return group;
}

QWidget* SQTransitionEditor::makeOption()
{
    QCheckBox* box = makeCheckBox(Id::option, Id::optionText);
    box->setEnabled(record.offersOption);
    // Set before the handler is connected, so showing the stored state neither writes to the
    // record nor asks for a preview. Only a stored 1 counts as ticked; a toggle writes 1 or 0.
    box->setChecked(record.offersOption && record.option == 1);
    connect(box, &QCheckBox::toggled, [this](bool on) { change(record.option, on); });
    return box;
}

QWidget* SQTransitionEditor::makeCustomControl()
{
    // The callback stores all three parts before it asks for a preview, so no job is built from a
    // half-changed colour.
    auto* swatch = new SQColorSwatch(Id::colorField, SQColorSwatch::Opens::onDoubleClick,
                                     [this](SQColor color) {
                                         record.red = color.red;
                                         record.green = color.green;
                                         record.blue = color.blue;
                                         requestPreview();
                                     });
    swatch->setColor(SQColor::of(record.red, record.green, record.blue));
    QLabel* label = makeLabel(Id::customLabel, customLabelText(record.customKind));

    // A border has a width from 0 to 10 next to its colour and stands in a captioned group. The
    // other kinds need just a label and the swatch.
    QWidget* group = record.customKind == SQ_CUSTOM_BORDER
                         ? asRow(makeGroup(Id::customGroup, Id::borderCaption),
                                 {makeLabel(Id::borderWidthLabel),
                                  makeNumber(Id::borderWidth, record.customNumber, 0, widestBorder),
                                  label, swatch, nullptr})
                         : asRow(makeHolder(Id::customGroup), {label, swatch, nullptr});
    // Hidden explicitly, since Qt then keeps it hidden when the window around it is shown.
    if (!record.hasCustomControl)
        group->hide();
    return group;
}

QWidget* SQTransitionEditor::makePresets()
{
    QWidget* group = asRow(makeGroup(Id::presetGroup), {});
    auto* buttons = new QButtonGroup(group);
    // Presets count from 1 and their bitmaps from 0: preset 3 takes presetBitmaps[2] and control
    // number 18327. A bitmap number of 0 means there is no such preset, so its button is disabled
    // and can't start out checked.
    for (int preset = 1; preset <= SQ_TRANSITION_PRESETS; ++preset) {
        const int bitmapId = record.presetBitmaps[preset - 1];
        auto* button = new SQCustomButton(Id::firstPreset + preset - 1, presetButtonSize,
                                          bitmapId ? module.bitmap(bitmapId) : QImage());
        button->setStyleSheet(chosenPresetStyle);
        button->setEnabled(bitmapId);
        button->setDown(!bitmapId); // an empty socket
        button->setChecked(bitmapId && record.preset == preset);
        // The preset number becomes the button's id in the group, which is what idClicked delivers
        // below.
        buttons->addButton(button, preset);
        group->layout()->addWidget(button);
    }
    connect(buttons, &QButtonGroup::idClicked,
            [this](int preset) { change(record.preset, preset); });
    return group;
}

QRadioButton* SQTransitionEditor::makeChoice(int id, std::int32_t& field, int value, bool chosen)
{
    // setChecked() doesn't emit clicked, so the first selection leaves the field as it was read.
    // The handler keeps a reference to the field, which therefore has to be a member such as those
    // of record, never a local.
    QRadioButton* button = makeRadioButton(id);
    button->setChecked(chosen);
    connect(button, &QRadioButton::clicked, [this, &field, value] { change(field, value); });
    return button;
}

QWidget* SQTransitionEditor::makeNumber(int id, std::int32_t& field, int minimum, int maximum)
{
    return makeSpinFor(field, id, minimum, maximum, [this] { requestPreview(); });
}

// The value must be stored before the request, because a job copies the settings when it is built.
void SQTransitionEditor::change(std::int32_t& field, int value)
{
    field = value;
    requestPreview();
}

SQPreviewEditor::RenderJob SQTransitionEditor::sampleJob(int position) const
{
    const bool plain = useBlackToWhite->isChecked();
    // Settings and picture handles are captured by value, so the job reads no control when it
    // runs. The module is captured by reference and has to outlive the job. The slider position
    // serves directly as the progress.
    return [&module = module, settings = settings(), position,
            a = plain ? plainSample(Colors::black) : sampleA,
            b = plain ? plainSample(Colors::white) : sampleB] {
        return renderTransition(module, settings, position, *a, *b);
    };
}

// Needs both clip and videoPane, which only the constructor for a clip supplies. The position is
// ignored in favour of the time: a clip that starts at 100, looked at 25 into it, gives t = 125.
SQPreviewEditor::RenderJob SQTransitionEditor::clipJob(int, SQTimecode intoClip) const
{
    const SQTimecode t = clip->start + intoClip;
    // The tracks are searched here, while the job is being built; only fetching the frame is left
    // for the job itself. Where a track has nothing at t, a white picture of the clip's size
    // stands in, so the transition gets two inputs in every case.
    const auto pictureOn = [this, t](const SQTrack& track) -> RenderJob {
        const SQClip beneath = track.findObjectAt(t);
        if (!beneath)
            return [size = clipPictureSize] { return filledImage(size, Colors::white); };
        return [frame = frameOf(*beneath, beneath->localTime(t))] {
            return frame.fetch(SQClipFrame::Finish::postProcessed);
        };
    };
    return [&module = module, settings = settings(), progress = transitionProgress(*clip, t),
            a = pictureOn(videoPane->trackVa()), b = pictureOn(videoPane->trackVb())] {
        return renderTransition(module, settings, progress, a(), b());
    };
}
