/*
 * Stacks the tracks of one pane from top to bottom, finds tracks by index, clip or point, and
 * paints what lies behind and over their clips. layout() comes first: it fills the rows and the
 * settings that the rest reads, and without rows paint() does nothing. paint() draws the grid and
 * has the tracks lay out again, while drawMarks() puts borders, envelopes, drag outline and cursor
 * on an image the window hands it.
 */
#include "model/track_set.h"

#include "controls/painter.h"
#include "model/track_marks.h"

#include <algorithm>

namespace {

// From one band's bottom to the next one's top; the separating line runs between them.
constexpr int bandDistance = 2;

template <typename Condition>
SQTrack* firstOf(const std::vector<std::unique_ptr<SQTrack>>& tracks, Condition condition)
{
    const auto found = std::ranges::find_if(tracks, [&](auto& track) { return condition(*track); });
    return found != tracks.end() ? found->get() : nullptr;
}

} // namespace

SQTrackSet::SQTrackSet(SQSurface& window, SQTimeRuler& ruler, TrackKind kind,
                       SQWorkerSignal& drawSignal, SQCommandTarget& owner)
    : kind(kind), window(window), ruler(ruler), drawSignal(drawSignal), owner(owner)
{
    window.setPaintHandler([this] { paint(Repaint::everything); });
    window.setMarksHandler([this](QImage& image) { drawMarks(image); });
}

SQTrackSet::~SQTrackSet()
{
    // The handlers hold this set's address, and the window, which is only referenced here, may
    // live on.
    window.setPaintHandler({});
    window.setMarksHandler({});
}

void SQTrackSet::layout(const SQProjectSettings& newSettings)
{
    settings = newSettings;
    // Surplus tracks at the end are destroyed and missing ones start as null, to be made below; a
    // track that stays keeps its index.
    rows.resize(static_cast<std::size_t>(trackCount(kind, settings)));
    int index = 0;
    // Leaves pixel row 0 for the line above the first track.
    int top = 1;
    for (auto& track : rows) {
        if (!track)
            track = std::make_unique<SQTrack>(*this, index);
        const int height = settings.trackHeight;
        // A transition track is half as high again, rounded down: a height of 45 gives 67.
        track->place(top, top + (track->isTransitionTrack() ? height * 3 / 2 : height));
        track->setProjectFormat(settings);
        top = track->bounds.bottom() + bandDistance;
        ++index;
    }
    paint(Repaint::everything);
}

void SQTrackSet::removeAllTracks()
{
    rows.clear();
}

void SQTrackSet::clearAllTracks()
{
    for (const auto& track : rows)
        track->clear();
}

SQTrack* SQTrackSet::linkedTrack(int otherIndex) const
{
    const std::optional<int> index = linkedIndex(kind, otherIndex);
    // Without a linked index the optional is empty and equals no track's index, so the result is
    // null.
    return firstOf(rows, [&](const SQTrack& track) { return track.index == index; });
}

SQTrack* SQTrackSet::findTrackOf(const SQObject& clip) const
{
    return firstOf(rows, [&](const SQTrack& track) { return track.contains(clip); });
}

int SQTrackSet::indexOf(const SQTrack& track) const
{
    return firstOf(rows, [&](const SQTrack& own) { return &own == &track; }) ? track.index : -1;
}

SQTrack* SQTrackSet::trackAt(QPoint point) const
{
    if (point.x() < labelColumnWidth)
        return nullptr;
    return firstOf(rows, [&](const SQTrack& track) {
        // Both edges belong to the track, but a point on a separating line hits none.
        return point.y() >= track.bounds.top() && point.y() <= track.bounds.bottom();
    });
}

bool SQTrackSet::isExtraTrack(const SQTrack& track) const
{
    return indexOf(track) >= fixedTrackCount(kind);
}

SQTimecode SQTrackSet::endTime() const
{
    SQTimecode latest(settings.wholeRate());
    for (const auto& track : rows)
        latest = std::max(latest, track->endTime());
    return latest;
}

bool SQTrackSet::isRangeFree(const SQTrack& track, SQTimecode from, SQTimecode to,
                             const SQObject* excluded)
{
    return std::ranges::none_of(track.clips(), [&](const SQClip& clip) {
        // A clip that is being moved can be passed as excluded so as not to block itself; null
        // excludes none.
        return clip.get() != excluded && clip->touches(from, to);
    });
}

void SQTrackSet::paint(Repaint what)
{
    if (rows.empty())
        return;
    if (what == Repaint::everything) {
        // The grid's background covers the whole surface, so the boxes are forgotten first and the
        // tracks laid out again only after it.
        for (const auto& track : rows)
            track->boxes.forget();
        drawGrid();
    }
    for (const auto& track : rows)
        track->relayout();
}

bool SQTrackSet::isFullyDrawn() const
{
    return !firstOf(rows, [](const SQTrack& track) { return track.boxes.hasJobs(); });
}

void SQTrackSet::updateCursorLines()
{
    window.update();
}

void SQTrackSet::drawDragFeedback(std::optional<SQDragOutline> outline)
{
    dragOutline = outline;
    window.update();
}

void SQTrackSet::drawGrid()
{
    SQPainter painter(window);
    painter.fillRect({0, 0, painter.width(), painter.height()}, settings.background());
    const int lastLine = rows.back()->bounds.bottom() + 1;
    for (const auto& track : rows)
        painter.drawLine({0, track->bounds.top() - 1}, {painter.width(), track->bounds.top() - 1});
    painter.drawLine({0, lastLine}, {painter.width(), lastLine});
    painter.drawLine({labelColumnWidth - 1, 0}, {labelColumnWidth - 1, lastLine});
}

void SQTrackSet::drawMarks(QImage& image) const
{
    SQPainter painter(image);
    const SQTimeScale scale = ruler.scale();
    if (!scrolling) {
        drawBorders(painter, *this);
        if (kind == TrackKind::audio && !settings.plainTracks)
            drawEnvelopes(painter, *this, scale);
    }
    if (dragOutline)
        drawDragOutline(painter, *dragOutline);
    // Comes last, so that the cursor lies over everything else, and is left out where the scale
    // does not show its time.
    if (const SQTimecode cursor = ruler.cursor(); scale.shows(cursor))
        drawCursorLines(painter, *this, scale.xOfTime(cursor));
}
