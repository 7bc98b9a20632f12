/*
 * Edits the start and end frames of a motion path together with the plug-in's own settings, and
 * previews the result. The editor changes its own copy of the path, and edit() writes that copy
 * and the setting values to the module after OK. The point list decides which of the two points
 * the fields, the canvas, the anchor picker and the settings panel work on. Their handlers write
 * to that point and then ask for a preview, for which sampleJob() or clipJob() packs copies into a
 * job for the render thread.
 */
#include "editors/path_editor.h"

#include "controls/fields.h"
#include "controls/settings_panel.h"
#include "controls/widgets.h"
#include "core/commands.h"
#include "core/globals.h"
#include "core/texts.h"
#include "core/workers.h"
#include "editors/editor_controls.h"
#include "editors/layouts.h"
#include "model/object.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {

namespace Id {
enum : int {
    window = 19400,
    client = 19401,
    pathGroup = 19402,
    previewSide = 19403,
    sourceChoice = 19404,
    picture = 19406,
    xLabel = 19409,
    yLabel = 19410,
    x = 19411,
    y = 19412,
    panelHolder = 19413,
    widthLabel = 19414,
    heightLabel = 19415,
    width = 19416,
    height = 19417,
    pointList = 19418,
    canvas = 19419,
    anchorPicker = 19420,
    fieldHolder = 19421,
    defaultFrame = 19422,
    startEntry = 19423,
    endEntry = 19424,
    anchorLabel = 20403,
    unitsLabel = 20406,
};
} // namespace Id

constexpr int furthestPosition = 4000;
constexpr int smallestFrame = 10;
constexpr int largestFrame = 9000;
constexpr int topLeftAnchor = 1;

SQPathRecord editableCopy(SQPathModule& module)
{
    // The composer keeps its scales in the record.
    const std::scoped_lock use(module);
    SQPathRecord path = module.path;
    // Both points can be edited, so both are marked in use. This touches the copy alone; the
    // module keeps its own marks until edit() stores the path.
    path.point[pathStart].inUse = path.point[pathEnd].inUse = 1;
    return path;
}

// nativeSize is that of the picture from which source was made.
SQImageBuffer renderPath(SQPathModule& module, SQPathRecord path, const Bytes& values,
                         const SQImage& source, QSize nativeSize, int progress)
{
    // The output has the size of the source picture, whatever the clip's native size is.
    const QSize size(static_cast<int>(source.width), static_cast<int>(source.height));
    if (nativeSize.isEmpty())
        nativeSize = size;
    // The scales tell the plug-in how far the source has been shrunk: a picture 320 wide made from
    // one 640 wide gives 0.5. Without a native size both scales are 1. The path came by value, so
    // the scales do not reach the editor's copy.
    path.scaleX = double(size.width()) / nativeSize.width();
    path.scaleY = double(size.height()) / nativeSize.height();

    SQImageBuffer out = filledImage(size, backgroundColor);
    // One module serves this editor and other threads, so the lock is held for the whole call that
    // draws.
    const std::scoped_lock use(module);
    module.generatePath(path, values, source, out, progress);
    return out;
}

} // namespace

SQPathEditor::SQPathEditor(QWidget* owner, SQPathModule& module, const OptionalClip& edited)
    : SQPreviewEditor({Id::window, Id::client, Id::previewSide, Id::picture, Id::sourceChoice},
                      owner, module, SQ_EFFECT_END, edited),
      module(module), path(editableCopy(module)), settings(module.copyOfSettings())
{
    QWidget* pathControls = makePathControls();
    if (settings)
        panel = new SQModuleSettingsPanel(*this, settings->description(), Command::settingChanged);
    // The panel has to exist by now, because selectPoint() fills it whenever there are settings.
    // Without settings the panel stays null and is left alone.
    selectPoint();
    showBesidePreview(asRow(
        new QWidget, {pathControls, asColumn(makeHolder(Id::panelHolder), {panel, nullptr})}));
}

bool SQPathEditor::edit()
{
    // Nothing is stored before the dialog has been accepted; after Cancel the module's path and
    // savedValues are as they were.
    runModal();
    if (!isAccepted())
        return false;
    // The hold spans both assignments, so that the path and the setting values change together.
    const SQWorkerHold hold;
    module.path = path;
    module.savedValues = values();
    return true;
}

QWidget* SQPathEditor::makePathControls()
{
    pointList = makeList(Id::pointList);
    for (const int entry : {Id::startEntry, Id::endEntry})
        pointList->addItem(text(entry));
    // The row is chosen before the signal is connected. selectPoint() uses the canvas, the anchor
    // picker and the check box, which do not exist yet.
    pointList->setCurrentRow(pathStart);
    // Both rows show, and nothing more.
    pointList->setFixedHeight(pointList->sizeHintForRow(0) * pointList->count() +
                              2 * pointList->frameWidth());
    pointList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(pointList, &QListWidget::currentRowChanged, [this] { selectPoint(); });
    // A click in the canvas only changes the row of the list. The list's signal then runs
    // selectPoint(), so both ways of choosing a point share one course.
    canvas = new SQPathCanvas(
        Id::canvas, [this](int point) { pointList->setCurrentRow(point); },
        [this](QPoint place) { placePoint(place); });
    setFlyOverHelp(*canvas, text(Id::canvas));
    anchorPicker = new SQAnchorPicker(Id::anchorPicker, [this](int anchor) { setAnchor(anchor); });
    setFlyOverHelp(*anchorPicker, text(Id::anchorPicker));
    defaultFrameBox = makeCheckBox(Id::defaultFrame);
    // clicked comes from the user alone. showPoint() can therefore set the box without starting
    // setDefaultFrame() again.
    connect(defaultFrameBox, &QCheckBox::clicked, [this](bool on) { setDefaultFrame(on); });

    auto* group = withId(Id::pathGroup, new QGroupBox);
    if (settings)
        group->setTitle(QString::fromStdString(fieldText(settings->description().title)));
    QWidget* anchor = asColumn(new QWidget, {makeLabel(Id::anchorLabel), anchorPicker, nullptr});
    return asColumn(group,
                    {pointList, asRow(new QWidget, {canvas, anchor, nullptr}), makePointFields(),
                     makeLabel(Id::unitsLabel), defaultFrameBox, nullptr});
}

