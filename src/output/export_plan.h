#pragma once

#include "core/timecode.h"

#include <korvanite_plugin.h>

#include <QRect>
#include <QString>

#include <optional>

// The arithmetic of an export: which frames, which part of them, and how long it will take.

struct SQTimeRange {
    SQTimecode start;
    SQTimecode end;
};

// The frames that a range of the time line gives at the export's rate.
struct SQFramePlan {
    SQTimeRange range;
    double projectRate;
    double exportRate;

    int totalFrames() const;

    // The nearest frame of the project, the earlier of two. The last one is the range's end.
    SQTimecode timeOf(int frameIndex) const;
};

// The block's crop rectangle, cut to its output size; the whole frame when less than two columns or
// rows would be left.
QRect cropRectangle(const SQExportParams& params);

// How far a time lies on the way from the project's zero to the range's end.
int percentDone(SQTimecode time, SQTimecode rangeEnd);

// How long a whole pass will take, from its pace so far; none at the range's start.
std::optional<std::int64_t> estimateTotalMs(const SQTimeRange& range, SQTimecode time,
                                            std::int64_t elapsedMs);

QString formatDuration(std::int64_t ms); // 01:02:05
