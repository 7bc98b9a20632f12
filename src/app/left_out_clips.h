#pragma once

#include "model/track_set.h"

// Where the clips that a project left out stand among the tracks, for the notices that name them.

// The track whose place a clip that opened has taken: the left-out clip's own where their pictures
// or their sounds meet there, else its linked one.
std::string takenTrackName(const SQLeftOutClip& clip, const SQTrackSet& video,
                           const SQTrackSet& audio);
