/*
 * Shows the project's preferences on five tabs and takes the accepted values into a copy of the
 * settings. The constructor copies the settings, creates the controls and lets each page function
 * fill its own from the copy. After the run the caller calls apply, which reads the controls back
 * and reports whether the copy now differs. The language takes another path: it is read from and
 * written to the application's own profile and does not count as a project change.
 */
#include "dialogs/preferences_dialog.h"

#include "controls/buttons.h"
#include "controls/color_swatch.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "core/record_bytes.h"
#include "core/texts.h"
#include "dialogs/picture_side_field.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

namespace Id {
enum : int {
    dialog = 18000,
    notebook = 18009,
    client = 18010,

    // The numbers ending in Page select the tab titles; the page widgets themselves get no id.
    projectPage = 18001,
    extraTracksLabel = 18005,
    extraTracks = 18006,
    frameRateLabel = 18007,
    frameRate = 18008,
    backgroundLabel = 18028,
    background = 18029,
    sizeGroup = 18011,
    widthLabel = 18012,
    width = 18013,
    heightLabel = 18014,
    height = 18015,

    undoPage = 18016,
    undoLabel = 18017,
    undoDepth = 18018,
    undoNote = 18019,
    undoMemoryNote = 18020,

    importPage = 18022,
    importLabel = 18017,
    importList = 18024,
    importNote = 18025,
    importClipsNote = 18026,

    tracksPage = 18030,
    tracksLabel = 18031,
    plainTracks = 18032,
    plainTracksNote = 18033,
    plainTracksSpeedNote = 18034,

    languagePage = 18035,
    languageLabel = 18036,
    english = 18037,
    german = 18038,
    languageNote = 18039,
};
} // namespace Id

// Texts for labels whose id is not the number of their text.
enum { importLabelText = 18023, languageScopeText = 18040 };

constexpr int twoDigits = 2;
constexpr int threeDigits = 3;

// The controls, and under them what there is to know about them.
QWidget* makePage(QFormLayout* controls, std::initializer_list<QLabel*> notes = {})
{
    // The page has no parent yet; the notebook takes it over in addTab.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addLayout(controls);
    for (QLabel* note : notes) {
        note->setWordWrap(true);
        column->addWidget(note);
    }
    // Takes up the spare height, so that a short page keeps its controls at the top when another
    // page makes the notebook taller.
    column->addStretch();
    return page;
}

} // namespace

// The controls exist before the pages are built, since the page functions fill them and put them
// in place. importers is kept as a member because takePreferredImport later needs the same order
// as the list.
SQPreferencesDialog::SQPreferencesDialog(QWidget* owner, const SQProjectSettings& settings,
                                         const SQModuleList& moduleList)
    : SQDialog(Id::dialog, owner), settingsCopy(settings), importers(mediaImporters(moduleList)),
      extraTracks(new SQSpinField(Id::extraTracks, 0, Limits::mostExtraTracks, twoDigits)),
      frameRate(new SQSpinField(Id::frameRate, 1, Limits::highestFrameRate, twoDigits)),
      background(new SQColorSwatch(Id::background, SQColorSwatch::Opens::onDoubleClick, {})),
      pictureWidth(makePictureSideField(Id::width)),
      pictureHeight(makePictureSideField(Id::height)),
      undoDepth(new SQSpinField(Id::undoDepth, 1, Limits::deepestUndo, threeDigits)),
      importList(makeDropDown(Id::importList)), plainTracks(makeCheckBox(Id::plainTracks)),
      german(makeRadioButton(Id::german))
{
    auto* notebook = withId(Id::notebook, new QTabWidget);
    // Without scroll buttons the tab bar asks for room for all its tabs.
    notebook->setUsesScrollButtons(false);
    notebook->addTab(makeProjectPage(), text(Id::projectPage));
    notebook->addTab(makeUndoPage(), text(Id::undoPage));
    notebook->addTab(makeImportPage(), text(Id::importPage));
    notebook->addTab(makeTracksPage(), text(Id::tracksPage));
    notebook->addTab(makeLanguagePage(), text(Id::languagePage));

    auto* column = withId(Id::client, new QVBoxLayout(this));
    column->addWidget(notebook);
    column->addWidget(new SQButtonBar(*this));
    centreOverOwner();
}

