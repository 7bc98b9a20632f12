/*
 * Runs the preview that the editors derived from it share. A change of the settings, the source
 * choice or the slider ends in requestPreview(), which turns the slider's tick into a position and
 * asks the derived class for a job. The render thread runs that job, centres its picture and shows
 * it, then posts the time label's update. A derived class has to call showBesidePreview() at the
 * end of its constructor, since the settings side and the buttons are set up there.
 */
#include "editors/preview_editor.h"

#include "controls/buttons.h"
#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/texts.h"
#include "editors/editor_controls.h"
#include "editors/layouts.h"
#include "editors/preview_pane.h"
#include "model/object.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int previewCaption = 20400;
constexpr int sampleFrameRate = 25;
constexpr QSize largestClipPicture(356, 200);
constexpr QSize bevelSize(2, 2);
constexpr SQColor backdrop{64, 64, 64};

// The picture must not be larger than the area, because the differences are unsigned. The indent
// is in bytes: 200 pixels centred in 356 leave 78 on the left, which at 4 bytes each makes 312.
SQImageBuffer centredIn(QSize area, const SQImage& picture)
{
    SQImageBuffer whole = filledImage(area, backdrop);
    const std::size_t indent = (whole.width - picture.width) / 2 * sizeof(std::uint32_t);
    const std::size_t top = (whole.height - picture.height) / 2;
    for (std::size_t y = 0; y < picture.height; ++y)
        std::copy_n(rowOf(picture, y), picture.bytesPerRow, rowOf(whole, top + y) + indent);
    return whole;
}

} // namespace

SQPreviewEditor::SQPreviewEditor(const Ids& ids, QWidget* owner, const SQModule& module,
                                 int maximumPosition, const OptionalClip& edited)
    : SQDialog(ids.window, owner), clip(edited ? &edited->clip : nullptr),
      clipPictureSize(edited ? previewSize(edited->project, largestClipPicture) : sampleSize),
      ids(ids), maximumPosition(maximumPosition),
      pictureArea(clipPictureSize.expandedTo(sampleSize)),
      picture(new SQPictureCanvas(ids.picture, pictureArea + bevelSize)),
      pane(new SQEditorPreviewPane([this] { requestPreview(); },
                                   [this](bool playing) { settingsSide->setDisabled(playing); })),
      sourceChoice(asColumn(makeHolder(ids.sourceChoice), {})),
      useClip(makeRadioButton(Text::previewOfClip))
{
    setWindowTitle(QString::fromStdString(module.name));
    // The canvas is larger than the pictures by the bevel, so the bevel covers none of their
    // pixels.
    picture->setFixedSize(pictureArea + bevelSize);

    QRadioButton* useSample = makeRadioButton(Text::previewOfSample);
    addSource(useClip);
    addSource(useSample);
    // Without a clip the first choice is greyed out and the sample is chosen, so requestPreview()
    // does not reach the null clip.
    useClip->setEnabled(clip);
    (clip ? useClip : useSample)->setChecked(true);
}

void SQPreviewEditor::addSource(QRadioButton* choice)
{
    sourceChoice->layout()->addWidget(choice);
    connect(choice, &QRadioButton::clicked, [this] { requestPreview(); });
}

void SQPreviewEditor::showBesidePreview(QWidget* settings)
{
    // The pane's callback disables this widget during an animation, so it must be set before
    // anything can be played.
    settingsSide = settings;
    auto* buttons = new SQButtonBar(*this);
    buttons->button(SQButtonBar::ok).setEnabled(clip);
    QWidget* sides = asRow(new QWidget, {settings, makePreviewSide()});
    setClient(*this, asColumn(makeHolder(ids.client), {sides, buttons}));
    centreOnDesktop();
}

QWidget* SQPreviewEditor::makePreviewSide()
{
    QWidget* centred = asRow(new QWidget, {nullptr, picture, nullptr});
    return asColumn(makeGroup(ids.previewSide, previewCaption),
                    {centred, pane, sourceChoice, nullptr});
}

SQClipFrame SQPreviewEditor::frameOf(const SQObject& source, SQTimecode sourceTime) const
{
    return {source.module.get(), sourceTime, clipPictureSize};
}

void SQPreviewEditor::requestPreview()
{
    // Once closing has begun no new job may start, or the wait for the render thread could go on.
    if (closer.isClosing())
        return;
    // The division comes first and drops any remainder, so the last tick reaches maximumPosition
    // only if that is a multiple of lastPreviewTick.
    const int position = pane->tick() * (maximumPosition / lastPreviewTick);
    RenderJob job;
    // The sample has no time of its own, so ticks count as frames at 25 a second: tick 50 shows as
    // two seconds.
    SQTimecode time(pane->tick(), sampleFrameRate);
    if (useClip->isChecked()) {
        const SQTimecode intoClip = timeIntoClip(*clip, position, maximumPosition);
        // The label shows the place on the time line, whereas the job gets the time counted from
        // the clip's start.
        time = clip->start + intoClip;
        job = clipJob(position, intoClip);
    } else {
        job = sampleJob(position);
    }
    renderThread.request([this, job = std::move(job), time] { renderPreview(job, time); });
}

void SQPreviewEditor::renderPreview(const RenderJob& job, SQTimecode time)
{
    // This runs on the render thread. The label is a plain Qt widget and may be changed only on
    // the thread of the user interface, hence the post.
    picture->showImage(centredIn(pictureArea, job()));
    post([this, time] { showTime(pane->timeLabel(), time); });
}

void SQPreviewEditor::showEvent(QShowEvent* event)
{
    SQDialog::showEvent(event);
    // The first preview is requested here, when the derived class is complete and its virtual job
    // methods can be called.
    requestPreview();
}

bool SQPreviewEditor::handleClose()
{
    // The answer has been given: no button may change it while a slow render runs out.
    setEnabled(false);
    pane->stopAnimation();
    return closer.request(*this, [this] { renderThread.cancelAndWait(); });
}
