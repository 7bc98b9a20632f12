/*
 * Lets the user set how an overlay clip is keyed and shows the clip and the composed frame side by
 * side. The controls write into record and ask for a new result preview, and the sliders ask for a
 * preview at another time. Each preview renders on its own thread and posts its time label back. A
 * result render puts the tried settings into the clip under the composition lock, so edit() stores
 * the final ones when the dialog has ended and both threads have stopped.
 */
#include "editors/overlay_dialog.h"

#include "controls/buttons.h"
#include "controls/color_swatch.h"
#include "controls/fields.h"
#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "editors/editor_controls.h"
#include "editors/layouts.h"
#include "editors/preview_pictures.h"
#include "platform/resources.h"
#include "render/video_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include <cmath>

namespace {

namespace Id {
enum : int {
    eyedropperPointer = 17066,
    window = 18900,
    client = 18901,
    sourceGroup = 18902,
    sourcePicture = 18903,
    buttonRow = 18904,
    ok = 18905,
    cancel = 18906,
    help = 18907,
    swatch = 18908,
    resultGroup = 18909,
    resultPicture = 18910,
    sourceSlider = 18911,
    resultSlider = 18912,
    colorText = 18913,
    sourceTime = 18914,
    resultTime = 18915,
    keyGroup = 18916,
    toleranceLabel = 18917,
    tolerance = 18918,
    modeLabel = 18919,
    mode = 18920,
    modeText = 18921,
    coverEntry = 18922,
    colorKeyEntry = 18923,
    transparencyCaption = 18924,
    transparencyLabel = 18925,
    transparency = 18926,
    fadeIn = 18927,
    fadeOut = 18928,
    fadeDuration = 18929,
    fadeDurationLabel = 18930,
    keyColorLabel = 20404,
    toleranceHint = 20405,
};
} // namespace Id

constexpr QSize largestPicture(240, 120);
constexpr int wholePercent = 100;

// An unset clip starts from the defaults. Since savedRecord comes from here too, these are also
// what a cancel stores in such a clip.
SQOverlaySettings settingsOf(const SQObject& clip)
{
    const bool set = clip.overlay.keyMode != SQOverlaySettings::notSet;
    return set ? clip.overlay : defaultOverlaySettings(backgroundColor);
}

SQTimecode nearestTime(int milliseconds, const SQProjectSettings& project)
{
    // Rounds to the nearest frame and takes negative times as zero: 490 ms at 25 frames per second
    // is 12.25, so frame 12. Frames are counted at the project's exact rate, but the timecode
    // carries the whole one.
    const auto frames = std::lround(std::max(milliseconds, 0) * project.frameRate / 1000);
    return {static_cast<int>(frames), project.wholeRate()};
}

} // namespace

SQOverlayDialog::SQOverlayDialog(QWidget* owner, SQObject& clip, SQVideoPane& videoPane)
    : SQDialog(Id::window, owner), clip(clip), videoPane(videoPane),
      pictureSize(previewSize(videoPane.project(), largestPicture)), savedRecord(settingsOf(clip)),
      record(savedRecord), eyedropper([this](const SQMouseEvent& event) { pickKeyColor(event); })
{
    // Fills in the picture, label and slider pointers of both previews, which the connections
    // below need.
    QWidget* previews = asRow(new QWidget, {makePreview(source, Id::sourceGroup, Id::sourcePicture,
                                                        Id::sourceTime, Id::sourceSlider),
                                            makePreview(result, Id::resultGroup, Id::resultPicture,
                                                        Id::resultTime, Id::resultSlider)});
    connect(source.slider, &QSlider::valueChanged, [this] { requestSourcePreview(); });
    connect(result.slider, &QSlider::valueChanged, [this] { requestResultPreview(); });
    source.picture->setCursor(pointer(Id::eyedropperPointer));
    eyedropper.handleEventsFor(*source.picture);

