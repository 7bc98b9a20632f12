#pragma once

#include "core/workers.h"

class SQAudioPane;
class SQVideoPane;

// The thread that draws thumbnails, transition previews and waveforms into the boxes that wait for
// them (model/clip_boxes.h). It gives way to the main and the render thread and carries on by
// itself afterwards. It runs from construction until stop() or destruction.
class SQTrackDrawingThread {
public:
    SQTrackDrawingThread(SQWorkerSignal& signal, SQVideoPane& videoPane, SQAudioPane& audioPane);
    ~SQTrackDrawingThread();

    // Waits for its end, also under an SQWorkerHold.
    void stop();

private:
    SQWorkerSignal& signal;
    SQThread thread;
};
