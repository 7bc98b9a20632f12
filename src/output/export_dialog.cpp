/*
 * Lets the user set up a video export on four pages, previews the cropping and runs the export.
 * showParams() fills the fields from the project's export parameters, and storeParams() writes
 * them back before a plug-in is configured, an export starts or the dialog closes. Previews are
 * composed on their own thread, which is stopped before the job takes over the video pane. During
 * the job the dialog is hidden and a progress window shown; the end is posted to endExport(),
 * which closes the dialog or, after a failure, shows it again.
 */
#include "output/export_dialog.h"

#include "controls/buttons.h"
#include "controls/fields.h"
#include "controls/file_dialog.h"
#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "core/record_bytes.h"
#include "core/texts.h"
#include "output/export_progress_window.h"
#include "output/output_controls.h"
#include "output/output_texts.h"
#include "platform/resources.h"
#include "platform/window_id.h"
#include "render/video_pane.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <tuple>

namespace {

constexpr int startText = 18465;
enum PaletteText : int { fixedColors = 17096, shadesOfGrey = 17097, optimisedColors = 17098 };

constexpr int pixelDigits = 4;
constexpr int rateDigits = 2;
constexpr int sampleRateDigits = 7;
constexpr int highestExportRate = 60;
constexpr int lastSliderPosition = 125;
constexpr QSize smallestPreview(162, 122);

QFormLayout* makeForm(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

// Side by side; radio buttons among them exclude each other.
QWidget* makeRow(QWidget* left, QWidget* right)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    layout->addWidget(left);
    layout->addWidget(right);
    return row;
}

// Adds a choice of two and returns the first button.
QRadioButton* addRadioRow(QFormLayout& form, int labelId, int firstId, int secondId,
                          bool firstChosen)
{
    QRadioButton* first = makeRadioButton(firstId);
    QRadioButton* second = makeRadioButton(secondId);
    form.addRow(makeLabel(labelId), makeRow(first, second));
    (firstChosen ? first : second)->setChecked(true);
    return first;
}

} // namespace

// The edges have only the range 0 to 0 until show() sets them. The fields get their parents when
// the pages add them to their forms.
SQExportDialog::Axis::Axis(Id extentId, Id firstId, Id lastId)
    : extent(
          new SQSpinField(extentId, Limits::smallestPicture, Limits::largestExport, pixelDigits)),
      first(new SQSpinField(firstId, 0, 0, pixelDigits)),
      last(new SQSpinField(lastId, 0, 0, pixelDigits))
{
}

// Both edges lie inside the crop. Each one's range stops just short of the other, so the last
// stays beyond the first: an extent of 320 with edges 0 and 319 allows 0 to 318 for the first and
// 1 to 319 for the last. The ranges are set first, so that the values meet the new bounds.
void SQExportDialog::Axis::show(int extentValue, int firstEdge, int lastEdge) const
{
    first->setRange(0, lastEdge - 1);
    last->setRange(firstEdge + 1, extentValue - 1);
    first->setValue(firstEdge);
    last->setValue(lastEdge);
}

// The handlers keep this axis's address, so it must not be moved once they are set.
void SQExportDialog::Axis::setChangeHandler(const std::function<void()>& handler) const
{
    extent->setChangeHandler([this, handler] {
        // The smallest extent is also what a number reads as while its first digit is typed.
        const int farEdge = extent->value() - 1;
        const bool keepsEdge = extent->value() <= Limits::smallestPicture;
        // A larger extent selects the whole picture again: 640 gives the edges 0 and 639. At the
        // smallest the last edge is only ever lowered, to the new far edge.
        show(extent->value(), 0, keepsEdge ? std::min(last->value(), farEdge) : farEdge);
        handler();
    });
    first->setChangeHandler([this, handler] {
        last->setRange(first->value() + 1, extent->value() - 1);
        handler();
    });
    last->setChangeHandler([this, handler] {
        first->setRange(0, last->value() - 1);
        handler();
    });
}

int SQExportDialog::Axis::cropLength() const
{
    // Both edges count, so 0 and 319 make 320.
    return last->value() - first->value() + 1;
}

SQExportDialog::SQExportDialog(QWidget* owner, SQProjectSettings& settings, SQVideoPane& videoPane,
                               SQAudioPane& audioPane)
    : SQDialog(frame, owner), params(settings.exportParams), videoPane(videoPane),
      audioPane(audioPane), pages(withId(notebook, new QTabWidget)),
      across(widthField, leftField, rightField), down(heightField, topField, bottomField),
      rangeFields(
          new SQRangeFields({startLabel, startField, endLabel, endField}, videoPane, audioPane))
{
    pages->addTab(makeVideoPage(), text(videoPage));
    pages->addTab(makeAudioPage(), text(audioPage));
    pages->addTab(rangeFields, text(rangePage));
    const int cropIndex = pages->addTab(makeCropPage(), text(cropPage));
    // Needs the fields that the page makers create, and comes before the handlers below are
    // attached, so that filling the fields sets none of them off.
    showParams();

    auto* buttons = new SQButtonBar(*this);
    buttons->button(SQButtonBar::ok).setText(text(startText));
    buttons->button(SQButtonBar::cancel).setText(text(OutputText::close));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);

    across.setChangeHandler([this] { showCropSize(); });
    down.setChangeHandler([this] { showCropSize(); });
    connect(slider, &QSlider::valueChanged, this, [this] { requestPreview(); });
    connect(pages, &QTabWidget::currentChanged, this, [this, cropIndex](int index) {
        if (index == cropIndex)
            requestPreview();
    });
    centreOverOwner();
}

