/*
 * Edits the list of format profiles and gives the chosen one to the project's settings. The
 * entries of the drop-down list stand in the same order as profiles, and currentProfile is the
 * index into both. Input goes straight into the current profile through small handlers, while
 * showProfile brings a profile into the controls. After an entry is added or removed, showList
 * rebuilds the list and selects one. Changes reach the file only through the save command; closing
 * applies the current profile without writing the file.
 */
#include "dialogs/profile_dialog.h"

#include "controls/buttons.h"
#include "controls/widgets.h"
#include "core/record_bytes.h"
#include "core/texts.h"
#include "dialogs/picture_side_field.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

namespace Id {
enum : int {
    dialog = 19300,
    client = 19301,
    buttonRow = 19302,
    widthLabel = 19303,
    width = 19304,
    ok = 19305,
    copy = 19306,
    help = 19307,
    heightLabel = 19308,
    height = 19309,
    listRow = 19310,
    groupRow = 19311,
    list = 19312,
    pictureGroup = 19313,
    soundGroup = 19314,
    sampleRate = 19315,
    eightBits = 19316,
    sixteenBits = 19317,
    mono = 19318,
    stereo = 19319,
    channelsLabel = 19320,
    bitsLabel = 19321,
    remove = 19322,
    projectRateLabel = 19323,
    projectRate = 19324,
    exportRateLabel = 19325,
    exportRate = 19326,
    save = 19327,
    listLabel = 20210,
    sampleRateLabel = 20211,
};
} // namespace Id

// The three rate texts belong to sampleRates, in the same order.
enum { lowRateText = 18493, middleRateText = 18494, highRateText = 18495, saveFailedText = 20212 };

// The position is the entry in sampleRateList, so this order and that of the rate texts must
// change together.
constexpr std::array sampleRates{11025, 22050, 44100};
constexpr int rateDigits = 2;
constexpr int shownNameLength = 24;

QString nameOf(const SQFormatProfile& profile)
{
    return QString::fromStdString(fieldText(profile.name));
}

// -1 for a rate that the list does not offer.
int entryOfSampleRate(int rate)
{
    // 22050 gives 1, and 48000 gives -1, with which the drop-down list shows no selection.
    const auto found = std::ranges::find(sampleRates, rate);
    return found == sampleRates.end() ? -1 : static_cast<int>(found - sampleRates.begin());
}

SQSpinField* makeRateField(int id, int lowest)
{
    return new SQSpinField(id, lowest, SQFormatProfile::highestRate, rateDigits);
}

// A parent of their own keeps the two apart from the other radio buttons.
QWidget* makeRadioPair(QRadioButton* first, QRadioButton* second)
{
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins({});
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    return pair;
}

} // namespace

SQProfileDialog::SQProfileDialog(QWidget* owner, SQProjectSettings& settings)
    : SQDialog(Id::dialog, owner), projectSettings(settings), list(makeDropDown(Id::list)),
      widthField(makePictureSideField(Id::width)), heightField(makePictureSideField(Id::height)),
      projectRateField(makeRateField(Id::projectRate, SQFormatProfile::lowestProjectRate)),
      exportRateField(makeRateField(Id::exportRate, SQFormatProfile::lowestExportRate)),
      sampleRateList(makeDropDown(Id::sampleRate, {lowRateText, middleRateText, highRateText})),
      mono(makeRadioButton(Id::mono, Text::mono)),
      stereo(makeRadioButton(Id::stereo, Text::stereo)),
      eightBits(makeRadioButton(Id::eightBits, Text::eightBits)),
      sixteenBits(makeRadioButton(Id::sixteenBits, Text::sixteenBits))
{
    // The groups are built ahead of the list row but stand below it in the column.
    auto* groups = withId(Id::groupRow, new QHBoxLayout);
    groups->addWidget(makePictureGroup());
    groups->addWidget(makeSoundGroup());

    auto* column = withId(Id::client, new QVBoxLayout(this));
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(makeListRow());
    column->addLayout(groups);
    // The bar gets no id for a cancel button, in line with handleClose, which applies the profile
    // in any case.
    column->addWidget(new SQButtonBar(*this, {Id::buttonRow, Id::ok, {}, Id::help}));
    // Comes after the handlers are connected and the controls are in place, and fills them from
    // the first profile, which is there because profiles is never empty.
    showList(0);
    centreOnDesktop();
}

bool SQProfileDialog::handleCommand(int command)
{
    // The ids of the three buttons beside the list arrive here as commands; others go on to the
    // base class.
    switch (command) {
    case Id::copy: copyProfile(); return true;
    case Id::remove: deleteProfile(); return true;
    case Id::save: saveProfiles(); return true;
    default: return SQDialog::handleCommand(command);
    }
}

bool SQProfileDialog::handleClose()
{
    applyProfile(current(), projectSettings);
    return true;
}

// Enter in the open list chooses the entry, as always, and then closes the dialog with it.
bool SQProfileDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The command is only posted and the event still goes on, so the list can take the key and
    // make its choice before the dialog closes. Key releases are ignored, as the press has already
    // counted.
    const auto* key = dynamic_cast<QKeyEvent*>(event);
    if (key && key->type() != QEvent::KeyRelease && watched == list->view() && isEnterKey(*key))
        postCommand(SQButtonBar::ok);
    return SQDialog::eventFilter(watched, event);
}

