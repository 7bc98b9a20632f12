#include "decoded.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

std::string outputOf(const std::string& command)
{
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return text;
    std::array<char, 65536> block{};
    while (const std::size_t count = std::fread(block.data(), 1, block.size(), pipe))
        text.append(block.data(), count);
    pclose(pipe);
    return text;
}

std::uintmax_t ffmpegOpenBytes(const std::string& file)
{
    av_log_set_level(AV_LOG_QUIET);
    const std::uintmax_t before = bytesRead();
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, file.c_str(), nullptr, nullptr) == 0) {
        avformat_find_stream_info(context, nullptr);
        avformat_close_input(&context);
    }
    return bytesRead() - before;
}

} // namespace

std::uintmax_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uintmax_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return 0;
}

// As a reordering codec's last pictures in a file without times of showing come without one, each
// follows the one before.
Decoded decodedOf(const std::string& file)
{
    const std::string text =
        outputOf("ffprobe -v quiet -show_entries "
                 "frame=media_type,best_effort_timestamp_time,pkt_duration_time -of csv=p=0 '" +
                 file + "' 2>/dev/null");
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
        if (type != "video" && type != "audio")
            continue;
        Span& span = type == "video" ? video : sound;
        const bool timed = time != "N/A" && !time.empty();
        if (!timed && span.step == 0)
            continue;
        const double start =
            timed ? std::strtod(time.c_str(), nullptr) : span.lastStart + span.step;
        if (span.lastStart > -INFINITY && start > span.lastStart &&
            (span.step == 0 || start - span.lastStart < span.step))
            span.step = start - span.lastStart;
        span.lastStart = start;
        const double lasts = duration == "N/A" || duration.empty()
                                 ? span.step
                                 : std::strtod(duration.c_str(), nullptr);
        span.first = std::min(span.first, start);
        span.end = std::max(span.end, start + lasts);
    }
    const auto lengthOf = [](const Span& span) {
        return span.first == INFINITY ? -1 : span.end - span.first;
    };
    const double both = std::max(video.end, sound.end) - std::min(video.first, sound.first);
    return {lengthOf(video), lengthOf(sound), std::isfinite(both) ? both : -1,
            ffmpegOpenBytes(file)};
}

std::string textOf(const Decoded& decoded)
{
    std::ostringstream text;
    text.precision(9);
    text << decoded.video << ' ' << decoded.sound << ' ' << decoded.both << ' '
         << decoded.openBytes;
    return text.str();
}

Decoded decodedFrom(const std::string& text)
{
    Decoded decoded;
    std::istringstream fields(text);
    fields >> decoded.video >> decoded.sound >> decoded.both >> decoded.openBytes;
    return decoded;
}
