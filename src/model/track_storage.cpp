#include "model/stored_clip.h"
#include "model/track_set.h"

#include <map>

namespace {

// The left-out clips of one track as they are stored: as they were read, in start order among the
// track's other clips, and marked where a clip that opened has taken their place.
class LeftOutRecords {
public:
    LeftOutRecords(const SQTrackSet& video, const SQTrackSet& audio,
                   std::span<const SQLeftOutClip> leftOut)
        : video(video), audio(audio), leftOut(leftOut)
    {
    }

    // Each with its start at the project's rate, by which it is placed among the clips.
    std::vector<std::pair<SQTimecode, SQClipRecord>> of(const SQTrack& track) const
    {
        std::vector<std::pair<SQTimecode, SQClipRecord>> records;
        for (const SQLeftOutClip& clip : leftOut) {
            if (clip.kind != track.kind || clip.track != track.index)
                continue;
            SQClipRecord record = clip.record;
            record.placeTaken = isPlaceTaken(clip);
            records.emplace_back(timesOf(clip).start, std::move(record));
        }
        std::ranges::stable_sort(records, {}, &std::pair<SQTimecode, SQClipRecord>::first);
        return records;
    }

private:
    const SQTrackSet& setOf(TrackKind kind) const
    {
        return kind == TrackKind::video ? video : audio;
    }

    const SQTrackSet& otherSet(TrackKind kind) const
    {
        return kind == TrackKind::video ? audio : video;
    }

    SQClipTimes timesOf(const SQLeftOutClip& clip) const
    {
        SQClipTimes times = clip.record;
        times.setFrameRate(video.project().wholeRate());
        return times;
    }

    // A clip that opened lies where it would. A mark that it had stays while another left-out
    // clip lies there, which may be the one that took its place.
    bool isPlaceTaken(const SQLeftOutClip& clip) const
    {
        const SQClipTimes times = timesOf(clip);
        const std::uint32_t flags = clip.record.flags;
        const SQTrack* own = setOf(clip.kind).tracks().at(clip.track).get();
        const SQTrack* linked = otherSet(clip.kind).linkedTrack(clip.track);
        for (const SQTrack* track : {own, linked}) {
            if (track && std::ranges::any_of(track->clips(), [&](const SQClip& other) {
                    return collide(times, flags, *other, other->flags);
                }))
                return true;
        }
        return clip.record.placeTaken &&
               std::ranges::any_of(leftOut, [&](const SQLeftOutClip& other) {
                   return &other != &clip && isBeside(clip, other) &&
                          collide(times, flags, timesOf(other), other.record.flags);
               });
    }

    // On the same track or on its linked one.
    static bool isBeside(const SQLeftOutClip& clip, const SQLeftOutClip& other)
    {
        if (other.kind == clip.kind)
            return other.track == clip.track;
        return linkedIndex(other.kind, clip.track) == other.track;
    }

    const SQTrackSet& video;
    const SQTrackSet& audio;
    std::span<const SQLeftOutClip> leftOut;
};

void writeTrack(SQStreamWriter& stream, const SQTrack& track, const LeftOutRecords& leftOut)
{
    stream.beginChunk(chunkTag(track.name));
    const auto kept = leftOut.of(track);
    auto next = kept.begin();
    for (const SQClip& clip : track.clips()) {
        if (track.kind == TrackKind::audio && clip->hasVideo())
            continue;
        for (; next != kept.end() && next->first < clip->start; ++next)
            writeClipRecord(stream, next->second);
        writeClipRecord(stream, recordOf(*clip));
    }
    for (; next != kept.end(); ++next)
        writeClipRecord(stream, next->second);
    stream.endChunk();
}

// Brings the records of a time line onto tracks that may still hold clips. Opening media is what
// takes time, so every clip that can serve a record is kept. A record whose module cannot be made
// is left out, and so is one that was stored as left out when its place is taken by a clip that
// opens; neither cuts, moves or removes any other.
class Merge {
public:
    Merge(SQTrackSet& video, SQTrackSet& audio, std::vector<SQLeftOutClip>* leftOut)
        : video(video), audio(audio), leftOut(leftOut)
    {
    }

