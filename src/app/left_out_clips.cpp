/*
 * Relates left-out clips to the tracks of the project. One function names the track where another
 * clip now takes a left-out clip's time, and the other picks the clips whose track index is lost
 * when the number of tracks shrinks.
 */
#include "app/left_out_clips.h"

#include "model/track.h"
#include "model/track_record.h"

namespace {

const SQTrackSet& setOf(TrackKind kind, const SQTrackSet& video, const SQTrackSet& audio)
{
    return kind == TrackKind::video ? video : audio;
}

std::uint32_t flagOf(TrackKind kind)
{
    return kind == TrackKind::video ? SQObject::videoFlag : SQObject::audioFlag;
}

} // namespace

std::string takenTrackName(const SQLeftOutClip& clip, const SQTrackSet& video,
                           const SQTrackSet& audio)
{
    SQClipTimes times = clip.record;
    // Only this copy changes its rate; the stored record stays as it was.
    times.setFrameRate(video.project().wholeRate());
    const auto& own = setOf(clip.kind, video, audio).tracks();
    const TrackKind otherKind = clip.kind == TrackKind::video ? TrackKind::audio : TrackKind::video;
    // The clip's own track comes first and so wins when both collide. An index past the last track
    // gives null, which the loop passes over.
    const SQTrack* tracks[] = {std::cmp_less(clip.track, own.size()) ? own[clip.track].get()
                                                                     : nullptr,
                               setOf(otherKind, video, audio).linkedTrack(clip.track)};
    for (const SQTrack* track : tracks) {
        // Only what the track holds of its own kind takes a place there.
        const std::uint32_t flags = clip.record.flags & flagOf(track ? track->kind : clip.kind);
        if (track && std::ranges::any_of(track->clips(), [&](const SQClip& other) {
                return collide(times, flags, *other, other->flags);
            }))
            return track->name;
    }
    return trackName(clip.kind, clip.track);
}

std::vector<const SQLeftOutClip*> clipsOnRemovedTracks(std::span<const SQLeftOutClip> leftOut,
                                                       SQTrackCounts before, SQTrackCounts after)
{
    // The pointers lead into leftOut and last no longer than its clips.
    std::vector<const SQLeftOutClip*> removed;
    for (const SQLeftOutClip& clip : leftOut) {
        const bool isVideo = clip.kind == TrackKind::video;
        const auto track = static_cast<std::size_t>(clip.track);
        // Going from 4 video tracks to 2 picks the clips on indexes 2 and 3.
        if (track < (isVideo ? before.video : before.audio) &&
            track >= (isVideo ? after.video : after.audio))
            removed.push_back(&clip);
    }
    return removed;
}
