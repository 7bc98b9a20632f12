/*
 * Works out which project times an export visits, which rectangle it keeps, and how far along and
 * how long it is. These are plain calculations on their arguments, used by the job for its frame
 * loop and by the progress window for its bar and clocks.
 */
#include "output/export_plan.h"

#include <chrono>

namespace {

// Being 64 bits wide, it keeps frameIndex * 1000 from overflowing, which an int would do from
// frame 2147484 on.
constexpr std::int64_t msPerSecond = 1000;
constexpr int hundredPercent = 100;

} // namespace

int SQFramePlan::totalFrames() const
{
    const int projectFrames = (range.end - range.start).frameCount();
    // The product comes first: n / r * r falls short of n for some n, and a frame would be lost.
    return exportRate == projectRate ? projectFrames
                                     : static_cast<int>(projectFrames * exportRate / projectRate);
}

SQTimecode SQFramePlan::timeOf(int frameIndex) const
{
    // Comes first so that rounding cannot miss the end. A plan of a single frame therefore shows
    // the end, not the start.
    if (frameIndex == totalFrames() - 1)
        return range.end;
    const int wholeProjectRate = static_cast<int>(projectRate);
    const std::int64_t ms = frameIndex * msPerSecond / static_cast<int>(exportRate);
    const std::int64_t justUnderHalf = msPerSecond / 2 - 1;
    // Adding 499 instead of 500 sends a tie to the earlier frame. From 30 to 20 per second, index
    // 1 is at 50 ms, or frame 1.5, and (1500 + 499) / 1000 gives 1.
    const auto projectFrame = (wholeProjectRate * ms + justUnderHalf) / msPerSecond;
    return range.start + SQTimecode(static_cast<int>(projectFrame), wholeProjectRate);
}

QRect cropRectangle(const SQExportParams& params)
{
    const QRect frame(0, 0, params.outputWidth, params.outputHeight);
    const QRect crop(QPoint(std::max(int{params.cropLeft}, 0), std::max(int{params.cropTop}, 0)),
                     QPoint(std::min(int{params.cropRight}, frame.right()),
                            std::min(int{params.cropBottom}, frame.bottom())));
    // Both edges are inclusive, so equal ones would leave a single column or row, and the whole
    // frame is used instead.
    return crop.left() < crop.right() && crop.top() < crop.bottom() ? crop : frame;
}

int percentDone(SQTimecode time, SQTimecode rangeEnd)
{
    const std::int64_t doneMs = time.wholeMilliseconds();
    const std::int64_t remainingMs = (rangeEnd - time).wholeMilliseconds();
    // Also keeps the division below from being 0 / 0 when the range ends at zero.
    if (remainingMs == 0)
        return hundredPercent;
    return static_cast<int>(hundredPercent * doneMs / (doneMs + remainingMs));
}

std::optional<std::int64_t> estimateTotalMs(const SQTimeRange& range, SQTimecode time,
                                            std::int64_t elapsedMs)
{
    const std::int64_t rangeMs = (range.end - range.start).wholeMilliseconds();
    const std::int64_t doneMs = rangeMs - (range.end - time).wholeMilliseconds();
    if (doneMs <= 0)
        return std::nullopt;
    // If 10 s of a 60 s range took 2 s, the whole pass takes 12 s.
    return elapsedMs * rangeMs / doneMs;
}

QString formatDuration(std::int64_t ms)
{
    const std::chrono::hh_mm_ss time{std::chrono::milliseconds(ms)};
    return QString::asprintf("%02d:%02d:%02d", static_cast<int>(time.hours().count()),
                             static_cast<int>(time.minutes().count()),
                             static_cast<int>(time.seconds().count()));
}
