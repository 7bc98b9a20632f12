#pragma once

#include "imports/korva/geometry.h"
#include "media/picture_pool.h"
#include "media/pixel_converter.h"

#include <korvanite_plugin.h>

// A decoded frame made ready for an image of the host's: upright, fitted, and in its pixel format.
struct Rendering {
    // Centred; the rest of the image, and what lies behind transparent pixels, stays.
    void paintOn(const SQImage& image) const;

    FramePtr pixels;
    bool translucent = false; // then the colours are multiplied by their alpha
};

class PictureRenderer {
public:
    Rendering render(const AVFrame& frame, const Geometry& geometry, PictureSize imageSize);

private:
    FramePtr scale(const AVFrame& frame, PictureSize size);
    FramePtr scaleTranslucent(const AVFrame& frame, PictureSize size);
    FramePtr turnUpright(FramePtr stored, const Geometry& geometry);

    PixelConverter unpacker;
    PixelConverter scaler;
    PicturePool unpackedPictures;
    PicturePool scaledPictures;
    PicturePool turnedPictures;
};