    void run(SQTimelineRecord& timeline)
    {
        for (const auto& track : video.tracks())
            plan(*track, timeline.video.at(track->index));
        for (const auto& track : audio.tracks())
            plan(*track, timeline.audio.at(track->index));

        video.clearAllTracks();
        audio.clearAllTracks();
        for (Placement& placement : placements)
            open(placement);
        for (const auto& track : video.tracks())
            settle(*track);
        for (Placement& placement : placements)
            place(placement);
        for (const SQClipTimes& span : changedRolls)
            video.tracks()[VideoTrack::transitions]->markClipsTouching(span);
    }

private:
    enum class Outcome { placed, cannotBeOpened, placeIsTaken };

    struct Placement {
        SQTrack& track;
        SQClipRecord& record;
        SQClip clipInPlace;
        SQClip clip;
        Outcome outcome = Outcome::placed;
    };

    static bool isInPlace(const SQObject& clip, const SQClipRecord& record)
    {
        return clip.hasTimesOf(record) && clip.flags == record.flags &&
               clip.settings() == record.settings && sourceOf(clip) == record.source;
    }

    // Walks the records and the track's clips side by side; both are in start order.
    void plan(SQTrack& track, SQTrackRecord& records)
    {
        auto clip = track.clips().begin();
        const auto end = track.clips().end();
        for (SQClipRecord& record : records) {
            Placement placement{track, record, nullptr, nullptr};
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

    void open(Placement& placement)
    {
        placement.clip =
            placement.clipInPlace ? placement.clipInPlace : spareOrNewClip(placement.record.source);
        if (!placement.clip)
            placement.outcome = Outcome::cannotBeOpened;
    }

    // Decides which clips of a video track and its audio track stay, and ends the overlaps of
    // those. The clips that were stored as they came go first; one that was stored as left out
    // where a clip had taken its place then comes only where nothing lies.
    void settle(const SQTrack& videoTrack)
    {
        const SQTrack* audioTrack = audio.linkedTrack(videoTrack.index);
        std::vector<Placement*> group;
        for (Placement& placement : placements) {
            if (placement.clip &&
                (&placement.track == &videoTrack || &placement.track == audioTrack))
                group.push_back(&placement);
        }
        std::ranges::stable_partition(
            group, [](const Placement* placement) { return !placement->record.placeTaken; });

        std::vector<SQClipRecord*> staying;
        for (Placement* placement : group) {
            const SQClipRecord& record = placement->record;
            if (record.placeTaken && std::ranges::any_of(staying, [&](const SQClipRecord* other) {
                    return collide(record, record.flags, *other, other->flags);
                })) {
                placement->outcome = Outcome::placeIsTaken;
                placement->clip = nullptr;
                continue;
            }
            staying.push_back(&placement->record);
        }
        separateClips(std::move(staying));
    }

    void place(const Placement& placement)
    {
        const auto& [track, record, clipInPlace, clip, outcome] = placement;
        if (outcome != Outcome::placed) {
            if (leftOut)
                leftOut->push_back(
                    {track.kind, track.index, record, outcome == Outcome::placeIsTaken});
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
    const LeftOutRecords kept(video, audio, leftOut);
    for (const SQTrackSet* set : {&video, &audio}) {
        for (const auto& track : set->tracks())
            writeTrack(stream, *track, kept);
    }
}

bool areTracksSound(SQStreamReader& stream, const SQProjectSettings& settings)
{
    return parseTracks(stream, settings).has_value();
}

bool readTracks(SQStreamReader& stream, SQTrackSet& video, SQTrackSet& audio,
                std::vector<SQLeftOutClip>* leftOut)
{
    auto timeline = parseTracks(stream, video.project());
    if (!timeline)
        return false;
    Merge(video, audio, leftOut).run(*timeline);
    video.paint(SQTrackSet::Repaint::changedClips);
    audio.paint(SQTrackSet::Repaint::changedClips);
    return true;
}
