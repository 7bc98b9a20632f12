/*
 * Ties a row of the time line to its clips, its label button and its band on screen. Construction
 * takes a command id for the button; place() then sets the band, and relayout() derives the clip
 * rectangles from that band and the ruler's scale and posts the set's draw signal if boxes are
 * left to draw. The searches and testDrop() change nothing and count on clips in start order.
 */
#include "model/track.h"

#include "model/track_set.h"
#include "platform/window_id.h"

#include <QPushButton>

#include <algorithm>
#include <set>

namespace {

std::set<int> labelIdsInUse;

// The ids count upward, and start again rather than run into the main window's commands.
int takeLabelId()
{
    // Gives 16505 to 16999. An id that a living track still holds fails to insert, so the next one
    // is tried.
    constexpr int firstId = 16505;
    constexpr int idCount = 17000 - firstId;
    static int counter = 0;
    int id = 0;
    do
        id = firstId + counter++ % idCount;
    while (!labelIdsInUse.insert(id).second);
    return id;
}

} // namespace

// Members are initialised in the order of the header, so name and labelId are ready when the
// button is made from them.
SQTrack::SQTrack(SQTrackSet& set, int index)
    : kind(set.kind), index(index), name(trackName(kind, index)), labelId(takeLabelId()),
      boxes(set.window), set(set),
      labelButton(withId(labelId, new QPushButton(QString::fromStdString(name), &set.window)))
{
    labelButton->setFocusPolicy(Qt::NoFocus);
    QObject::connect(labelButton.get(), &QPushButton::clicked,
                     [this] { this->set.owner.postCommand(labelId); });
    labelButton->show();
}

SQTrack::~SQTrack()
{
    labelIdsInUse.erase(labelId);
}

SQClip SQTrack::findObjectFrom(SQTimecode t) const
{
    const auto found = std::ranges::lower_bound(clips(), t, {}, &SQObject::start);
    return found != clips().end() ? *found : nullptr;
}

SQClip SQTrack::findObjectAt(SQTimecode t) const
{
    // Ends are inclusive. With clips at frames 10 to 20 and 30 to 40, frame 20 finds the first;
    // frame 25 stops at the second, which starts too late, and gives null.
    const auto found = std::ranges::find_if(clips(), [&](auto& clip) { return clip->end >= t; });
    return found != clips().end() && (*found)->start <= t ? *found : nullptr;
}

void SQTrack::selectObject(SQObject& clip, bool selected)
{
    clip.selected = selected;
    set.window.update();
}

DropFit SQTrack::testDrop(const SQObjectContainer& dragSet, bool strict, SQTimecode t) const
{
    if (dragSet.hasTransitionObject() != isTransitionTrack())
        return DropFit::refused;
    const bool hasOwnKind =
        kind == TrackKind::video ? dragSet.hasVideoObject() : dragSet.hasAudioObject();
    if (!hasOwnKind && !isTransitionTrack())
        return strict ? DropFit::refused : DropFit::fits;
    if (findObjectAt(t))
        return DropFit::refused;
    const SQClip follower = findObjectFrom(t);
    // The set's last frame counts too: dropped at frame 100 with an end time of 49, it fits before
    // a follower at 150 but not before one at 149.
    if (!follower || follower->start > t + dragSet.endTime())
        return DropFit::fits;

    // Only a single clip can be cut to fit: of several, a later one could land on the follower.
    return dragSet.clips().size() == 1 ? DropFit::cutShort : DropFit::refused;
}

void SQTrack::markClipsTouching(const SQClipTimes& other)
{
    for (const SQClip& clip : clips()) {
        if (clip->touches(other.start, other.end))
            clip->needsDrawing = true;
    }
}

void SQTrack::place(int top, int bottom)
{
    // Both corners belong to the rectangle, hence the last column is the width less one.
    bounds = QRect(QPoint(0, top), QPoint(set.window.width() - 1, bottom));
    labelButton->setGeometry(0, top, labelColumnWidth, bounds.height());
}

void SQTrack::relayout()
{
    // The window's width may have changed since place().
    bounds.setRight(set.window.width() - 1);
    const SQBandLook current = look();
    for (const SQClip& clip : clips())
        rectangleOf(*clip) = boxOf(*clip, current);
    boxes.layOut(*this, current);
    if (boxes.hasJobs())
        set.drawSignal.event.post();
}

QRect& SQTrack::rectangleOf(SQObject& clip) const
{
    return kind == TrackKind::video ? clip.videoRect : clip.audioRect;
}

SQBandLook SQTrack::look() const
{
    const SQColor resting = kind == TrackKind::video ? Colors::paleGrey : Colors::cyan;
    return {.area = bounds.adjusted(labelColumnWidth, 0, 0, 0),
            .scale = set.ruler.scale(),
            .gapColor = set.settings.background(),
            .boxColor = set.scrolling ? Colors::yellow : resting,
            .withContent = !set.scrolling && !set.settings.plainTracks};
}
