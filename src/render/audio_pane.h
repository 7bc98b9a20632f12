#pragma once

#include "model/track_set.h"

// The audio half of the time line and the mixer. It repaints its tracks on a paint request by
// itself.
class SQAudioPane : public SQSurface {
public:
    SQAudioPane(QWidget* parent, SQTimeRuler& ruler, SQWorkerSignal& drawSignal,
                SQCommandTarget& owner);

    // Needs an SQWorkerHold.
    void setupProject(const SQProjectSettings& settings);

    // Begins a run of frames. The mixer is for one thread at a time, while the workers are held.
    void setAudioFormat(int sampleRate, int bitsPerSample, double framesPerSecond, int channels);

    // The next frame's exact share of sound, from the clips at t; valid until the next call.
    std::span<const std::uint8_t> mixFrame(SQTimecode t);

    SQTrackSet trackSet;
};
