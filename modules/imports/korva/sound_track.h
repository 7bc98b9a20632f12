#pragma once

#include "imports/korva/media_facts.h"
#include "media/sample_converter.h"

#include <span>
#include <vector>

// A file's sound as one endless row of interleaved samples at the file's own rate. Sample 0 lies at
// the clip's start; before it, in gaps and past the end there is silence.
class SoundTrack {
public:
    // All three throw MediaError.
    SoundTrack(const std::string& path, const SoundFacts& facts, int channels);
    void seek(int64_t sample);
    void read(std::span<float> samples);

    const SampleFormat& format() const { return trackFormat; }

private:
    // From a block with this time on, playing from the start puts the blocks this many samples
    // after their times.
    struct Junction {
        int64_t ticks = 0;
        int64_t shift = 0;
    };

    void findJunctions();
    int64_t shiftAt(double time) const;
    bool loadBlock();
    void convertBlock(const AVFrame& frame);
    int64_t placeOf(double time, int samples) const;
    int64_t blockEnd() const { return blockStart + std::ssize(block) / trackFormat.channels; }

    SoundFacts facts;
    SampleFormat trackFormat;
    StreamReader reader;
    SampleFormat decodedFormat;
    std::optional<SampleConverter> converter;
    int64_t position = 0;
    std::vector<float> block;
    int64_t blockStart = 0;
    std::vector<Junction> junctions;
    // Until a block has been heard, each is placed by its time; from then on they are counted.
    bool counting = false;
    bool ended = false;
};
