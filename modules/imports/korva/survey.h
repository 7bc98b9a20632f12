#pragma once

#include "imports/korva/length_decision.h"
#include "imports/korva/stream_reader.h"

#include <vector>

struct StreamSurvey {
    const AVStream* stream = nullptr;
    // The first ones; none for pictures that the header describes well enough.
    std::vector<TimedFrame> frames;
    // Of the packets. It ends too soon for a stream that stops well before the file does.
    TimeSpan span;
    // By the usual step between the first packets' times of decoding; 0 where not known.
    double packetRate = 0;
    Decision decidedBy;
};

// What a look at the beginning and the end of a file shows. Streams that do not decode are absent.
struct Survey {
    std::optional<StreamSurvey> video;
    std::optional<StreamSurvey> sound;
    bool onePicture = false;
};

// The container must be freshly opened, and must outlive the result.
Survey survey(Container& container);
