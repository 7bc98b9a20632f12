#pragma once

#include "imports/korva/read_at.h"

#include <cstdint>
#include <optional>

// Bare streams of sound whose frames each begin with a head that tells the frame's size and how
// many samples it holds, read from their own bytes.
enum class FramedSound {
    // AAC in ADTS frames.
    adts,
    // AC-3 and E-AC-3.
    ac3,
};

struct SoundFrames {
    int64_t frames = 0;
    // At the rate that the heads give.
    int64_t samples = 0;
    int sampleRate = 0;
};

// The frames from the one at `first` on, counted by a walk over their heads alone: a few bytes
// each, each place once, and a bounded number of them. A frame that the end tore off counts as
// FFmpeg's decoder shows it: one of AC-3 once its head is whole, one of AAC not at all. Nothing
// where a head before the end is none, or the rate changes.
std::optional<SoundFrames> countSoundFrames(const ReadAt& read, int64_t size, int64_t first,
                                            FramedSound kind);
