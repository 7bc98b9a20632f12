#pragma once

#include "imports/korva/frame_finder.h"
#include "imports/korva/picture_renderer.h"

#include <future>

// Whether a request follows the one before it as closely as in playing or exporting.
bool playsOn(int64_t previousMs, int64_t ms);

// A file's pictures by the host's times. Between two requests it gets the picture that is likely
// to be next ready on another thread. For one caller at a time.
class PictureSource {
public:
    struct Picture {
        bool serves(double time, PictureSize size) const
        {
            return size == imageSize && time >= from && time < until;
        }

        Rendering rendering;
        PictureSize imageSize;
        double from = 0;
        double until = 0;
    };

    // Both throw MediaError.
    PictureSource(const std::string& path, const VideoFacts& facts, DecoderThreads threads);
    // Valid until the next call.
    const Picture& pictureAt(int64_t ms, PictureSize imageSize);

private:
    double fileTime(int64_t ms) const;
    Picture make(double time, PictureSize imageSize);

    VideoFacts facts;
    Picture current;
    std::optional<int64_t> previousMs;
    // These two belong to the task behind `upcoming` for as long as that is valid.
    FrameFinder finder;
    PictureRenderer renderer;
    std::future<Picture> upcoming;
};
