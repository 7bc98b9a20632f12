#pragma once

#include "platform/files.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Runs a shell command line and returns what it wrote to standard output; throws when it fails.
Bytes runCommand(const std::string& commandLine);

// The ffmpeg command, quiet and overwriting, with these arguments.
Bytes ffmpeg(const std::string& arguments);

// A lossless video in one colour, given as "0xRRGGBB", with a 440 Hz tone if asked for.
struct TestVideo {
    std::string color = "0xff0000";
    double seconds = 2;
    bool sound = false;
    int width = 64;
    int height = 40;
    int rate = 30;
};

// The name should end in ".mkv". Returns the absolute path.
std::string makeVideo(const std::string& name, const TestVideo& video = {});

// The same, but the red of frame n is n modulo 256, its green n / 256 and its blue 0.
std::string makeNumberedVideo(const std::string& name, const TestVideo& video = {});

// Makes an MP4 whose sound plays two stretches, as films with slow motion do: each a length in
// milliseconds and a start in samples. The arguments must give sound delayed by -itsoffset.
void makeSoundInTwoStretches(const std::string& arguments, const std::string& name,
                             std::pair<int, int> first, std::pair<int, int> second);

// A file as ffmpeg decodes it: all its frames as blue, green, red and 255, and its 16-bit samples.
Bytes decodeFrames(const std::string& file);
std::vector<std::int16_t> decodeSamples(const std::string& file);
