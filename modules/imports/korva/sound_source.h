#pragma once

#include "imports/korva/sound_track.h"

// A file's sound in one of the host's formats. A sample is the same however it was reached.
class SoundSource {
public:
    // Both throw MediaError.
    SoundSource(const std::string& path, const SoundFacts& facts, const SampleFormat& format);
    // Fills `target` with the samples from `first` on, counted at the format's rate.
    void read(int64_t first, std::span<uint8_t> target);

    const SampleFormat& format() const { return targetFormat; }

private:
    void seek(int64_t sample);
    void resample(std::span<uint8_t> target);

    SampleFormat targetFormat;
    SoundTrack track;
    std::optional<SampleConverter> resampler;
    std::vector<float> piece;
    std::optional<int64_t> position;
};