    auto* buttons = new SQButtonBar(*this, {Id::buttonRow, Id::ok, Id::cancel, Id::help});
    setClient(*this, asColumn(makeHolder(Id::client),
                              {previews, makeKeyControls(), makeTransparencyControls(), buttons}));
    // Possible only now, as makeKeyControls creates the swatch and the label that this writes to.
    showKeyColor();
    centreOnDesktop();
}

bool SQOverlayDialog::edit()
{
    runModal();
    // Stored after a cancel too, because result previews leave the settings they tried in the
    // clip. No render may still be running here, or it could overwrite this; handleClose waits for
    // both threads.
    clip.overlay = isAccepted() ? record : savedRecord;
    return isAccepted();
}

QWidget* SQOverlayDialog::makePreview(Preview& preview, int groupId, int pictureId, int timeId,
                                      int sliderId)
{
    preview.picture = new SQPictureCanvas(pictureId, pictureSize, SQPictureCanvas::Frame::none);
    preview.picture->setFixedSize(pictureSize);
    preview.time = makeTimeLabel(timeId);
    preview.slider = makePreviewSlider(sliderId);
    // The gaps on both sides keep the picture centred in the group.
    return asColumn(
        makeGroup(groupId, pictureId),
        {asRow(new QWidget, {nullptr, preview.picture, nullptr}), preview.time, preview.slider});
}

QWidget* SQOverlayDialog::makeKeyControls()
{
    QComboBox* mode = makeDropDown(Id::mode, {Id::coverEntry, Id::colorKeyEntry});
    // Index 0 is cover, and any other mode shows as index 1. The handler stores the index itself
    // as the mode, so the order of the entries must match the mode values. The index is set before
    // connecting, so that filling the box requests no preview.
    mode->setCurrentIndex(record.keyMode != SQOverlaySettings::cover);
    connect(mode, &QComboBox::currentIndexChanged,
            [this](int index) { change(record.keyMode, index); });
    swatch = new SQColorSwatch(Id::swatch, SQColorSwatch::Opens::onDoubleClick,
                               [this](SQColor color) { setKeyColor(color); });
    setFlyOverHelp(*swatch, text(Id::swatch));
    colorText = makeValueLabel(Id::colorText);
    QWidget* tolerance = makePercentField(Id::tolerance, record.tolerance, 1);

    return asGrid(makeGroup(Id::keyGroup),
                  {{makeLabel(Id::modeLabel, Id::modeText), mode},
                   {makeLabel(Id::keyColorLabel), asRow(new QWidget, {swatch, colorText, nullptr})},
                   {makeLabel(Id::toleranceLabel),
                    asRow(new QWidget, {tolerance, makeLabel(Id::toleranceHint), nullptr})}});
}

QWidget* SQOverlayDialog::makeTransparencyControls()
{
    QWidget* transparency = makePercentField(Id::transparency, record.transparency, 0);
    QWidget* level =
        asRow(new QWidget, {transparency, nullptr, makeFadeBox(Id::fadeIn, record.fadeIn),
                            makeFadeBox(Id::fadeOut, record.fadeOut)});
    auto* duration = new SQTimecodeField(Id::fadeDuration);
    // The field shows whole frames, yet the record keeps its exact milliseconds until the user
    // changes the field, because the handler is set after the value.
    duration->setValue(nearestTime(record.fadeDuration, videoPane.project()));
    duration->setChangeHandler(
        [this, duration] { change(record.fadeDuration, duration->value().wholeMilliseconds()); });

    return asGrid(makeGroup(Id::transparency, Id::transparencyCaption),
                  {{makeLabel(Id::transparencyLabel), level},
                   {makeLabel(Id::fadeDurationLabel, Id::fadeDuration), duration}});
}

// The spin field writes into the record by itself, so the callback has only the preview to
// request. The field must be a member of record, or something else that lives as long as the
// dialog.
QWidget* SQOverlayDialog::makePercentField(int id, std::int32_t& field, int minimum)
{
    return makeSpinFor(field, id, minimum, wholePercent, [this] { requestResultPreview(); });
}

