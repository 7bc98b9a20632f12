#pragma once

#include "render/mixer.h"
#include "render/track_pane.h"

// The audio half of the time line, with the mixer.
class SQAudioPane : public SQTrackPane {
public:
    static constexpr int windowId = 16502;

    SQAudioPane(QWidget* parent, SQTimeRuler& ruler, SQWorkerSignal& drawSignal,
                SQCommandTarget& owner)
        : SQTrackPane(windowId, parent, TrackKind::audio, ruler, drawSignal, owner)
    {
    }

    // Needs an SQWorkerHold.
    void setupProject(const SQProjectSettings& settings) { layOutTracks(settings); }

    // Begins a run of frames. The mixer is for one thread at a time, while the workers are held.
    void setAudioFormat(int sampleRate, int bitsPerSample, double framesPerSecond, int channels)
    {
        mixer.emplace(SQAudioFormat{bitsPerSample, channels, sampleRate}, framesPerSecond);
    }

    // The next frame's exact share of sound, from the clips at t; valid until the next call.
    std::span<const std::uint8_t> mixFrame(SQTimecode t)
    {
        return mixer.value().mixFrame(trackSet.tracks(), t);
    }

private:
    std::optional<SQMixer> mixer;
};
