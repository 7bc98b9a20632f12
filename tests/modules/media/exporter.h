#pragma once

#include "modules/media/clip.h"
#include "platform/files.h"

#include <functional>

constexpr const char* mp4Plugin = "exports/ExpAvc.dll";
constexpr const char* matroskaPlugin = "exports/ExpFfv1.dll";
constexpr const char* gifPlugin = "exports/ExpGif.dll";

// Drives an export plug-in as the host does, and keeps what it has handed over.
class Exporter {
public:
    // 64 x 48 at 25 frames a second, with 44100 Hz, 16 bits, stereo and the fixed palette.
    Exporter(const std::string& plugin, const std::string& file);

    bool start(int totalFrames = 100);
    void encode(int frames);
    void end();
    // Start, frames and end; the plug-in's complaint, or "" when all went well.
    std::string run(int frames);
    std::string error() const;

    SQDynamicLibrary library;
    SQExportParams params{};
    std::function<SQColor(int frame, int x, int y)> paint = [](int, int, int) { return SQColor{}; };
    // The level of every channel, from -1 to 1.
    std::function<double(double seconds)> signal = [](double) { return 0.0; };
    std::function<SQColor(int index)> paletteEntry;

    Bytes sentPixels; // of the columns that count
    Bytes sentSound;

private:
    Bytes nextSound();

    int frame = 0;
    int sample = 0;
};

// Entries of the first video ("v") or sound ("a") stream as ffprobe reads them, between commas.
std::string probe(const std::string& file, const std::string& stream, const std::string& entries);
