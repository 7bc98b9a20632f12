#include "model/stored_clip.h"
#include "model/track_set.h"

#include <map>

namespace {

void writeTrack(SQStreamWriter& stream, const SQTrack& track,
                std::span<const SQLeftOutClip> leftOut)
{
    stream.beginChunk(chunkTag(track.name));
    for (const SQClip& clip : track.clips()) {
        if (track.kind == TrackKind::video || !clip->hasVideo())
            writeClipRecord(stream, recordOf(*clip));
    }
    // A chunk's records are put in start order when it is read.
    for (const SQLeftOutClip& clip : leftOut) {
        if (clip.kind == track.kind && clip.track == track.index)
            writeClipRecord(stream, clip.record);
    }
    stream.endChunk();
}

// Brings the records of a time line onto tracks that may still hold clips. Opening media is what
// takes time, so every clip that can serve a record is kept.
class Merge {
public:
    Merge(SQTrackSet& video, SQTrackSet& audio, std::vector<SQLeftOutClip>* leftOut)
        : video(video), audio(audio), leftOut(leftOut)
    {
    }

    void run(const SQTimelineRecord& timeline)
    {
        for (const auto& track : video.tracks())
            plan(*track, timeline.video.at(track->index));
        for (const auto& track : audio.tracks())
            plan(*track, timeline.audio.at(track->index));

        video.clearAllTracks();
        audio.clearAllTracks();
        for (const Placement& placement : placements)
            place(placement);
        for (const SQClipTimes& span : changedRolls)
            video.tracks()[VideoTrack::transitions]->markClipsTouching(span);
    }

private:
    struct Placement {
        SQTrack& track;
        const SQClipRecord& record;
        SQClip clipInPlace;
    };

    static bool isInPlace(const SQObject& clip, const SQClipRecord& record)
    {
        return clip.hasTimesOf(record) && clip.flags == record.flags &&
               clip.settings() == record.settings && sourceOf(clip) == record.source;
    }

    // Walks the records and the track's clips side by side; both are in start order.
    void plan(SQTrack& track, const SQTrackRecord& records)
    {
        auto clip = track.clips().begin();
        const auto end = track.clips().end();
        for (const SQClipRecord& record : records) {
            Placement placement{track, record, nullptr};
            for (; clip != end && (*clip)->start <= record.start; ++clip) {
                if (!placement.clipInPlace && isInPlace(**clip, record))
                    placement.clipInPlace = *clip;
                else
                    setAside(track, *clip);
            }
            placements.push_back(std::move(placement));
        }
        for (; clip != end; ++clip)
            setAside(track, *clip);
    }

    void setAside(const SQTrack& track, const SQClip& clip)
    {
        if (track.kind == TrackKind::audio && clip->hasVideo())
            return; // its video track decides
        noteChange(track, *clip);
        clip->selected = false;
        spareClips.emplace(sourceOf(*clip), clip);
    }

    SQClip spareOrNewClip(const SQClipSource& source)
    {
        auto spare = spareClips.extract(source);
        return spare ? std::move(spare.mapped()) : openClip(source, video.project());
    }

    void place(const Placement& placement)
    {
        const auto& [track, record, clipInPlace] = placement;
        const SQClip clip = clipInPlace ? clipInPlace : spareOrNewClip(record.source);
        if (!clip) {
            if (leftOut)
                leftOut->push_back({track.kind, track.index, record});
            return;
        }
        restoreClip(*clip, record);
        if (!clipInPlace)
            noteChange(track, record);
        track.insertSorted(clip);
        if (clip->isLinked())
            audio.linkedTrack(track.index)->insertSorted(clip);
    }

    // The previews of a transition show the clips of both rolls.
    void noteChange(const SQTrack& track, const SQClipTimes& span)
    {
        if (track.kind == TrackKind::video &&
            (track.index == VideoTrack::rollA || track.index == VideoTrack::rollB))
            changedRolls.push_back(span);
    }

    SQTrackSet& video;
    SQTrackSet& audio;
    std::vector<SQLeftOutClip>* leftOut;
    std::vector<Placement> placements;
    std::multimap<SQClipSource, SQClip> spareClips;
    std::vector<SQClipTimes> changedRolls;
};

} // namespace

void writeTracks(SQStreamWriter& stream, const SQTrackSet& video, const SQTrackSet& audio,
                 std::span<const SQLeftOutClip> leftOut)
{
    for (const SQTrackSet* set : {&video, &audio}) {
        for (const auto& track : set->tracks())
            writeTrack(stream, *track, leftOut);
    }
}

bool areTracksSound(SQStreamReader& stream, const SQProjectSettings& settings)
{
    return parseTracks(stream, settings).has_value();
}

bool readTracks(SQStreamReader& stream, SQTrackSet& video, SQTrackSet& audio,
                std::vector<SQLeftOutClip>* leftOut)
{
    const auto timeline = parseTracks(stream, video.project());
    if (!timeline)
        return false;
    Merge(video, audio, leftOut).run(*timeline);
    video.paint(SQTrackSet::Repaint::changedClips);
    audio.paint(SQTrackSet::Repaint::changedClips);
    return true;
}
