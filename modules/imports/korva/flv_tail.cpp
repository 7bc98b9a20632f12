#include "imports/korva/flv_tail.h"

#include "imports/korva/container.h"
#include "imports/korva/flv_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The end of the last of such times, each a step after the one before; milliseconds.
std::optional<double> endOfTimes(const std::vector<int64_t>& times)
{
    if (times.size() < 2)
        return std::nullopt;
    const int64_t last = *std::ranges::max_element(times);
    // The least step between them, as some are reordered.
    int64_t step = INT64_MAX;
    for (size_t index = 1; index < times.size(); ++index) {
        const int64_t between = std::abs(times[index - 1] - times[index]);
        if (between > 0)
            step = std::min(step, between);
    }
    return static_cast<double>(last + (step == INT64_MAX ? 0 : step)) / 1000;
}

} // namespace

std::optional<FlvEnds> flvEndsOf(const Container& container, StreamStart video, StreamStart sound)
{
    constexpr int mostTags = 4096;
    constexpr int64_t smallestReach = 4'000'000;
    const int64_t size = container.size();
    const std::optional<FlvTail> found =
        ::readFlvTail(container.bytes(), size, mostTags, std::max(smallestReach, size / 10));
    if (!found)
        return std::nullopt;
    FlvEnds ends;
    ends.video = endOfTimes(found->video);
    ends.sound = endOfTimes(found->sound);
    if ((video.stream && !ends.video) || (sound.stream && !ends.sound))
        return std::nullopt;
    // FFmpeg's times are the tags' own, in milliseconds, but that it carries them on past the wrap
    // of their 32 bits, counted from the stream's first.
    constexpr double wrap = 4'294'967.296;
    for (const auto& [stream, end] : {std::pair{&video, &ends.video}, {&sound, &ends.sound}}) {
        if (!stream->stream)
            continue;
        if (av_cmp_q(stream->stream->time_base, AVRational{1, 1000}) != 0)
            return std::nullopt;
        **end += wrap * std::round((stream->start - **end) / wrap);
    }
    return ends;
}
