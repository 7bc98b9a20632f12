#pragma once

#include "media/ffmpeg.h"

struct SwsContext;

// Scales pictures and changes their pixel format, with the matrix and range that the frames name.
class PixelConverter {
public:
    enum class Precision {
        exact,
        // Several times faster for a picture that keeps its size, and a level or two off.
        fast
    };

    explicit PixelConverter(Precision precision, int threads = 1);

    void convert(const AVFrame& source, AVFrame& target);

private:
    struct Side {
        explicit Side(const AVFrame& frame);
        Side() = default;
        bool operator==(const Side&) const = default;

        PictureSize size;
        int format = AV_PIX_FMT_NONE;
        int matrix = 0;
        bool fullRange = false;
    };
    struct Release {
        void operator()(SwsContext* context) const;
    };

    void prepare(const Side& source, const Side& target);

    Precision precision;
    int threads;
    Side preparedSource;
    Side preparedTarget;
    std::unique_ptr<SwsContext, Release> context;
};
