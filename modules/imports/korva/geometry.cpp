#include "imports/korva/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double shapeTolerance = 1.02;
constexpr double widestPixel = 16;
constexpr double widestPicture = 16;

// Takes the stored point (x, y) to (a x + c y, b x + d y).
struct DisplayMatrix {
    int32_t a, b, unusedU;
    int32_t c, d;
};

const uint8_t* displayMatrixOf(const AVStream& stream, const AVFrame* frame)
{
    const AVFrameSideData* own =
        frame ? av_frame_get_side_data(frame, AV_FRAME_DATA_DISPLAYMATRIX) : nullptr;
    if (own && own->size >= sizeof(DisplayMatrix))
        return own->data;
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    return size >= sizeof(DisplayMatrix) ? data : nullptr;
}

// The container's word counts first, since that is what a tool changes without encoding anew.
// No camera makes a picture more than sixteen times as wide as high, or as high as wide: a shape
// of pixel that would is a damaged field's, and the pixels are square.
double pixelAspectOf(const AVStream& stream, const AVFrame* frame)
{
    const AVRational coded =
        frame ? frame->sample_aspect_ratio : stream.codecpar->sample_aspect_ratio;
    const double width = frame ? frame->width : stream.codecpar->width;
    const double height = frame ? frame->height : stream.codecpar->height;
    for (const AVRational aspect : {stream.sample_aspect_ratio, coded}) {
        if (aspect.num <= 0 || aspect.den <= 0)
            continue;
        const double pixel = std::clamp(av_q2d(aspect), 1 / widestPixel, widestPixel);
        const double shown = width * pixel;
        if (width > 0 && height > 0 &&
            std::max(shown, height) > widestPicture * std::min(shown, height))
            return 1;
        return pixel;
    }
    return 1;
}

int wholePixels(double length)
{
    return std::max(1, static_cast<int>(std::lround(length)));
}

} // namespace

Geometry Geometry::of(const AVStream& stream, const AVFrame* frame)
{
    Geometry geometry{.pixelAspect = pixelAspectOf(stream, frame)};
    if (const uint8_t* data = displayMatrixOf(stream, frame)) {
        DisplayMatrix matrix{};
        std::memcpy(&matrix, data, sizeof matrix);
        geometry.transposed = std::llabs(matrix.b) > std::llabs(matrix.a);
        geometry.mirrored = (geometry.transposed ? matrix.c : matrix.a) < 0;
        geometry.flipped = (geometry.transposed ? matrix.b : matrix.d) < 0;
    }
    return geometry;
}

PictureSize Geometry::shownSize(PictureSize stored) const
{
    const int width = wholePixels(stored.width * pixelAspect);
    return transposed ? PictureSize{stored.height, width} : PictureSize{width, stored.height};
}

PictureSize fittedSize(PictureSize picture, PictureSize frame)
{
    const double pictureShape = static_cast<double>(picture.width) / picture.height;
    const double frameShape = static_cast<double>(frame.width) / frame.height;
    if (pictureShape > frameShape * shapeTolerance)
        return {frame.width, wholePixels(frame.width / pictureShape)};
    if (frameShape > pictureShape * shapeTolerance)
        return {wholePixels(frame.height * pictureShape), frame.height};
    return frame;
}