SQExportDialog::~SQExportDialog()
{
    // The job goes first, since it calls the progress window, which is destroyed later with the
    // members. The output size is reset only when no preview can set it again.
    job.reset();
    previewThread.cancelAndWait();
    std::ignore = videoPane.setOutputSize(std::nullopt);
}

QWidget* SQExportDialog::makeVideoPage()
{
    rate = new SQSpinField(rateField, 1, highestExportRate, rateDigits);
    // The chosen index is what gets stored, so the order of this list is part of the stored
    // settings.
    paletteMode = makeDropDown(paletteList, {fixedColors, shadesOfGrey, optimisedColors});
    dither = makeCheckBox(ditherBox);
    plugins = new SQExportChoice(pluginList, ProfileKey::exportModule);

    auto* page = new QWidget;
    QFormLayout* form = makeForm(page);
    form->addRow(makeLabel(pluginLabel), makeRow(plugins, makePushButton(*this, configureButton)));
    form->addRow(makeLabel(widthLabel), across.extent);
    form->addRow(makeLabel(heightLabel), down.extent);
    form->addRow(makeLabel(rateLabel), makeRow(rate, makeLabel(rateUnit)));
    form->addRow(makeLabel(paletteLabel), paletteMode);
    form->addRow(QString(), dither);
    return page;
}

QWidget* SQExportDialog::makeAudioPage()
{
    withAudio = makeCheckBox(audioBox);
    sampleRate = new SQSpinField(sampleRateField, Limits::lowestSampleRate,
                                 Limits::highestSampleRate, sampleRateDigits);

    auto* page = new QWidget;
    QFormLayout* form = makeForm(page);
    form->addRow(withAudio);
    form->addRow(makeLabel(sampleRateLabel), sampleRate);
    // Any stored channel count but 1 shows as stereo, and any sample size but 8 as sixteen bits;
    // storeParams() then writes 2 or 16.
    mono = addRadioRow(*form, Text::channels, monoButton, stereoButton, params.channels == 1);
    eightBits = addRadioRow(*form, Text::sampleSize, eightBitButton, sixteenBitButton,
                            params.bitsPerSample == 8);
    return page;
}

QWidget* SQExportDialog::makeCropPage()
{
    canvas = makePictureCanvas(previewPicture, smallestPreview,
                               {params.outputWidth, params.outputHeight});
    timeLabel = makeValueLabel(previewTime);
    timeLabel->setText(timecodeText({}));
    slider = makeSlider(previewSlider, lastSliderPosition + 1);
    sizeLabel = makeValueLabel(cropSize);

    QGroupBox* preview = makeGroup(previewGroup);
    auto* column = new QVBoxLayout(preview);
    column->addWidget(canvas, 0, Qt::AlignHCenter);
    column->addWidget(timeLabel, 0, Qt::AlignHCenter);
    column->addWidget(slider);

    QGroupBox* edges = makeGroup(edgesGroup);
    QFormLayout* form = makeForm(edges);
    form->addRow(makeLabel(leftLabel), across.first);
    form->addRow(makeLabel(topLabel), down.first);
    form->addRow(makeLabel(rightLabel), across.last);
    form->addRow(makeLabel(bottomLabel), down.last);
    form->addRow(makeLabel(OutputText::cropSize), sizeLabel);

    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addWidget(preview, 1);
    row->addWidget(edges);
    return page;
}

void SQExportDialog::showParams()
{
    across.extent->setValue(params.outputWidth);
    down.extent->setValue(params.outputHeight);
    // Read back, since the fields may have limited the stored numbers, and the crop must be worked
    // out from the extents that are shown.
    params.outputWidth = across.extent->value();
    params.outputHeight = down.extent->value();
    const QRect crop = cropRectangle(params);
    // QRect's right and bottom are the last pixels inside, as the edge fields expect.
    across.show(params.outputWidth, crop.left(), crop.right());
    down.show(params.outputHeight, crop.top(), crop.bottom());
    showCropSize();

    rate->setValue(static_cast<int>(params.outputFrameRate));
    paletteMode->setCurrentIndex(std::clamp(int{params.paletteMode}, 0, paletteMode->count() - 1));
    dither->setChecked(params.exportFlags & SQ_EXPORT_DITHER);
    sampleRate->setValue(params.sampleRate);
    withAudio->setChecked(params.audioEnabled);
}

