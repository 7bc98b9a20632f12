/*
 * Serves pictures by time from one that is kept and one made ahead by a background task. A request
 * tries the kept picture, then the task's, and only then makes its own. The finder and the
 * renderer need no lock, because the caller uses them only while no task is pending.
 */
#include "imports/korva/picture_source.h"

#include "imports/clip_time.h"

#include <algorithm>

namespace {

// One frame at the lowest frame rate.
constexpr int64_t longestStepMs = 1000;
constexpr double instant = 1e-7;

} // namespace

bool playsOn(int64_t previousMs, int64_t ms)
{
    return ms > previousMs && ms - previousMs <= longestStepMs;
}

PictureSource::PictureSource(const std::string& path, const VideoFacts& facts,
                             DecoderThreads threads)
    : facts(facts), finder(path, facts, threads)
{
}

const PictureSource::Picture& PictureSource::pictureAt(int64_t ms, PictureSize imageSize)
{
    const double time = fileTime(ms);
    // Here get() waits for the task, rethrows its error and leaves the future invalid, so make()
    // can run below.
    if (!current.serves(time, imageSize) && upcoming.valid())
        current = upcoming.get();
    if (!current.serves(time, imageSize))
        current = make(time, imageSize);

    if (!upcoming.valid() && current.until < forEver) {
        // Truncated times advance in steps that differ by one.
        const bool playing = previousMs && playsOn(*previousMs, ms);
        // After 33 and 66 this aims at 100, as 30 frames a second go.
        const int64_t expectedMs = playing ? ms + (ms - *previousMs) + 1 : ms;
        // Starting no earlier than the current picture's end keeps the task from making the same
        // one again.
        upcoming = std::async(std::launch::async, &PictureSource::make, this,
                              std::max(fileTime(expectedMs), current.until), imageSize);
    }
    previousMs = ms;
    return current;
}

// The host truncates its times, so each stands for the last instant of its millisecond.
double PictureSource::fileTime(int64_t ms) const
{
    return facts.origin + static_cast<double>(ms + 1) / msPerSecond - instant + facts.rounding;
}

PictureSource::Picture PictureSource::make(double time, PictureSize imageSize)
{
    const FoundFrame found = finder.find(time);
    const Geometry geometry = Geometry::of(finder.stream(), found.frame);
    return {renderer.render(*found.frame, geometry, imageSize), imageSize, found.from, found.until};
}
