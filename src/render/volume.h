#pragma once

#include "core/clip_records.h"

// Samples are unsigned at 8 bits and signed little-endian at 16.

// The level at a frame of a clip, interpolated between its handles.
int envelopeLevel(const SQVolumeEnvelope& envelope, int frame, int lengthInFrames);

// Level 7 doubles the amplitude, 0 keeps it and -15 is silence.
void scaleAudioVolume(std::span<std::uint8_t> samples, int bitsPerSample, int level);

// Leaves the mean of the two in `into`. They have the same size.
void mixAudioBuffers(std::span<std::uint8_t> into, std::span<const std::uint8_t> from,
                     int bitsPerSample);

void fillSilence(std::span<std::uint8_t> samples, int bitsPerSample);
