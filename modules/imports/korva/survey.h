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
    // Of sound whose packets tell no durations, and whose decoder hands out a packet's samples only
    // with the packets after it, stamped
    // with the time of the later one, as FFmpeg stamps them: how much later all of it comes out
    // than its packets tell.
    double decoderLag = 0;
    // Of sound whose packets are stamped one tick each on a clock far finer than they last, as an
    // AVI file's header may set it: the span counts them at what each lasts.
    bool blocksCounted = false;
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
