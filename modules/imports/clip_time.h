#pragma once

#include <cstdint>

constexpr int64_t msPerSecond = 1000;

// How long a still picture or a generated clip is until the user stretches it.
constexpr uint32_t stretchableLengthMs = 5000;

// Requests for sound begin and end at these samples, so no fraction of one is lost between them.
constexpr int64_t sampleAt(int64_t ms, int rate)
{
    return ms * rate / msPerSecond;
}
