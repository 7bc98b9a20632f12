/*
 * Edits a clip's name, lock and times, and writes them to the clip once the dialog is accepted.
 * The constructor finds the tracks that hold the clip and fills the fields. From then on a change
 * in a time field runs checkTimes, which either stores a complete set in times or empties it and
 * shows the reason in place of the end. handleClose relies on that result without checking again.
 * Until then the clip and its tracks stay as they were.
 */
#include "dialogs/clip_properties_dialog.h"

#include "controls/buttons.h"
#include "controls/fields.h"
#include "controls/widgets.h"
#include "core/texts.h"
#include "model/track_set.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

namespace Id {
enum : int {
    dialog = 18800,
    client = 18801,
    name = 18802,
    nameLabel = 18803,
    buttonRow = 18804,
    ok = 18805,
    cancel = 18806,
    help = 18807,
    startLabel = 18808,
    start = 18809,
    endLabel = 18810,
    end = 18811,
    inLabel = 18812,
    in = 18813,
    outLabel = 18814,
    out = 18815,
    positionGroup = 18816,
    sourceGroup = 18817,
    lock = 18821,
};
} // namespace Id

// Texts that are no control's id: the two refusals appear in endText, and lockText labels the box
// with Id::lock.
enum { badRangeText = 18818, collisionText = 18819, lockText = 18820 };

constexpr int longestName = 250;
constexpr QColor refusalColor{190, 0, 0};

struct TimeRow {
    QLabel* label;
    QWidget* time;
};

QWidget* makeTimeGroup(int id, TimeRow first, TimeRow second)
{
    QGroupBox* group = makeGroup(id);
    auto* form = new QFormLayout(group);
    form->addRow(first.label, first.time);
    form->addRow(second.label, second.time);
    return group;
}

} // namespace

// times starts as the clip's own, so accepting without touching a time field puts the clip back
// where it was.
SQClipPropertiesDialog::SQClipPropertiesDialog(QWidget* owner, SQClip editedClip,
                                               SQTrackSet& videoSet, SQTrackSet& audioSet)
    : SQDialog(Id::dialog, owner), clip(std::move(editedClip)), times(*clip),
      nameField(withId(Id::name, new QLineEdit(QString::fromStdString(clip->name)))),
      startField(new SQTimecodeField(Id::start)), endText(makeValueLabel(Id::end)),
      inField(new SQTimecodeField(Id::in)), outField(new SQTimecodeField(Id::out)),
      lockBox(makeCheckBox(Id::lock, lockText))
{
    // The clip may lie in a track of either set or of both; a set without it yields null and is
    // skipped.
    for (const SQTrackSet* set : {&videoSet, &audioSet}) {
        if (SQTrack* track = set->findTrackOf(*clip))
            tracks.push_back(track);
    }
    // QLineEdit cuts a longer text here, so a name of 300 characters is down to 250 before the
    // dialog shows.
    nameField->setMaxLength(longestName);
    lockBox->setChecked(clip->locked);

    auto* nameRow = new QFormLayout;
    nameRow->addRow(makeLabel(Id::nameLabel), nameField);
    auto* column = withId(Id::client, new QVBoxLayout(this));
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(nameRow);
    column->addLayout(makeTimeGroups());
    column->addWidget(lockBox);
    column->addWidget(new SQButtonBar(*this, {Id::buttonRow, Id::ok, Id::cancel, Id::help}));
    centreOverOwner();
}

bool SQClipPropertiesDialog::handleClose()
{
    if (!isAccepted())
        return true;
    // Lives to the end of the function, so the hold also covers the new track order and the
    // layout.
    const SQWorkerHold hold;
    clip->name = nameField->text().toStdString();
    // Empty times mean the fields were last refused; a change of the lock is then dropped too.
    if (times) {
        placeClip(*times);
        clip->locked = lockBox->isChecked();
    }
    clip->needsDrawing = true;
    for (SQTrack* track : tracks)
        track->relayout();
    return true;
}

QLayout* SQClipPropertiesDialog::makeTimeGroups()
{
    // The values go in before the handlers are attached, so that checkTimes cannot run on
    // half-filled fields. The out field shows a point, not a length: in 2 s and length 3 s appear
    // as out 5 s.
    startField->setValue(clip->start);
    inField->setValue(clip->inPoint);
    outField->setValue(clip->inPoint + clip->length);
    for (SQTimecodeField* field : {startField, inField, outField})
        field->setChangeHandler([this] { checkTimes(); });

    // With room for either refusal, so that the dialog keeps its size.
    const QFontMetrics metrics = endText->fontMetrics();
    endText->setMinimumWidth(std::max(metrics.horizontalAdvance(text(badRangeText)),
                                      metrics.horizontalAdvance(text(collisionText))));
    showEnd();

    const TimeRow start{makeLabel(Id::startLabel, Text::rangeStart), startField};
    const TimeRow end{makeLabel(Id::endLabel, Text::rangeEnd), endText};
    const TimeRow in{makeLabel(Id::inLabel), inField};
    const TimeRow out{makeLabel(Id::outLabel), outField};
    // Each pair is matched first, so that the last call can carry the wider label of one group
    // over to the other.
    equalizeWidths(*in.label, *out.label);
    equalizeWidths(*start.label, *end.label);
    equalizeWidths(*start.label, *in.label);

    auto* groups = new QVBoxLayout;
    groups->addWidget(makeTimeGroup(Id::positionGroup, start, end));
    groups->addWidget(makeTimeGroup(Id::sourceGroup, in, out));
    return groups;
}

// The end follows from the three fields: start 10 s, in 2 s and out 5 s give end 13 s and length 3
// s. The range is tested first, so isFree never gets an end before its start.
void SQClipPropertiesDialog::checkTimes()
{
    const SQTimecode start = startField->value();
    const SQTimecode in = inField->value();
    const SQTimecode out = outField->value();
    const SQTimecode end = start + (out - in);
    if (in > out || out > clip->module->maxLength) {
        refuseTimes(badRangeText);
    } else if (!isFree(start, end)) {
        refuseTimes(collisionText);
    } else {
        times = {.start = start, .end = end, .inPoint = in, .length = out - in};
        showEnd();
    }
}

bool SQClipPropertiesDialog::isFree(SQTimecode from, SQTimecode to) const
{
    // The clip is handed along because it still lies in these tracks while the dialog is open.
    // Without tracks any range counts as free.
    return std::ranges::all_of(tracks, [&](const SQTrack* track) {
        return SQTrackSet::isRangeFree(*track, from, to, clip.get());
    });
}

void SQClipPropertiesDialog::showEnd()
{
    // The empty palette takes back the colour of an earlier refusal. times must hold a value here.
    endText->setPalette({});
    endText->setText(QString::fromStdString(times->end.toText()));
}

void SQClipPropertiesDialog::refuseTimes(int reasonText)
{
    times.reset();
    QPalette warning;
    warning.setColor(QPalette::WindowText, refusalColor);
    endText->setPalette(warning);
    endText->setText(text(reasonText));
}

void SQClipPropertiesDialog::placeClip(const SQClipTimes& newTimes)
{
    // The clip leaves its tracks before its times change, because a new start under a clip still
    // in place could break the order that insertSorted builds on.
    for (SQTrack* track : tracks)
        track->remove(*clip);
    // Assigns the SQClipTimes part alone; the clip's name, lock and other members stay.
    static_cast<SQClipTimes&>(*clip) = newTimes;
    for (SQTrack* track : tracks)
        track->insertSorted(clip);
}
