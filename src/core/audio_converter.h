#pragma once

#include "platform/files.h"

struct SQAudioFormat {
    int bits = 0;     // 8 unsigned or 16 signed
    int channels = 0; // 1 or 2, interleaved
    int rate = 0;

    bool operator==(const SQAudioFormat&) const = default;
};

// Converts one stream of sound by linear interpolation; consecutive pieces join without a click.
// Mono output carries the left channel.
class SQAudioConverter {
public:
    SQAudioConverter(SQAudioFormat source, SQAudioFormat target);

    // The next piece, valid until the next call. Empty when a format is not supported.
    std::span<std::uint8_t> convert(std::span<const std::uint8_t> sound);

private:
    struct Channel {
        double phase = 0;             // seconds from in[0] to the next output sample
        std::vector<std::int32_t> in; // the last sample of the block before, then this block's
        std::vector<std::int32_t> out;
    };

    void splitChannels(std::span<const std::uint8_t> block);
    void resample(Channel& channel) const;
    void packSamples();

    SQAudioFormat source;
    SQAudioFormat target;
    std::vector<Channel> channels; // of the target
    Bytes converted;
};
