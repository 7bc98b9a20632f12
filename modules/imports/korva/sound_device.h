#pragma once

#include "media/sample_converter.h"

#include <span>

// The loudspeakers, for as long as this lives. It plays what was queued from start() on.
class SoundDevice {
public:
    static constexpr SampleFormat format{48000, AV_SAMPLE_FMT_S16, 2};

    // Null on a machine that cannot play sound.
    static std::unique_ptr<SoundDevice> open();
    ~SoundDevice();

    void queue(std::span<const uint8_t> samples);
    void start();
    int64_t queuedSamples() const { return queued; }
    // How many of them have been heard.
    int64_t playedSamples() const;

private:
    explicit SoundDevice(uint32_t id) : id(id) {}

    uint32_t id;
    int64_t queued = 0;
};