QLayout* SQProfileDialog::makeListRow()
{
    // Must come first: without it the list has no line edit to take the completer from or to
    // connect to.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr); // it would turn a new name into another profile's
    // The width follows shownNameLength and not the longest name, so renaming does not resize the
    // dialog.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(shownNameLength);
    list->view()->installEventFilter(this);
    // activated and textEdited report the user's actions only. Filling the list or setting its
    // text from code therefore does not come back here.
    connect(list, &QComboBox::activated, [this](int index) { showProfile(index); });
    connect(list->lineEdit(), &QLineEdit::textEdited, [this](QString name) { rename(name); });

    auto* row = withId(Id::listRow, new QHBoxLayout);
    row->addWidget(makeLabel(Id::listLabel));
    row->addWidget(list, 1);
    for (const int id : {Id::copy, Id::remove, Id::save})
        row->addWidget(makePushButton(*this, id));
    return row;
}

QWidget* SQProfileDialog::makePictureGroup()
{
    // Each handler calls current() anew, so it reaches the profile chosen at that moment. A stored
    // reference would go stale when the vector grows.
    widthField->setChangeHandler([this] { current().width = widthField->value(); });
    heightField->setChangeHandler([this] { current().height = heightField->value(); });
    projectRateField->setChangeHandler(
        [this] { current().projectRate = projectRateField->value(); });
    exportRateField->setChangeHandler([this] { current().exportRate = exportRateField->value(); });

    QGroupBox* group = makeGroup(Id::pictureGroup);
    auto* form = new QFormLayout(group);
    form->addRow(makeLabel(Id::widthLabel, Text::width), widthField);
    form->addRow(makeLabel(Id::heightLabel, Text::height), heightField);
    form->addRow(makeLabel(Id::projectRateLabel), projectRateField);
    form->addRow(makeLabel(Id::exportRateLabel), exportRateField);
    return group;
}

QWidget* SQProfileDialog::makeSoundGroup()
{
    connect(sampleRateList, &QComboBox::activated,
            [this](int entry) { current().sampleRate = sampleRates.at(entry); });
    // One button of each pair is enough: checking mono unchecks stereo, whose signal then arrives
    // with false and stores 1.
    connect(stereo, &QRadioButton::toggled, [this](bool on) { current().channels = on ? 2 : 1; });
    connect(sixteenBits, &QRadioButton::toggled, [this](bool on) { current().bits = on ? 16 : 8; });

    QGroupBox* group = makeGroup(Id::soundGroup);
    auto* form = new QFormLayout(group);
    form->addRow(makeLabel(Id::sampleRateLabel), sampleRateList);
    form->addRow(makeLabel(Id::channelsLabel, Text::channels), makeRadioPair(mono, stereo));
    form->addRow(makeLabel(Id::bitsLabel, Text::sampleSize), makeRadioPair(eightBits, sixteenBits));
    return group;
}

void SQProfileDialog::showList(std::size_t selected)
{
    // Clearing the list leaves currentProfile alone; showProfile sets it below. After a deletion
    // the old index may lie past the end, so current() must not be used before that.
    list->clear();
    for (const SQFormatProfile& profile : profiles)
        list->addItem(nameOf(profile));
    list->setCurrentIndex(static_cast<int>(selected));
    showProfile(selected);
}

void SQProfileDialog::showProfile(std::size_t index)
{
    // The index changes before the controls do, because the radio buttons also signal when set
    // from code. Going from a mono to a stereo profile stores 2 in the new profile, which already
    // has it; with the old index it would overwrite the profile being left.
    currentProfile = index;
    const SQFormatProfile& profile = current();
    widthField->setValue(profile.width);
    heightField->setValue(profile.height);
    // The rate fields hold whole numbers, so 12.5 shows as 12. The ranges begin at whole numbers,
    // so the cut cannot fall below the lowest rate.
    projectRateField->setValue(static_cast<int>(profile.projectRate));
    exportRateField->setValue(static_cast<int>(profile.exportRate));
    // A rate outside the list leaves the selection empty. As activated is not sent here, the
    // profile keeps that rate until the user picks another.
    sampleRateList->setCurrentIndex(entryOfSampleRate(profile.sampleRate));
    (profile.channels == 2 ? stereo : mono)->setChecked(true);
    (profile.bits == 16 ? sixteenBits : eightBits)->setChecked(true);
}

void SQProfileDialog::rename(const QString& name)
{
    // The name is stored first and then shown as stored, so text that does not fit into the 79
    // bytes disappears from the field at once.
    current().setName(name.toStdString());
    QLineEdit& entryField = *list->lineEdit();
    // Read before the texts are replaced, since that moves the cursor to the end and would disturb
    // typing in the middle of a name.
    const int cursor = entryField.cursorPosition();
    list->setItemText(static_cast<int>(currentProfile), nameOf(current()));
    entryField.setText(nameOf(current()));
    entryField.setCursorPosition(cursor);
}

void SQProfileDialog::copyProfile()
{
    // push_back may be given an element of its own vector, even when it has to move the storage.
    // The copy keeps the old name, which is selected below so that typing replaces it.
    profiles.push_back(current());
    showList(profiles.size() - 1);
    list->setFocus();
    list->lineEdit()->selectAll();
}

void SQProfileDialog::deleteProfile()
{
    profiles.erase(profiles.begin() + static_cast<std::ptrdiff_t>(currentProfile));
    // Deleting the last remaining profile puts the default in its place, so that current() stays
    // valid.
    if (profiles.empty())
        profiles.push_back(defaultProfile());
    // The following profile moves up to the same index. Deleting index 2 of three leaves two, and
    // min(2, 1) selects the new last one.
    showList(std::min(currentProfile, profiles.size() - 1));
}

void SQProfileDialog::saveProfiles()
{
    // After a failure the dialog stays open with its profiles, so saving can be tried again.
    if (const std::error_code error = writeProfiles(profiles))
        showNotice(this, text(saveFailedText).arg(QString::fromStdString(error.message())));
}
