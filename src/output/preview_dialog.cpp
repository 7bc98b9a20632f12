/*
 * Lets the user render a range with an export module and play the result with an import module.
 * Generating checks the range, makes a fresh temporary folder and starts an SQExportJob; its end
 * is posted back to endGeneration, which records the file name that playPreview needs. Whether job
 * is set decides which controls are enabled, which commands count and whether the dialog may
 * close. A close during a generation cancels the job first and is completed when the job has
 * ended.
 */
#include "output/preview_dialog.h"

#include "controls/buttons.h"
#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "core/record_bytes.h"
#include "output/export_job.h"
#include "output/output_controls.h"
#include "output/output_texts.h"
#include "output/player_window.h"
#include "platform/resources.h"
#include "plugins/import_module.h"
#include "plugins/plugin_finder.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The dialog uses the bar's ok and cancel buttons as Close and Stop; the constructor gives them
// those texts.
constexpr auto closeButton = SQButtonBar::ok;
constexpr auto stopButton = SQButtonBar::cancel;
constexpr QSize pictureSize(142, 122);
const QString filePrefix = "kvp";

// One for the whole run, so that what a plug-in notes in it is there for the next generation.
SQExportParams previewParams;

// Leaves the output file and the plug-in area alone: prepareFile sets the one, and configurePlugin
// fills the other.
void takeProjectFormat(SQExportParams& params, const SQProjectSettings& project)
{
    params.outputWidth = project.pictureWidth;
    params.outputHeight = project.pictureHeight;
    params.outputFrameRate = project.frameRate;
    resetCrop(params);
    params.audioEnabled = 1;
    params.sampleRate = project.exportParams.sampleRate;
    params.bitsPerSample = project.exportParams.bitsPerSample;
    params.channels = project.exportParams.channels;
}

std::vector<SQMediaImporter> scanImports()
{
    SQModuleList libraries;
    SQPluginFinder finder(PluginFamily::imports);
    while (const auto file = finder.next())
        libraries.push_back({*file, SQModuleListNode::importWord});
    return mediaImporters(libraries);
}

} // namespace

SQPreviewDialog::SQPreviewDialog(QWidget* owner, SQProjectSettings& settings,
                                 SQVideoPane& videoPane, SQAudioPane& audioPane)
    : SQDialog(frame, owner), project(settings), videoPane(videoPane), audioPane(audioPane),
      importers(scanImports()),
      generatedTime([this](SQTimecode time) { status->setText(timecodeText(time)); })
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(makeRangeGroup(), 0, 0);
    layout->addWidget(makePluginGroup(), 1, 0);
    layout->addWidget(makePictureGroup(), 0, 1, 2, 1);

    buttons = new SQButtonBar(*this);
    buttons->button(closeButton).setText(text(OutputText::close));
    buttons->button(stopButton).setText(text(OutputText::stop));
    keepEnterInFields(); // closing the dialog would throw the preview away
    layout->addWidget(buttons, 2, 0, 1, 2);

    // Needs idleControls from the group functions as well as the button bar, so it comes after
    // both.
    enableControls();
    centreOverOwner();
}

SQPreviewDialog::~SQPreviewDialog() = default;

QWidget* SQPreviewDialog::makeRangeGroup()
{
    rangeFields = new SQRangeFields({fromLabel, fromField, toLabel, toField}, videoPane, audioPane);
    QGroupBox* group = makeGroup(rangeGroup);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins({});
    layout->addWidget(rangeFields);
    return group;
}

QWidget* SQPreviewDialog::makePluginGroup()
{
    exportChoice = new SQExportChoice(exportList, ProfileKey::previewGenModule);
    importChoice = new SQPluginChoice(importList, ProfileKey::previewPlayModule);
    // Rows are added in the order of importers, because playPreview uses the chosen row as an
    // index into that list.
    for (const SQMediaImporter& importer : importers)
        importChoice->addItem(QString::fromStdString(importer.name));
    importChoice->restoreChoice();
    QPushButton* configure = makePushButton(*this, configureButton);
    idleControls.push_back(configure);

    QGroupBox* group = makeGroup(pluginGroup);
    auto* grid = new QGridLayout(group);
    grid->addWidget(makeLabel(exportLabel), 0, 0);
    grid->addWidget(exportChoice, 0, 1);
    grid->addWidget(configure, 0, 2);
    grid->addWidget(makeLabel(importLabel), 1, 0);
    grid->addWidget(importChoice, 1, 1);
    return group;
}

QWidget* SQPreviewDialog::makePictureGroup()
{
    canvas = new SQPictureCanvas(picture, pictureSize);
    canvas->setFixedSize(pictureSize);
    status = makeValueLabel(statusText);
    status->setText(timecodeText({}));

    auto* row = new QHBoxLayout;
    // The configure button was put in the list by makePluginGroup, so generate gets index 1 and
    // play index 2. Building the groups in another order would still work, as the index is taken
    // from the list's size.
    generateIndex = idleControls.size();
    for (const int id : {generateButton, playButton}) {
        idleControls.push_back(makePushButton(*this, id));
        row->addWidget(idleControls.back());
    }

    QGroupBox* group = makeGroup(pictureGroup);
    auto* column = new QVBoxLayout(group);
    column->addWidget(canvas, 0, Qt::AlignHCenter);
    column->addWidget(status, 0, Qt::AlignHCenter);
    column->addLayout(row);
    return group;
}

