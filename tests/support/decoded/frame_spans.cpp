#include "frame_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

FrameSpans frameSpansOf(const std::string& text)
{
    std::istringstream lines(text);
    struct Span {
        double first = INFINITY;
        double end = -INFINITY;
        double lastStart = -INFINITY;
        double step = 0;
    } video, sound;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string type, time, duration;
        std::getline(fields, type, ',');
        std::getline(fields, time, ',');
        std::getline(fields, duration, ',');
        // Side data comes on lines of its own.
        if (type != "video" && type != "audio")
            continue;
        Span& span = type == "video" ? video : sound;
        // The last pictures of a reordering codec in a file without times of showing have none:
        // each follows the one before.
        const bool timed = time != "N/A" && !time.empty();
        const bool lasts = duration != "N/A" && !duration.empty();
        // In a bare stream no frame has a time: each follows the one before by its duration.
        if (!timed && span.step == 0 && !lasts)
            continue;
        const double after = span.lastStart > -INFINITY ? span.lastStart : 0;
        const double start =
            timed ? std::strtod(time.c_str(), nullptr)
            : span.step > 0
                ? span.lastStart + span.step
                : after + (span.lastStart > -INFINITY ? std::strtod(duration.c_str(), nullptr) : 0);
        if (span.lastStart > -INFINITY && start > span.lastStart &&
            (span.step == 0 || start - span.lastStart < span.step))
            span.step = start - span.lastStart;
        span.lastStart = start;
        const double held = lasts ? std::strtod(duration.c_str(), nullptr) : span.step;
        // Frames that end before the time line begins, as an edit list leaves them, are decoded
        // but never shown.
        if (start < 0 && start + held < 0.001)
            continue;
        span.first = std::min(span.first, start);
        span.end = std::max(span.end, start + held);
    }
    const auto lengthOf = [](const Span& span) {
        return span.first == INFINITY ? -1 : span.end - span.first;
    };
    const double both = std::max(video.end, sound.end) - std::min(video.first, sound.first);
    return {lengthOf(video), lengthOf(sound), std::isfinite(both) ? both : -1};
}
