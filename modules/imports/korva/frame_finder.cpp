/*
 * Keeps a short run of decoded frames and picks from it the one that shows at a time. find() seeks
 * if needsSeek() finds that the run cannot serve, and readPast() then reads on until a later frame
 * or the end settles the answer.
 */
#include "imports/korva/frame_finder.h"

namespace {

// The frame asked for, the one read ahead, the one after that, and one for a guess that overshot.
constexpr size_t framesKept = 4;

} // namespace

FrameFinder::FrameFinder(const std::string& path, const VideoFacts& facts, DecoderThreads threads)
    : reader(path, AVMEDIA_TYPE_VIDEO, facts.span, facts.still ? DecoderThreads(1) : threads),
      still(facts.still)
{
}

FoundFrame FrameFinder::find(double time)
{
    if (needsSeek(time)) {
        recent.clear();
        holdsFirst = holdsLast = false;
        reader.seek(time);
    }
    readPast(time);
    if (recent.empty())
        throw MediaError("no picture");

    size_t index = 0;
    while (index + 1 < recent.size() && recent[index + 1].time <= time)
        ++index;
    // With frames at 0.04 and 0.08, a time of 0.05 gives the first, good from 0.04 to before 0.08;
    // if it is the stream's first, it serves all earlier times too.
    return {recent[index].frame.get(), index == 0 && holdsFirst ? -forEver : recent[index].time,
            index + 1 < recent.size() ? recent[index + 1].time : forEver};
}

bool FrameFinder::needsSeek(double time) const
{
    // Nothing kept although the end was reached: another seek would find no picture either.
    if (recent.empty())
        return !holdsLast;
    if (time < reader.completeFrom() || (time < recent.front().time && !holdsFirst))
        return true;
    return !holdsLast && reader.seekPays(recent.back().time, time);
}

void FrameFinder::readPast(double time)
{
    while (!holdsLast && (recent.size() < 2 || recent.back().time <= time)) {
        std::optional<TimedFrame> next = reader.next(time);
        holdsLast = !next || still;
        if (!next)
            break;
        // A seek lands too late only where there is nothing earlier.
        if (recent.empty())
            holdsFirst = still || next->time > time;
        recent.push_back(std::move(*next));
        if (recent.size() > framesKept) {
            recent.pop_front();
            holdsFirst = false;
        }
    }
}
