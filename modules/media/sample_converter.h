#pragma once

#include "media/ffmpeg.h"

extern "C" {
#include <libswresample/swresample.h>
}

struct SampleFormat {
    // The host's sound: 8 bits unsigned or 16 signed, interleaved.
    static SampleFormat ofHost(int rate, int bits, int channels);
    static SampleFormat of(const AVFrame& frame);

    // Of one sample of every channel.
    int bytesPerSample() const { return av_get_bytes_per_sample(coding) * channels; }
    uint8_t silenceByte() const { return coding == AV_SAMPLE_FMT_U8 ? 128 : 0; }
    bool operator==(const SampleFormat&) const = default;

    int rate = 0;
    AVSampleFormat coding = AV_SAMPLE_FMT_NONE;
    int channels = 0;
    uint64_t speakers = 0; // 0: the usual ones for that number of channels
};

// Changes the rate, coding and channels of a stream of sound. It keeps what it cannot give yet.
class SampleConverter {
public:
    SampleConverter(const SampleFormat& source, const SampleFormat& target);

    // Takes `count` samples, or with null planes the end of the stream; returns how many it wrote.
    int convert(const uint8_t* const* planes, int count, uint8_t** target, int capacity);
    // At least as many as `count` further samples can give.
    int outputBound(int count) const;

private:
    std::unique_ptr<SwrContext, ReleaseWith<swr_free>> context;
};
