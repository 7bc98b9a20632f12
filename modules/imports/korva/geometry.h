#pragma once

#include "media/ffmpeg.h"

// How stored pixels become the picture to show.
struct Geometry {
    // The frame may be null, and otherwise has the last word.
    static Geometry of(const AVStream& stream, const AVFrame* frame);

    // In square pixels and upright.
    PictureSize shownSize(PictureSize stored) const;

    double pixelAspect = 1;
    bool transposed = false; // comes before the two below
    bool mirrored = false;
    bool flipped = false;
};

// The largest size of the picture's shape within the frame; all of it if the shapes nearly agree.
PictureSize fittedSize(PictureSize picture, PictureSize frame);
