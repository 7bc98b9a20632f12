#pragma once

#include "core/project_settings.h"

#include <optional>
#include <string>

// Which tracks a project has. The video pane has "Va", "Fx", "Vb", "V1" and so on; the audio pane
// "Aa", "Ab", "A1" and so on.

enum class TrackKind { video = 0, audio = 1 };

// Indexes of the fixed video tracks.
namespace VideoTrack {
enum : int { rollA = 0, transitions = 1, rollB = 2 };
}

int fixedTrackCount(TrackKind kind);
int trackCount(TrackKind kind, const SQProjectSettings& settings);
std::string trackName(TrackKind kind, int index);
bool isTransitionIndex(TrackKind kind, int index);

// The index of the track of that kind that is paired with a track of the other pane. "Fx" has none.
std::optional<int> linkedIndex(TrackKind kind, int otherIndex);