QWidget* SQPathEditor::makePointFields()
{
    return asGrid(makeHolder(Id::fieldHolder),
                  {{makeLabel(Id::xLabel),
                    makeField(Id::x, &SQPathPoint::x, -furthestPosition, furthestPosition),
                    makeLabel(Id::widthLabel, Text::width),
                    makeField(Id::width, &SQPathPoint::width, smallestFrame, largestFrame)},
                   {makeLabel(Id::yLabel),
                    makeField(Id::y, &SQPathPoint::y, -furthestPosition, furthestPosition),
                    makeLabel(Id::heightLabel, Text::height),
                    makeField(Id::height, &SQPathPoint::height, smallestFrame, largestFrame)}});
}

// Ties a number field to one member of SQPathPoint, not to one point. The handler looks up
// current() when it runs, so the same field serves the start and the end.
QWidget* SQPathEditor::makeField(int id, std::int32_t SQPathPoint::*member, int minimum,
                                 int maximum)
{
    auto* field = new SQNumberField(id, minimum, maximum, digitsFor(minimum, maximum));
    field->acceptOnlyNumberCharacters();
    field->setChangeHandler([this, field, member] {
        current().*member = field->value();
        // The canvas is redrawn directly instead of through showPoint(), which would write back
        // into the field that is being typed in.
        canvas->showPath(path, currentIndex());
        requestPreview();
    });
    // showPoint() goes through this list to fill and disable the fields, so a field that is not
    // entered here would keep the values of the other point.
    fields.push_back({field, member});
    return field;
}

bool SQPathEditor::handleCommand(int command)
{
    if (command != Command::settingChanged)
        return SQPreviewEditor::handleCommand(command);
    // The call gets the path along with the settings, so the fields and the canvas are filled
    // again afterwards.
    module.takePointSettings(path, currentForPlugin(), *settings);
    pointChanged();
    return true;
}

// Choosing another point changes no value of the path, so no preview is requested here.
void SQPathEditor::selectPoint()
{
    showPoint();
    if (settings) {
        module.showPointSettings(path, currentForPlugin(), *settings);
        panel->applyValues();
    }
}

void SQPathEditor::showPoint()
{
    const SQPathPoint& point = current();
    const bool isDefault = point.defaultFrame == 1;
    for (const auto& [field, member] : fields) {
        field->setValue(point.*member);
        // A default frame has fixed numbers, so its fields are shown but cannot be edited.
        // placePoint() and setAnchor() keep to the same rule.
        field->setDisabled(isDefault);
    }
    defaultFrameBox->setChecked(isDefault);
    canvas->showPath(path, currentIndex());
    anchorPicker->showAnchor(point.anchor);
}

void SQPathEditor::pointChanged()
{
    showPoint();
    requestPreview();
}

void SQPathEditor::placePoint(QPoint place)
{
    if (defaultFrameBox->isChecked())
        return;
    current().x = place.x();
    current().y = place.y();
    pointChanged();
}

void SQPathEditor::setAnchor(int anchor)
{
    if (defaultFrameBox->isChecked())
        return;
    current().anchor = anchor;
    pointChanged();
}

void SQPathEditor::setDefaultFrame(bool on)
{
    SQPathPoint& point = current();
    point.defaultFrame = on;
    // Ticking the box overwrites the point with the full frame at the top left. Unticking leaves
    // these numbers in place as the start for further editing; the earlier ones do not come back.
    if (on) {
        point.x = point.y = 0;
        point.width = point.height = SQ_PATH_EDITOR_SIZE;
        point.anchor = topLeftAnchor;
    }
    pointChanged();
}

int SQPathEditor::currentIndex() const
{
    // Qt gives row -1 when nothing is selected. That counts as the start, so current() never
    // indexes below the array.
    return std::max(pointList->currentRow(), 0);
}

SQPathModule::Point SQPathEditor::currentForPlugin() const
{
    return currentIndex() == pathStart ? SQPathModule::Point::start : SQPathModule::Point::end;
}

Bytes SQPathEditor::values() const
{
    // A plug-in without settings keeps the values it already had, for previews as well as for
    // edit().
    return settings ? settings->values() : module.savedValues;
}

SQPreviewEditor::RenderJob SQPathEditor::sampleJob(int position) const
{
    // The job owns copies of the path and the values and a share in the sample, so later edits do
    // not reach it. Only the module is held by reference.
    return [&module = module, path = path, values = values(), source = sample, position] {
        return renderPath(module, path, values, *source, sampleSize, position);
    };
}

// The frame's time and the native size are worked out here, while the picture itself is fetched
// when the job runs. With an in point of frame 10, a position 5 frames into the clip reads source
// frame 15.
SQPreviewEditor::RenderJob SQPathEditor::clipJob(int position, SQTimecode intoClip) const
{
    return [&module = module, path = path, values = values(), position,
            frame = frameOf(*clip, clip->inPoint + intoClip),
            nativeSize = QSize(clip->module->frameWidth(), clip->module->frameHeight())] {
        return renderPath(module, path, values, frame.fetch(SQClipFrame::Finish::raw), nativeSize,
                          position);
    };
}
