#pragma once

#include "core/workers.h"

class SQAudioPane;
class SQVideoPane;

// The thread that draws thumbnails, transition previews and waveforms into the marked tracks. It
// runs from construction until stop() or destruction.
class SQTrackDrawingThread {
public:
    SQTrackDrawingThread(SQWorkerSignal& signal, SQVideoPane& videoPane, SQAudioPane& audioPane);
    ~SQTrackDrawingThread();

    // Waits for its end, also under an SQWorkerHold.
    void stop();
};
