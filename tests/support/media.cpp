#include "support/media.h"

#include "support/home.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

std::string encode(const std::string& name, const TestVideo& video, const std::string& filter)
{
    std::ostringstream arguments;
    arguments << "-f lavfi -i \"color=" << video.color << ":s=" << video.width << 'x'
              << video.height << ":r=" << video.rate << ",format=rgb24" << filter << "\" ";
    if (video.sound)
        arguments << "-f lavfi -i sine=440:r=44100 -ac 2 -c:a pcm_s16le ";
    arguments << "-t " << video.seconds << " -c:v ffv1 -pix_fmt bgr0 '" << name << "'";
    ffmpeg(arguments.str());
    return absolutePath(name);
}

} // namespace

Bytes runCommand(const std::string& commandLine)
{
    FILE* pipe = popen(commandLine.c_str(), "r");
    Bytes output;
    std::array<std::uint8_t, 65536> block{};
    while (const std::size_t count = pipe ? std::fread(block.data(), 1, block.size(), pipe) : 0)
        output.insert(output.end(), block.begin(), block.begin() + count);
    if (!pipe || pclose(pipe) != 0)
        throw std::runtime_error("Failed: " + commandLine);
    return output;
}

Bytes ffmpeg(const std::string& arguments)
{
    return runCommand("ffmpeg -nostdin -y -v error " + arguments);
}

std::string makeVideo(const std::string& name, const TestVideo& video)
{
    return encode(name, video, "");
}

std::string makeNumberedVideo(const std::string& name, const TestVideo& video)
{
    return encode(name, video, ",geq=r='mod(N,256)':g='floor(N/256)':b=0");
}

Bytes decodeFrames(const std::string& file)
{
    return ffmpeg("-i '" + file + "' -an -fps_mode passthrough -f rawvideo -pix_fmt bgra -");
}

std::vector<std::int16_t> decodeSamples(const std::string& file)
{
    const Bytes bytes = ffmpeg("-i '" + file + "' -vn -f s16le -");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}
