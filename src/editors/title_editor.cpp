/*
 * Edits a title's text, font, colours and placement while a separate preview window shows the
 * result. The controls write straight into the title member, then call requestPreview(), which
 * hands a copy to the worker. Playing runs on the same worker: playOrStop() sets playing and
 * starts it, stopPlaying ends it early, and animationEnded() is posted back to clear the flag.
 * While playing is set, still previews are held back and OK and Cancel are disabled. edit()
 * returns the finished block, or nothing when the dialog was not accepted.
 */
#include "editors/title_editor.h"

#include "controls/buttons.h"
#include "controls/color_swatch.h"
#include "controls/widgets.h"
#include "core/texts.h"
#include "editors/editor_controls.h"
#include "editors/layouts.h"
#include "editors/title_font.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace {

namespace Id {
// Many numbers name a control and its text alike. Those that begin with first, and the lists and
// offsets, open a run whose other numbers are reached by adding to them, so a run must stay
// unbroken: fromLists takes 18729 to 18732 and toLists follows at 18733.
enum : int {
    window = 18700,
    client = 18701,
    fontRow = 18702,
    colorRows = 18703,
    letterColor = 18704,
    panelColor = 18705,
    animationArea = 18706,
    placements = 18707,
    buttonRow = 18708,
    text = 18711,
    font = 18712,
    fontName = 18713,
    firstAlignment = 18714,
    shadow = 18717,
    lettersLabel = 18718,
    panelLabel = 18719,
    letterColorLabel = 18720,
    panelColorLabel = 18721,
    solid = 18722,
    noPanel = 18723,
    outlineWidthLabel = 18724,
    outlineWidth = 18725,
    angleLabel = 18726,
    angle = 18727,
    animated = 18728,
    fromLists = 18729,
    toLists = 18733,
    firstPlaceAcross = 18737,
    firstPlaceDown = 18742,
    antiAlias = 18747,
    antiAliasLabel = 18748,
    firstAntiAliasEntry = 18749,
    ok = 18754,
    cancel = 18755,
    help = 18756,
    play = 18757,
    regenerate = 18758,
    stopText = 18759,
    fromOffsets = 18760,
    toOffsets = 18764,
    placementGroup = 18768,
};
} // namespace Id

constexpr QSize smallestTextField(300, 120);
constexpr QSize alignmentButtonSize(28, 28);
constexpr int largestAngle = 359;
constexpr int widestOutline = 9;
constexpr int furthestOffset = 900;
constexpr int placeCount = SQ_PLACE_CENTRE + 1;
// The order is that of the entry texts from firstAntiAliasEntry on, because the list's index picks
// the level: index 2 means 8.
constexpr std::array antiAliasLevels{1, 4, 8, 16, 32};

// The texts must have consecutive numbers, in the order of the values that the indexes stand for.
QComboBox* makeListOfTexts(int id, int firstEntryText, int count)
{
    QComboBox* list = makeDropDown(id);
    for (int entry = 0; entry < count; ++entry)
        list->addItem(text(firstEntryText + entry));
    return list;
}

} // namespace

// Where the text stands at one end of its motion. Its lists, and its offsets, have four numbers in
// a row: the horizontal control, its label, the vertical control, its label.
struct SQTitleEditor::Placement {
    int caption;
    int firstListId;
    int firstOffsetId;
    // These refer to fields of the editor's own title. The handlers made from them keep writing
    // there, so title must stay where it is as long as the controls live.
    std::int32_t& placeAcross;
    std::int32_t& placeDown;
    std::int32_t& offsetAcross;
    std::int32_t& offsetDown;
};

SQTitleEditor::SQTitleEditor(QWidget* owner, const SQProjectSettings& project, SQTitle initial)
    : SQDialog(Id::window, owner), title(std::move(initial)),
      preview(this, project, [this] { postCommand(Id::regenerate); })
{
    QWidget* textField = makeTextField();
    setClient(*this, asColumn(makeHolder(Id::client), {textField, makeFontRow(), makeColorRows(),
                                                       makeAnimationArea(), makeButtons()}));
    // This needs the font label, the outline row, the button bar and the play button, so it comes
    // after all the rows have been made.
    updateControls();
    textField->setFocus();
}

