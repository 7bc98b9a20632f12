#include "media/picture_pool.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

// Vector code works on whole blocks of pixels, also at the end of a row and of the picture.
constexpr int blockPixels = 64;
constexpr int spareBytes = 256;

} // namespace

FramePtr PicturePool::make(AVPixelFormat format, PictureSize size)
{
    const int paddedWidth = FFALIGN(size.width, blockPixels);
    const size_t needed =
        spareBytes + checked(av_image_get_buffer_size(format, paddedWidth, size.height, 1));
    if (needed != bufferSize) {
        buffers.reset(allocated(av_buffer_pool_init(needed, nullptr)));
        bufferSize = needed;
    }
    FramePtr picture = makeFrame();
    picture->format = format;
    picture->width = size.width;
    picture->height = size.height;
    picture->buf[0] = allocated(av_buffer_pool_get(buffers.get()));
    checked(av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data, format,
                                 paddedWidth, size.height, 1));
    return picture;
}
