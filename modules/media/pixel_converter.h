#pragma once

#include "media/ffmpeg.h"

struct SwsContext;

// Scales pictures and changes their pixel format, with the matrix and range that the frames name.
// At least one of the two is RGB.
class PixelConverter {
public:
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

    static bool hasShortcut(const Side& source, const Side& target);
    void prepare(const Side& source, const Side& target);

    Side preparedSource;
    Side preparedTarget;
    std::unique_ptr<SwsContext, Release> context;
};
