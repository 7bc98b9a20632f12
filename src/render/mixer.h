#pragma once

#include "core/audio_converter.h"
#include "model/track.h"

// The unbroken sound of a module from some time on, in pieces of any size.
class SQSoundStream {
public:
    // Before the time zero there is silence.
    SQSoundStream(const SQAudioFormat& format, double startMs);

    // What the module does not deliver is silence.
    void read(SQModule& module, std::span<std::uint8_t> target);

private:
    bool fetch(SQModule& module);

    SQAudioFormat format;
    std::int32_t streamKey;
    std::int32_t nextMs;
    Bytes block;
    std::size_t used = 0;
};

// Mixes the audio tracks for one run of output frames.
//
// The run has a clock of its own, which advances by exactly one output frame at each call. The time
// t, which lies on the project's frame grid, chooses the clips and their levels, and sets the clock
// only at the first call and when it jumps. Sound therefore keeps its pace at any output rate.
class SQMixer {
public:
    SQMixer(const SQAudioFormat& format, double framesPerSecond);

    // Tracks are averaged one after another, so a later one weighs more.
    std::span<const std::uint8_t> mixFrame(std::span<const std::unique_ptr<SQTrack>> tracks,
                                           SQTimecode t);

private:
    struct Voice {
        std::weak_ptr<SQObject> clip;
        std::optional<SQSoundStream> stream;
    };

    double clockMs() const;
    void followJump(SQTimecode t);
    std::int64_t samplesBefore(std::int64_t frame) const;
    void play(Voice& voice, const SQClip& clip, SQTimecode t, Bytes& target);

    const SQAudioFormat format;
    const double framesPerSecond;
    std::int64_t framesMixed = 0;
    double originMs = 0.0;
    std::vector<Voice> voices; // one for each track
    Bytes mixBuffer;
    Bytes clipBuffer;
};
