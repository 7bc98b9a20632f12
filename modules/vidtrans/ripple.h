#pragma once

#include "common/picture.h"

// The ripple's custom data, stored in project files. Zeros are a middling ripple from the centre.
struct RippleShape {
    static constexpr int32_t limit = 50; // of each field, either way

    // From the bytes of a clip, or none; every field is within the limit.
    static RippleShape read(const void* customData);

    int32_t right = 0; // of the picture's centre, in per cent of its width
    int32_t down = 0;  // in per cent of its height
    int32_t waveHeight = 0;
};

static_assert(sizeof(RippleShape) == 12);

// Keeps no state, so the dialog may call it at any time. Progress runs from 0 to 1.
void drawRipple(const SQImage& a, const SQImage& b, const SQImage& out, double progress,
                const RippleShape& shape);
