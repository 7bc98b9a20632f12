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

    // The picture stays until the next one. A resize stretches what is shown, so the paint handler
    // should ask for a sharp one. Any thread.
    void showImage(const SQImage& image);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect pictureArea(const QRect& whole) const;

    const Frame frame;
};
