#pragma once

#include "media/ffmpeg.h"

#include <optional>

class Container;

// A stream of a file, and where FFmpeg's packets of it start, in seconds; a null stream where the
// file has none of that kind.
struct StreamStart {
    const AVStream* stream = nullptr;
    double start = 0;
};

// Where each stream of an FLV file ends by the tags at its end, in seconds on FFmpeg's clock.
struct FlvEnds {
    std::optional<double> video;
    std::optional<double> sound;
};

// FFmpeg finds the end of an FLV file without an index of its key frames only by reading all of
// it; each tag's size at its end leads back over the last tags instead. Nothing where those tags
// do not tell the end of each stream that there is.
std::optional<FlvEnds> flvEndsOf(const Container& container, StreamStart video, StreamStart sound);
