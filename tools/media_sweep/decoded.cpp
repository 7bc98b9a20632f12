#include "decoded.h"

#include "support/decoded/frame_spans.h"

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

Decoded decodedOf(const std::string& file)
{
    const FrameSpans spans = frameSpansOf(
        outputOf(std::string("ffprobe -v quiet ") + frameEntries + " '" + file + "' 2>/dev/null"));
    return {spans.video, spans.sound, spans.both, ffmpegOpenBytes(file)};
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