void SQExportDialog::storeParams()
{
    params.outputWidth = across.extent->value();
    params.outputHeight = down.extent->value();
    params.cropLeft = across.first->value();
    params.cropTop = down.first->value();
    params.cropRight = across.last->value();
    params.cropBottom = down.last->value();
    params.outputFrameRate = rate->value();
    params.paletteMode = paletteMode->currentIndex();
    // Only the dither bit is replaced; the other flags stay as stored.
    params.exportFlags &= ~SQ_EXPORT_DITHER;
    params.exportFlags |= dither->isChecked() ? SQ_EXPORT_DITHER : 0;
    params.sampleRate = sampleRate->value();
    params.channels = mono->isChecked() ? 1 : 2;
    params.bitsPerSample = eightBits->isChecked() ? 8 : 16;
    params.audioEnabled = withAudio->isChecked();
}

void SQExportDialog::showCropSize()
{
    sizeLabel->setText(QString("(%1, %2)").arg(across.cropLength()).arg(down.cropLength()));
}

void SQExportDialog::requestPreview()
{
    if (job || twoPassClose.isClosing())
        return;
    const std::int64_t lastFrame = rangeFields->range().end.frameCount();
    // The slider spans from time zero to the end of the range, whatever its start: with an end at
    // frame 1000, position 25 gives frame 200 and position 125 gives 1000. Multiplying before
    // dividing keeps the precision, and the product is formed in 64 bits.
    const SQTimecode time(static_cast<int>(lastFrame * slider->value() / lastSliderPosition),
                          videoPane.project().wholeRate());
    const QSize size(across.extent->value(), down.extent->value());
    previewThread.request([this, time, size] { renderPreview(time, size); });
}

void SQExportDialog::renderPreview(SQTimecode time, QSize size)
{
    // Held from setting the size until the frame is composed, so that no other holder of the lock
    // changes the pane in between.
    const std::scoped_lock lock(videoPane.compositionLock);
    if (!videoPane.setOutputSize(size))
        return;
    canvas->showImage(videoPane.composeFrame(time));
    // This runs on the preview thread, so the label is set by a posted call.
    post([this, time] { timeLabel->setText(timecodeText(time)); });
}

void SQExportDialog::configurePlugin()
{
    storeParams();
    plugins->configure(params);
}

void SQExportDialog::startExport()
{
    const SQTimeRange range = rangeFields->range();
    // Brings the page to be corrected into view; checkRange() then decides whether the export goes
    // on.
    if (range.start >= range.end)
        pages->setCurrentWidget(rangeFields);
    SQExportModule* module = rangeFields->checkRange() ? plugins->chosenModule() : nullptr;
    if (!module)
        return;
    const auto file =
        SQFileDialog(this).save(fieldText(params.outputFile), SQFileDialog::Replacing::askFirst);
    // Nothing starts when the file dialog was cancelled or the name cannot be stored in its field.
    if (!file || !setFieldText(params.outputFile, *file))
        return;

    storeParams();
    // The preview uses the same video pane; once the job is set, requestPreview() starts no other.
    previewThread.cancelAndWait();
    job = std::make_unique<SQExportJob>(videoPane, audioPane, *module, params, range);
    progressWindow = std::make_unique<SQExportProgressWindow>(
        parentWidget(), range, cropRectangle(params).size(), [this] { job->cancel(); });
    progressWindow->show();
    hide();
    // The frame callback holds the bare window pointer, so the window must outlive the job. The
    // end is posted with its own copy of the failure, because endExport() destroys the job that
    // makes the call.
    job->start(
        {.onFrame = std::bind_front(&SQExportProgressWindow::showFrame, progressWindow.get()),
         .onEnd = [this](const auto& failure) { post([this, failure] { endExport(failure); }); }});
}

void SQExportDialog::endExport(const std::optional<QString>& failure)
{
    // Goes before the window that its frame callback uses, and before systemClose(), since
    // handleClose() refuses while there is a job.
    job.reset();
    if (failure)
        show();
    progressWindow.reset();
    if (failure)
        showNotice(this, *failure);
    else
        systemClose();
}

bool SQExportDialog::handleCommand(int command)
{
    // A second click may still be on its way when the first has started the job or the close.
    if (job || twoPassClose.isClosing())
        return true;
    switch (command) {
    case SQButtonBar::ok: startExport(); return true;
    case configureButton: configurePlugin(); return true;
    default: return SQDialog::handleCommand(command);
    }
}

bool SQExportDialog::handleClose()
{
    if (job) {
        // The dialog stays until endExport() has let go of the job.
        job->cancel();
        return false;
    }
    // The close waits until request() agrees. It is handed the stopping of the preview thread, and
    // isClosing() holds off commands and previews meanwhile.
    if (!twoPassClose.request(*this, [this] { previewThread.cancelAndWait(); }))
        return false;
    // Closing keeps the values even if nothing was exported.
    storeParams();
    plugins->storeChoice();
    return true;
}
