#pragma once

#include "imports/korva/length_decision.h"
#include "imports/korva/stream_reader.h"

struct VideoFacts {
    TimeSpan span;
    // The time on the file's clock that the host calls zero.
    double origin = 0;
    // By how much the container may have rounded a picture's time up.
    double rounding = 0;
    PictureSize shownSize;
    int depth = 0;
    bool still = false;
    std::string description;
    // What decided where its packets end.
    Decision decidedBy;
};

struct SoundFacts {
    TimeSpan span;
    double origin = 0;
    int rate = 0;
    int channels = 0;
    // Blocks of sound mostly begin at gridTime plus a multiple of gridSamples, which tells where
    // exactly a block belongs whose time the container has rounded. 0 samples: not known.
    double gridTime = 0;
    int gridSamples = 0;
    // Some containers give each block the time of the one before plus its length cut to whole
    // ticks, so that their clock falls behind the samples. There the block with the time
    // countedGridTime + n * countedSpacing belongs n blocks of gridSamples after gridTime.
    // 0 seconds: the times are the samples' own.
    double countedGridTime = 0;
    double countedSpacing = 0;
    std::string description;
    Decision decidedBy;
};

// All that is kept of a file while no decoder is open for it.
struct MediaFacts {
    // Throws MediaError unless the file has pictures or sound.
    static MediaFacts read(const std::string& path);

    std::string path;
    std::string containerName;
    uint32_t lengthMs = 0;
    std::optional<VideoFacts> video;
    std::optional<SoundFacts> sound;
};
