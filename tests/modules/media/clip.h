#pragma once

#include "core/image.h"
#include "platform/dynamic_library.h"

#include <cstdint>
#include <string>
#include <vector>

// The library's entry point of that name, with the type that the plug-in header gives it.
#define ENTRY(library, name) (library).find<decltype(::name)>(#name)

using Samples = std::vector<std::int16_t>;

// A file opened straight through an import plug-in's entry points, with no cache in between.
class Clip {
public:
    explicit Clip(const std::string& file, const std::string& plugin = "imports/ImpKorva.dll");
    Clip(const Clip&) = delete;
    ~Clip();

    // Drawn over a white background.
    SQImageBuffer picture(int ms, int width, int height);
    SQImageBuffer picture(int ms = 0) { return picture(ms, info.width, info.height); }
    int numberAt(int ms);

    void seekSound(int ms);
    std::vector<std::uint8_t> soundBytes(int durationMs, int rate, int bits, int channels);
    Samples sound(int durationMs, int rate, int channels = 1);

    SQDynamicLibrary library;
    SQImportInfo info{};
    bool opened = false;
};

// An ffmpeg input whose frames show their number as eight black or white bars, which no codec blurs
// beyond reading.
std::string numberedFrames(const std::string& rate, double seconds);
int numberShownIn(const SQImage& image);

// An ffmpeg input with one loud sample in the middle of every half second.
std::string clicks(int rate, double seconds);

// The largest difference between the channels of two colours.
int distance(SQColor a, SQColor b);

// What this process has read through system calls so far, in bytes, and the number of such calls.
std::uintmax_t bytesRead();
std::uintmax_t readCalls();
