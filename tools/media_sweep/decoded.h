#pragma once

#include <cstdint>
#include <string>

// Where ffmpeg's decode of a file ends: the span of each stream's frames and of both, in seconds,
// with its own times, edit lists and skipped samples honoured; -1 for none. And what FFmpeg reads
// to open the file and look at its streams.
struct Decoded {
    double video = -1;
    double sound = -1;
    double both = -1;
    std::uintmax_t openBytes = 0;
};

// Runs ffprobe; decodes the whole file.
Decoded decodedOf(const std::string& file);
std::string textOf(const Decoded& decoded);
Decoded decodedFrom(const std::string& text);

// What this process has read through system calls so far.
std::uintmax_t bytesRead();