// The record keeps the flag as an integer: anything but 0 shows as checked, and a toggle stores 1
// or 0. The handler holds a reference to the field, which must outlive the box.
QWidget* SQOverlayDialog::makeFadeBox(int id, std::int32_t& field)
{
    QCheckBox* box = makeCheckBox(id);
    box->setChecked(field);
    connect(box, &QCheckBox::toggled, [this, &field](bool on) { change(field, on); });
    return box;
}

bool SQOverlayDialog::handleClose()
{
    // Stops further input first. Both threads must then finish before the dialog can go, as their
    // jobs use its widgets and write to the clip.
    setEnabled(false);
    return closer.request(*this, [this] {
        source.thread.cancelAndWait();
        result.thread.cancelAndWait();
    });
}

void SQOverlayDialog::showEvent(QShowEvent* event)
{
    SQDialog::showEvent(event);
    // No slider has moved yet, so nothing else would ask for the first pictures.
    requestSourcePreview();
    requestResultPreview();
}

void SQOverlayDialog::pickKeyColor(const SQMouseEvent& event)
{
    if (event.action != MouseAction::click || event.button != Qt::LeftButton)
        return;
    const QImage shown = source.picture->shownImage();
    // False for a position outside the picture and for a null image, so neither reaches pixel(),
    // which needs valid coordinates.
    if (shown.valid(event.position))
        setKeyColor(SQColor::ofRgb(static_cast<std::int32_t>(shown.pixel(event.position))));
}

// Both the swatch and the eyedropper end up here. The record is written first, since showKeyColor
// and the preview read the colour from it.
void SQOverlayDialog::setKeyColor(SQColor color)
{
    record.keyRed = color.red;
    record.keyGreen = color.green;
    record.keyBlue = color.blue;
    showKeyColor();
    requestResultPreview();
}

void SQOverlayDialog::showKeyColor()
{
    swatch->setColor(SQColor::of(record.keyRed, record.keyGreen, record.keyBlue));
    colorText->setText(
        QString("(R:%1, G:%2, B:%3)").arg(record.keyRed).arg(record.keyGreen).arg(record.keyBlue));
}

void SQOverlayDialog::change(std::int32_t& field, int value)
{
    field = value;
    requestResultPreview();
}

// A time on the project's timeline: the slider's share of the clip, added to the clip's start. The
// result preview composes at this time, while the source preview converts it to the clip's local
// time.
SQTimecode SQOverlayDialog::timeAt(const Preview& preview) const
{
    return clip.start + timeIntoClip(clip, preview.slider->value(), lastPreviewTick);
}

void SQOverlayDialog::requestSourcePreview()
{
    // The slider is read here, before the job goes to the thread, and the job carries the finished
    // frame request. The label shows the time in the source, not that on the timeline.
    const SQClipFrame frame{clip.module.get(), clip.localTime(timeAt(source)), pictureSize};
    request(source, frame.sourceTime, [this, frame] {
        source.picture->showImage(frame.fetch(SQClipFrame::Finish::postProcessed));
    });
}

void SQOverlayDialog::requestResultPreview()
{
    const SQTimecode t = timeAt(result);
    // The job takes a copy of the record, so that the controls can go on changing it while the
    // thread renders.
    request(result, t, [this, t, tried = record] {
        // Covers both the store and the composing, so that the frame is made with exactly these
        // settings and no other holder of the lock sees them half written.
        const std::scoped_lock composing(videoPane.compositionLock);
        clip.overlay = tried;
        result.picture->showImage(videoPane.composeFrame(t));
    });
}

void SQOverlayDialog::request(Preview& preview, SQTimecode time, std::function<void()> render)
{
    // A job started after the threads were stopped would write into the clip again and use widgets
    // that are about to go.
    if (closer.isClosing())
        return;
    preview.thread.request([this, label = preview.time, time, render = std::move(render)] {
        render();
        // Qt widgets may be touched only on the GUI thread, so the label is updated by a posted
        // call. It comes after the render, so that the time shown belongs to a picture already
        // made.
        post([label, time] { showTime(*label, time); });
    });
}