std::optional<Bytes> SQTitleEditor::edit()
{
    centreOnDesktop();
    preview.placeLeftOf(*this);
    // Posted so that it runs in the modal loop, when the dialog is already up and can own the
    // notice.
    post([this] {
        preview.show();
        if (!preview.hasPicture()) {
            const QSize size = preview.pictureSize();
            showNotice(this, text(Text::noMemoryForPictures).arg(size.width()).arg(size.height()));
        }
    });
    runModal();
    if (!isAccepted())
        return std::nullopt;
    SQTitleGenerator().setFontOptions(title);
    return makeTitleBlock(title);
}

QWidget* SQTitleEditor::makeTextField()
{
    auto* field = withId(Id::text, new QPlainTextEdit(QString::fromStdString(title.text)));
    field->setMinimumWidth(smallestTextField.width());
    field->setFixedHeight(smallestTextField.height());
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leads on to the next control and so cannot be typed into the text.
    field->setTabChangesFocus(true);
    // The first key replaces the blank of a new title.
    if (title.text == " ")
        field->selectAll();
    connect(field, &QPlainTextEdit::textChanged, this, [this, field] {
        title.text = field->toPlainText().toStdString();
        requestPreview();
    });
    return field;
}

QWidget* SQTitleEditor::makeFontRow()
{
    fontLabel = makeValueLabel(Id::fontName);
    // Leaves room for about as many average characters as the fontName field holds, so the row
    // does not shift with each font.
    fontLabel->setMinimumWidth(fontLabel->fontMetrics().averageCharWidth() *
                               static_cast<int>(sizeof title.options.fontName));
    return asRow(makeHolder(Id::fontRow),
                 {makePushButton(*this, Id::font), fontLabel, nullptr, makeAlignmentButtons(),
                  makeLabel(Id::angleLabel),
                  makeSpin(Id::angle, title.options.angle, 0, largestAngle),
                  makeSwitch(Id::shadow, title.options.switchC, false)});
}

QWidget* SQTitleEditor::makeAlignmentButtons()
{
    QWidget* row = asRow(new QWidget, {});
    row->layout()->setSpacing(0);
    auto* choice = new QButtonGroup(row);
    for (const int alignment : {SQ_ALIGN_LEFT, SQ_ALIGN_CENTRE, SQ_ALIGN_RIGHT}) {
        // One number gives the button its id, its bitmap and its help text, so the three resources
        // have to follow the order of the alignment values.
        const int id = Id::firstAlignment + alignment;
        auto* button = new SQCustomButton(id, alignmentButtonSize, bitmap(id));
        setFlyOverHelp(*button, text(id));
        button->setChecked(title.options.alignment == alignment);
        choice->addButton(button, alignment);
        row->layout()->addWidget(button);
    }
    // idClicked reports clicks only. Ticking the stored alignment above therefore does not count
    // as a change.
    connect(choice, &QButtonGroup::idClicked,
            [this](int alignment) { change(title.options.alignment, alignment); });
    return row;
}

QWidget* SQTitleEditor::makeColorRows()
{
    SQTitleOptions& options = title.options;
    // The row is kept as a whole, so that updateControls() greys the label and the number
    // together.
    outlineWidth =
        asRow(new QWidget, {makeLabel(Id::outlineWidthLabel),
                            makeSpin(Id::outlineWidth, options.levelA, 0, widestOutline)});
    // Both switches are reversed: ticking solid stores 0 in modeA, and ticking noPanel stores 0 in
    // modeB. A modeA other than 0 is what enables the outline width.
    return asGrid(makeHolder(Id::colorRows),
                  {{makeLabel(Id::lettersLabel), makeSwitch(Id::solid, options.modeA, true),
                    makeLabel(Id::letterColorLabel), makeSwatch(Id::letterColor, options.colorA),
                    outlineWidth},
                   {makeLabel(Id::panelLabel), makeSwitch(Id::noPanel, options.modeB, true),
                    makeLabel(Id::panelColorLabel), makeSwatch(Id::panelColor, options.colorB)}});
}

