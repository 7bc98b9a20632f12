#pragma once

#include "core/color.h"
#include "platform/surface.h"

#include <korvanite_plugin.h>

// A surface that shows a picture, stretched inside an optional sunken one-pixel frame.
class SQPictureCanvas : public SQSurface {
public:
    enum class Frame { none, sunken };

    // The size includes the frame and is the canvas's minimum.
    SQPictureCanvas(int id, QSize size, Frame frame = Frame::sunken, SQColor fill = Colors::white);

    // The picture stays until the next one, or until the canvas is resized. Any thread.
    void showImage(const SQImage& image);
};
