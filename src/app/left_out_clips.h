#pragma once

#include "model/track_set.h"

// Where the clips that a project left out stand among the tracks, for the notices that name them.

// The track whose place a clip that opened has taken: the left-out clip's own where their pictures
// or their sounds meet there, else its linked one.
std::string takenTrackName(const SQLeftOutClip& clip, const SQTrackSet& video,
                           const SQTrackSet& audio);

// The number of tracks that a pane has, by kind.
struct SQTrackCounts {
    std::size_t video;
    std::size_t audio;
};

// Those whose tracks were there before and are not after: a save no longer keeps them.
std::vector<const SQLeftOutClip*> clipsOnRemovedTracks(std::span<const SQLeftOutClip> leftOut,
                                                       SQTrackCounts before, SQTrackCounts after);