QWidget* SQTitleEditor::makeAnimationArea()
{
    SQTitleOptions& options = title.options;
    QWidget* from =
        makePlacement({Text::rangeStart, Id::fromLists, Id::fromOffsets, options.fromListA,
                       options.fromListB, options.fromOffsetA, options.fromOffsetB});
    QWidget* to = makePlacement({Text::rangeEnd, Id::toLists, Id::toOffsets, options.toListA,
                                 options.toListB, options.toOffsetA, options.toOffsetB});
    QWidget* antiAlias = makeAntiAliasRow();
    // Only these two depend on the animated switch. The start placement is left out and stays
    // usable for a title that stands still.
    animationControls = {to, antiAlias};
    return asColumn(makeHolder(Id::animationArea),
                    {makeSwitch(Id::animated, options.animated, false),
                     asColumn(makeGroup(Id::placementGroup),
                              {asRow(makeHolder(Id::placements), {from, to}), antiAlias})});
}

QWidget* SQTitleEditor::makePlacement(const Placement& placement)
{
    // The four numbers of a run are spread over two rows. For the start, 18729 is the list across
    // and 18730 its label, 18731 the list down and 18732 its label; the offsets do the same from
    // 18760 on.
    const int list = placement.firstListId;
    const int offset = placement.firstOffsetId;
    const auto makeOffset = [this](int id, std::int32_t& field) {
        return asRow(new QWidget, {makeSpin(id, field, -furthestOffset, furthestOffset), nullptr});
    };
    return asGrid(
        makeGroup(placement.caption),
        {{makeLabel(list + 1), makePlaceList(list, placement.placeAcross, Id::firstPlaceAcross)},
         {makeLabel(list + 3), makePlaceList(list + 2, placement.placeDown, Id::firstPlaceDown)},
         {makeLabel(offset + 1), makeOffset(offset, placement.offsetAcross)},
         {makeLabel(offset + 3), makeOffset(offset + 2, placement.offsetDown)}});
}

QWidget* SQTitleEditor::makeAntiAliasRow()
{
    QComboBox* list =
        makeListOfTexts(Id::antiAlias, Id::firstAntiAliasEntry, antiAliasLevels.size());
    // The title stores the level, not the index, so it is looked up: 16 gives index 3. A level
    // that is not in the table gives 5, one past the last entry, and selects none.
    const auto level = std::ranges::find(antiAliasLevels, title.options.antiAlias);
    list->setCurrentIndex(static_cast<int>(level - antiAliasLevels.begin()));
    // Connected after the index has been set, so that opening the dialog does not write to the
    // title.
    connect(list, &QComboBox::currentIndexChanged,
            [this](int index) { change(title.options.antiAlias, antiAliasLevels[index]); });
    return asRow(new QWidget, {makeLabel(Id::antiAliasLabel), list, nullptr});
}

QWidget* SQTitleEditor::makeButtons()
{
    buttons = new SQButtonBar(*this, {Id::buttonRow, Id::ok, Id::cancel, Id::help});
    playButton = makePushButton(*this, Id::play);
    buttons->addButton(playButton);
    return buttons;
}

QWidget* SQTitleEditor::makeSpin(int id, std::int32_t& field, int minimum, int maximum)
{
    // No control is enabled or disabled by a number, so a preview is enough and change() is not
    // needed.
    return makeSpinFor(field, id, minimum, maximum, [this] { requestPreview(); });
}

QWidget* SQTitleEditor::makeSwatch(int id, SQTitleColor& color)
{
    // The swatch's handler writes through the reference into the title's options, so color must be
    // a field of title and not a temporary.
    auto* swatch =
        new SQColorSwatch(id, SQColorSwatch::Opens::onClick, [this, &color](SQColor picked) {
            color = {picked.red, picked.green, picked.blue};
            requestPreview();
        });
    swatch->setColor(SQColor::of(color.red, color.green, color.blue));
    return swatch;
}

QWidget* SQTitleEditor::makePlaceList(int id, std::int32_t& field, int firstEntryText)
{
    QComboBox* list = makeListOfTexts(id, firstEntryText, placeCount);
    // Here the stored value is itself the index, from 0 to SQ_PLACE_CENTRE.
    list->setCurrentIndex(field);
    connect(list, &QComboBox::currentIndexChanged,
            [this, &field](int index) { change(field, index); });
    return list;
}

