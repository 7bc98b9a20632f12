#pragma once

#include "core/stream.h"
#include "core/workers.h"
#include "model/time_ruler.h"
#include "model/track.h"
#include "model/track_record.h"
#include "platform/command_target.h"

// What a drag shows in one pane.
struct SQDragOutline {
    QRect rectangle;
    bool filled = true; // else the edge lines only: the set has nothing for this pane
    bool cutShort = false;
    std::optional<SQTimecode> start; // none also leaves out the left edge line
    SQTimecode end;
    bool rightEdge = false;
};

// The tracks of one pane. Main thread; the workers read the tracks outside an SQWorkerHold.
class SQTrackSet {
public:
    // The label buttons post their ids to owner.
    SQTrackSet(SQSurface& window, SQTimeRuler& ruler, TrackKind kind, SQWorkerSignal& drawSignal,
               SQCommandTarget& owner);
    ~SQTrackSet();
    SQTrackSet(const SQTrackSet&) = delete;
    SQTrackSet& operator=(const SQTrackSet&) = delete;

    // Makes or removes tracks to match the settings, places them and re-times their clips.
    void layout(const SQProjectSettings& settings);
    void removeAllTracks();
    void clearAllTracks();

    const std::vector<std::unique_ptr<SQTrack>>& tracks() const { return rows; }

    // As at the last layout().
    const SQProjectSettings& project() const { return settings; }

    // The track of this set that is paired with that index of the other set, or null.
    SQTrack* linkedTrack(int otherIndex) const;
    SQTrack* findTrackOf(const SQObject& clip) const;
    int indexOf(const SQTrack& track) const;
    SQTrack* trackAt(QPoint point) const;
    bool isExtraTrack(const SQTrack& track) const;

    SQTimecode endTime() const;
    static bool isRangeFree(const SQTrack& track, SQTimecode from, SQTimecode to,
                            const SQObject* excluded);

    // After an edit only the changed clips are drawn again; after a scroll or zoom, everything.
    enum class Repaint { changedClips, everything };
    void paint(Repaint what);

    // Whether the drawing thread has nothing left to do here.
    bool isFullyDrawn() const;

    // Shows the ruler's cursor, and the volume envelopes, where they are now.
    void updateCursorLines();

    // None takes the outline away.
    void drawDragFeedback(std::optional<SQDragOutline> outline);

    const TrackKind kind;
    bool scrolling = false; // clips are drawn as plain boxes meanwhile

private:
    friend class SQTrack;

    void drawGrid();
    void drawMarks(QImage& image) const;

    SQSurface& window;
    SQTimeRuler& ruler;
    SQWorkerSignal& drawSignal;
    SQCommandTarget& owner;
    SQProjectSettings settings{};
    std::vector<std::unique_ptr<SQTrack>> rows;
    std::optional<SQDragOutline> dragOutline;
};

// A clip of a stored project that was left out, as its record was read, so that it can be stored
// again as it came.
struct SQLeftOutClip {
    TrackKind kind;
    int track; // its index in its set
    SQClipRecord record;
    // Its module could be made, but a clip that opened lies where it would. Else its module could
    // not be made.
    bool placeTaken = false;
};

// The track chunks of a project file or an undo snapshot. The last two need an SQWorkerHold. Each
// left-out clip whose track is still there joins that track's chunk where its start puts it.
void writeTracks(SQStreamWriter& stream, const SQTrackSet& video, const SQTrackSet& audio,
                 std::span<const SQLeftOutClip> leftOut = {});

// Whether every track chunk that such a project has can be parsed. Opens no module.
bool areTracksSound(SQStreamReader& stream, const SQProjectSettings& settings);

// Makes the tracks those of the stream and repaints them. A clip that is already there stays, and
// one that only lay elsewhere keeps its open module. A clip whose module cannot be made is left
// out, and so is one that was stored as left out while a clip that opens has its place; both are
// added to leftOut where that is given, and neither changes any other clip. False, with nothing
// changed, when a chunk is damaged.
bool readTracks(SQStreamReader& stream, SQTrackSet& video, SQTrackSet& audio,
                std::vector<SQLeftOutClip>* leftOut = nullptr);
