#pragma once

#include "core/clip_records.h"

// Where an overlay clip stands on the time line at some moment.
struct SQOverlayMoment {
    double msSinceStart;
    double msToEnd;
};

// Lays overlay over out, which has the same size.
void keyOverlay(const SQOverlaySettings& settings, SQOverlayMoment moment, const SQImage& overlay,
                SQImage& out);
