/*
 * Drives an import plug-in directly and reads back what it delivers, next to generators for test
 * media whose content can be checked. Pictures carry their frame number as bars, and sounds carry
 * clicks at known places. The sound format and the open file live in info, which the entry points
 * share between calls.
 */
#include "modules/media/clip.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int bars = 8;

} // namespace

Clip::Clip(const std::string& file, const std::string& plugin) : library(plugin)
{
    opened = ENTRY(library, importOpen)(file.c_str(), &info) != 0;
}

Clip::~Clip()
{
    // The file word decides, not opened.
    if (info.fileWord)
        ENTRY(library, importClose)(&info);
}

SQImageBuffer Clip::picture(int ms, int width, int height)
{
    SQImageBuffer image;
    // Four bytes a pixel, preset to white. Where the plug-in draws nothing, numberShownIn() sees
    // eight white bars and returns 255.
    if (!image.allocate(width, height, 4, 0xFF))
        throw std::bad_alloc();
    ENTRY(library, importGetFrame)(&info, nullptr, nullptr, ms, &image);
    return image;
}

int Clip::numberAt(int ms)
{
    return numberShownIn(picture(ms));
}

void Clip::seekSound(int ms)
{
    ENTRY(library, importSeekAudio)(&info, ms);
}

std::vector<std::uint8_t> Clip::soundBytes(int durationMs, int rate, int bits, int channels)
{
    info.sampleRate = rate;
    info.bitsPerSample = bits;
    info.channels = channels;
    // If the plug-in sets neither, the result is an empty vector.
    std::uint8_t* data = nullptr;
    std::int32_t size = 0;
    ENTRY(library, importGetAudio)(&info, durationMs, &data, &size);
    return {data, data + size};
}

Samples Clip::sound(int durationMs, int rate, int channels)
{
    const std::vector<std::uint8_t> bytes = soundBytes(durationMs, rate, 16, channels);
    Samples samples(bytes.size() / 2);
    std::ranges::copy(bytes, reinterpret_cast<std::uint8_t*>(samples.data()));
    return samples;
}

std::string numberedFrames(const std::string& rate, double seconds)
{
    // Bar 0 at the left is the lowest bit: frame 5 has bars 0 and 2 white. Numbers repeat after
    // 256 frames.
    return "-f lavfi -i \"color=s=128x32:r=" + rate + ":d=" + std::to_string(seconds) +
           ",format=yuv420p,geq=lum='16+219*mod(floor(N/pow(2,floor(X/16))),2)':cb=128:cr=128\" ";
}

int numberShownIn(const SQImage& image)
{
    int number = 0;
    for (int bar = 0; bar < bars; ++bar) {
        // Samples the middle of each bar, at columns 8, 24 and so on to 120 for a width of 128,
        // away from blurred edges.
        const SQColor color =
            colorAt(image, image.width * (2 * bar + 1) / (2 * bars), image.height / 2);
        number |= (color.green > 128) << bar;
    }
    return number;
}

std::string clicks(int rate, double seconds)
{
    return "-f lavfi -i \"aevalsrc='0.9*eq(mod(n,s/2),floor(s/4))':s=" + std::to_string(rate) +
           ":d=" + std::to_string(seconds) + "\" ";
}

int distance(SQColor a, SQColor b)
{
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

namespace {

std::uintmax_t countOfIo(const std::string& wanted)
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uintmax_t value = 0;
    // Keys are read with their colon, so callers must pass it too. Reading this file adds to the
    // counts itself.
    while (io >> key >> value) {
        if (key == wanted)
            return value;
    }
    throw std::runtime_error("no " + wanted + " in /proc/self/io");
}

} // namespace

std::uintmax_t bytesRead()
{
    return countOfIo("rchar:");
}

std::uintmax_t readCalls()
{
    return countOfIo("syscr:");
}
