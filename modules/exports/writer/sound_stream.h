#pragma once

#include "exports/writer/muxer.h"
#include "exports/writer/output_format.h"

#include <span>

// Encodes the host's sound, which comes in pieces of any length, in blocks that the codec takes.
class SoundStream {
public:
    SoundStream(Muxer& muxer, const SampleFormat& hostFormat, const OutputFormat::Sound& sound);

    void add(std::span<const uint8_t> samples);
    void finish();

private:
    void encodeConverted(const uint8_t* const* planes, int count);
    void encodeBlock();
    void startBlock();

    SampleFormat hostFormat;
    EncodedStream stream;
    SampleConverter converter;
    int blockSamples = 0;
    FramePtr block;
    int filled = 0;
    int64_t encodedSamples = 0;
};
