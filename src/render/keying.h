#pragma once

#include "core/clip_records.h"

// Where an overlay clip stands on the time line at some moment.
struct SQOverlayMoment {
    double msSinceStart;
    double msToEnd;
};

// The colour that an overlay clip's frame has where its moved picture does not reach: the key
// leaves it out, and an overlay that covers the output shows the background there.
SQColor uncoveredColor(const SQOverlaySettings& settings, SQColor background);

// Lays overlay over out, which has the same size.
void keyOverlay(const SQOverlaySettings& settings, SQOverlayMoment moment, const SQImage& overlay,
                SQImage& out);