// Ties a check box to a number used as a flag. With tickedMeansZero a field of 0 shows as ticked,
// and unticking stores 1. Without it a field of 0 shows as unticked, and ticking stores 1. A value
// other than 0 or 1 is kept until the box is toggled.
QCheckBox* SQTitleEditor::makeSwitch(int id, std::int32_t& field, bool tickedMeansZero)
{
    QCheckBox* box = makeCheckBox(id);
    box->setChecked((field == 0) == tickedMeansZero);
    connect(box, &QCheckBox::toggled, [this, &field, tickedMeansZero](bool ticked) {
        change(field, ticked != tickedMeansZero);
    });
    return box;
}

bool SQTitleEditor::handleCommand(int command)
{
    switch (command) {
    case Id::font:
        // The font dialog works on the title's options themselves. The label has to be refreshed
        // as well as the preview, since it shows the font's name.
        if (chooseTitleFont(this, title.options)) {
            updateControls();
            requestPreview();
        }
        return true;
    case Id::play: playOrStop(); return true;
    case Id::regenerate: requestPreview(); return true;
    default: return SQDialog::handleCommand(command);
    }
}

bool SQTitleEditor::handleClose()
{
    // The order matters. The flag keeps new previews from being requested, the signal wakes an
    // animation from its wait between frames, and only then is the worker waited for. The preview
    // window is hidden last, when nothing draws in it any more.
    closing = true;
    stopPlaying.post();
    worker.cancelAndWait();
    preview.hide();
    return true;
}

void SQTitleEditor::change(std::int32_t& field, int value)
{
    // The field is written first, because updateControls() reads the options to decide what is
    // enabled, and the preview copies them.
    field = value;
    updateControls();
    requestPreview();
}

void SQTitleEditor::updateControls()
{
    const SQTitleOptions& options = title.options;
    fontLabel->setText(QString::fromStdString(fieldText(options.fontName)));
    outlineWidth->setEnabled(options.modeA);
    for (QWidget* control : animationControls)
        control->setEnabled(options.animated);
    // An animation has to be stopped or run out before the dialog can be left by these buttons.
    buttons->button(SQButtonBar::ok).setDisabled(playing);
    buttons->button(SQButtonBar::cancel).setDisabled(playing);
    // While playing, the button serves as Stop and so stays enabled even if the animated switch
    // has been turned off meanwhile.
    playButton->setEnabled(options.animated || playing);
    playButton->setText(text(playing ? Id::stopText : Id::play));
}

// What is changed during the animation shows when that has ended.
void SQTitleEditor::requestPreview()
{
    // The worker gets its own copy of the title, so typing on does not alter a picture that is
    // being drawn.
    if (!closing && !playing)
        worker.request([this, shown = title] { preview.renderFirstFrame(shown); });
}

void SQTitleEditor::playOrStop()
{
    // A second press only signals the worker. playing stays set until animationEnded() runs, so a
    // new run cannot start before the old one has finished.
    if (playing || closing) {
        stopPlaying.post();
        return;
    }
    playing = true;
    updateControls();
    // Clears the signal left by an earlier stop. It has to come before the request, or the new run
    // would end after its first frame.
    stopPlaying.reset();
    worker.request([this, played = title] { playAnimation(played); });
}

void SQTitleEditor::playAnimation(const SQTitle& played)
{
    // Runs on the worker with its own copy of the title. The last frame is included: a result of
    // 24 means 25 frames, 0 to 24.
    const int lastFrame = preview.beginRun(played);
    for (int frame = 0; frame <= lastFrame; ++frame) {
        preview.renderFrame(frame);
        // One call serves as the pause between frames and as the check for a stop, so a stop does
        // not have to wait out the step.
        if (stopPlaying.waitFor(animationStep))
            break;
    }
    // Reached after a full run and after a stop alike, so that each beginRun() has its endRun().
    preview.endRun();
    // animationEnded() changes widgets and the playing flag, which belong to the thread of the
    // user interface.
    post([this] { animationEnded(); });
}

void SQTitleEditor::animationEnded()
{
    // Must be cleared first: requestPreview() does nothing while it is set, and the still picture
    // with the changes made meanwhile would not appear.
    playing = false;
    updateControls();
    requestPreview();
}