// Works on settingsCopy alone, so the project is unchanged until the caller takes the copy over. A
// dialog that was not accepted stores nothing, not even the language.
bool SQPreferencesDialog::apply()
{
    if (!isAccepted())
        return false;
    // Kept from before the first assignment, as the comparison at the end needs the untouched
    // values.
    const SQProjectSettings before = settingsCopy;
    settingsCopy.extraTracks = extraTracks->value();
    settingsCopy.frameRate = frameRate->value();
    settingsCopy.pictureWidth = pictureWidth->value();
    settingsCopy.pictureHeight = pictureHeight->value();
    settingsCopy.undoDepth = undoDepth->value();
    settingsCopy.plainTracks = plainTracks->isChecked();
    takePreferredImport();
    // Written only when it differs, so that an untouched colour leaves its bytes as they were for
    // sameBytes. backgroundColor lies outside the settings and has to follow separately.
    if (background->color() != before.background()) {
        settingsCopy.setBackground(background->color());
        backgroundColor = background->color();
    }
    const int language = german->isChecked() ? SQ_LANGUAGE_GERMAN : SQ_LANGUAGE_ENGLISH;
    appProfile.setValue(ProfileKey::language, std::to_string(language));
    // The whole records are compared, so a new value in one field is enough. Changing just the
    // language gives false.
    return !sameBytes(settingsCopy, before);
}

QWidget* SQPreferencesDialog::makeProjectPage()
{
    extraTracks->setValue(settingsCopy.extraTracks);
    // The field holds whole numbers, hence the whole rate and not frameRate itself.
    frameRate->setValue(settingsCopy.wholeRate());
    background->setColor(settingsCopy.background());
    pictureWidth->setValue(settingsCopy.pictureWidth);
    pictureHeight->setValue(settingsCopy.pictureHeight);

    QGroupBox* sizeGroup = makeGroup(Id::sizeGroup);
    auto* sizes = new QFormLayout(sizeGroup);
    sizes->addRow(makeLabel(Id::widthLabel, Text::width), pictureWidth);
    sizes->addRow(makeLabel(Id::heightLabel, Text::height), pictureHeight);

    auto* form = new QFormLayout;
    form->addRow(makeLabel(Id::extraTracksLabel), extraTracks);
    form->addRow(makeLabel(Id::frameRateLabel), frameRate);
    form->addRow(makeLabel(Id::backgroundLabel), background);
    // A row without a label, so the group spans both columns of the form.
    form->addRow(sizeGroup);
    return makePage(form);
}

QWidget* SQPreferencesDialog::makeUndoPage()
{
    undoDepth->setValue(settingsCopy.undoDepth);
    auto* form = new QFormLayout;
    form->addRow(makeLabel(Id::undoLabel), undoDepth);
    return makePage(form, {makeLabel(Id::undoNote), makeLabel(Id::undoMemoryNote)});
}

QWidget* SQPreferencesDialog::makeImportPage()
{
    // Entries are added in the order of importers, so a list index is also an index there. The
    // list shows the name, but the match goes by file and ignores case. If nothing matches,
    // QComboBox stays on the first entry, and accepting the dialog then stores that one.
    for (const SQMediaImporter& importer : importers) {
        importList->addItem(QString::fromStdString(importer.name));
        if (equalsIgnoringCase(importer.file, fieldText(settingsCopy.preferredImport)))
            importList->setCurrentIndex(importList->count() - 1);
    }
    auto* form = new QFormLayout;
    form->addRow(makeLabel(Id::importLabel, importLabelText), importList);
    return makePage(form, {makeLabel(Id::importNote), makeLabel(Id::importClipsNote)});
}

QWidget* SQPreferencesDialog::makeTracksPage()
{
    plainTracks->setChecked(settingsCopy.plainTracks != 0);
    auto* form = new QFormLayout;
    form->addRow(makeLabel(Id::tracksLabel));
    form->addRow(plainTracks);
    return makePage(form, {makeLabel(Id::plainTracksNote), makeLabel(Id::plainTracksSpeedNote)});
}

QWidget* SQPreferencesDialog::makeLanguagePage()
{
    // Local, unlike german: the two buttons exclude each other on their page, so apply needs to
    // ask only one of them. Any stored language other than English checks German.
    QRadioButton* english = makeRadioButton(Id::english);
    (storedLanguage() != SQ_LANGUAGE_ENGLISH ? german : english)->setChecked(true);
    auto* form = new QFormLayout;
    form->addRow(makeLabel(Id::languageLabel));
    form->addRow(english);
    form->addRow(german);
    return makePage(form,
                    {makeLabel(Id::languageNote), makeLabel(Id::languageNote, languageScopeText)});
}

void SQPreferencesDialog::takePreferredImport()
{
    // An empty list has the index -1, and the preference stored earlier is kept.
    if (importers.empty())
        return;
    const std::string& file = importers.at(importList->currentIndex()).file;
    // A file that differs only in case counts as the same and is not rewritten, so that apply sees
    // no change. The notice appears when the name does not fit the field; it belongs to the owner
    // because the dialog has already run.
    if (!equalsIgnoringCase(file, fieldText(settingsCopy.preferredImport)) &&
        !setFieldText(settingsCopy.preferredImport, file))
        showNotice(parentWidget(), text(Text::pathTooLong).arg(QString::fromStdString(file)));
}