void SQPreviewDialog::enableControls()
{
    // A button that is disabled while it has the focus hands it on to the next one, which would
    // leave Close to answer Enter after a generation.
    QWidget* generate = idleControls[generateIndex];
    QPushButton& stop = buttons->button(stopButton);
    // Stop is enabled before it is given the focus, since a disabled widget cannot take it, and it
    // gets the focus before Generate is disabled. The way back below mirrors this: Generate is
    // enabled, takes the focus, and then Stop is disabled.
    if (job) {
        stop.setEnabled(true);
        if (generate->hasFocus())
            stop.setFocus();
    }
    for (QWidget* control : idleControls)
        control->setEnabled(!job);
    if (!job) {
        if (stop.hasFocus())
            generate->setFocus();
        stop.setEnabled(false);
    }
}

void SQPreviewDialog::configurePlugin()
{
    exportChoice->configure(project.exportParams);
    // The user expects the next preview to be made with these settings.
    std::ranges::copy(project.exportParams.pluginArea, previewParams.pluginArea);
}

bool SQPreviewDialog::prepareFile()
{
    // Replacing the folder deletes the old one with the last preview in it, so its name is
    // forgotten first and Play cannot reach for a file that is gone.
    previewFile.clear();
    // QTemporaryDir replaces the six X with characters that make the name unique.
    folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(filePrefix + "XXXXXX"));
    if (folder->isValid() &&
        setFieldText(previewParams.outputFile, folder->filePath(filePrefix).toStdString()))
        return true;
    showNotice(this, text(OutputText::noTemporaryFolder));
    return false;
}

void SQPreviewDialog::generatePreview()
{
    // The module is asked for once the range has passed. If either is refused, prepareFile is not
    // reached and the previous preview can still be played.
    SQExportModule* module = rangeFields->checkRange() ? exportChoice->chosenModule() : nullptr;
    if (!module || !prepareFile())
        return;
    takeProjectFormat(previewParams, project);
    job = std::make_unique<SQExportJob>(videoPane, audioPane, *module, previewParams,
                                        rangeFields->range());
    // Runs after job is set, which it reads, and before the start, so that the controls are
    // already switched when the first frame arrives.
    enableControls();

    const auto onFrame = [this](const SQExportProgress& progress, const SQImage& image) {
        canvas->showImage(image);
        generatedTime.set(progress.time);
    };
    // Posted instead of called, because endGeneration destroys the job, which must not happen
    // inside the job's own callback.
    const auto onEnd = [this](const std::optional<QString>& failure) {
        post([this, failure] { endGeneration(failure); });
    };
    job->start({onFrame, onEnd});
}

// Asks the job to end but keeps it; endGeneration releases it. A click that comes after the end
// finds no job and does nothing.
void SQPreviewDialog::stopGeneration()
{
    if (job)
        job->cancel();
}

void SQPreviewDialog::endGeneration(const std::optional<QString>& failure)
{
    // Released first, because enableControls and a following handleClose both take a set job to
    // mean that a generation is running.
    job.reset();
    enableControls();
    // A close that was put off goes before the failure, so no notice appears in a dialog that is
    // about to vanish.
    if (closeRequested)
        systemClose();
    else if (failure)
        showNotice(this, *failure);
    else
        previewFile = fieldText(previewParams.outputFile); // the plug-in may have changed the name
}

void SQPreviewDialog::playPreview()
{
    // Without importers the chosen row would index an empty list.
    if (!previewFile.empty() && !importers.empty()) {
        SQImportModule module(importers[importChoice->currentIndex()].file);
        if (module.open(previewFile) && module.initialize() && module.canPlay()) {
            module.setProjectFormat(project);
            // The window is a temporary and is destroyed at the end of this statement, before the
            // module it plays through.
            SQPlayerWindow(this, module, module.name).runModal();
            return;
        }
    }
    showNotice(this, text(OutputText::nothingToPlay));
}

bool SQPreviewDialog::handleCommand(int command)
{
    // A second click may still be on its way when the first has started a generation.
    if (job && (command == generateButton || command == playButton || command == configureButton))
        return true;
    switch (command) {
    case closeButton: postClose(); return true;
    case stopButton: stopGeneration(); return true;
    case generateButton: generatePreview(); return true;
    case playButton: playPreview(); return true;
    case configureButton: configurePlugin(); return true;
    default: return SQDialog::handleCommand(command);
    }
}

bool SQPreviewDialog::handleClose()
{
    // The close is refused for now. Cancelling leads to endGeneration, whose systemClose tries
    // again without a job, and the choices are stored on that second pass.
    if (job) {
        closeRequested = true;
        stopGeneration();
        return false;
    }
    exportChoice->storeChoice();
    importChoice->storeChoice();
    return true;
}
