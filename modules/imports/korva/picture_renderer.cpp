/*
 * Turns a decoded frame into upright BGRA pixels that fit an image, then copies or blends them
 * onto its middle. Scaling comes first, in the stored orientation, and turning last. Frames with
 * an alpha channel are first unpacked at full size to have their colours multiplied by it, and the
 * flag that render() returns with them makes paintOn() blend instead of copy.
 */
#include "imports/korva/picture_renderer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ptrdiff_t pixelBytes = 4;
constexpr int alphaByte = 3;
constexpr int opaque = 255;

uint8_t weighted(int value, int alpha)
{
    // Half the divisor is added to round to the nearest: a value of 1 stays 1 at alpha 128, as
    // (128 + 127) / 255, and falls to 0 at 127.
    return static_cast<uint8_t>((value * alpha + opaque / 2) / opaque);
}

bool hasAlpha(const AVFrame& frame)
{
    const AVPixFmtDescriptor* format =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    return format && (format->flags & AV_PIX_FMT_FLAG_ALPHA);
}

void multiplyByAlpha(AVFrame& picture)
{
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* pixel = rowOf(picture, y);
        for (const uint8_t* end = pixel + picture.width * pixelBytes; pixel < end;
             pixel += pixelBytes) {
            for (int color = 0; color < alphaByte; ++color)
                pixel[color] = weighted(pixel[color], pixel[alphaByte]);
        }
    }
}

void blendRow(const uint8_t* source, uint8_t* target, int width)
{
    for (int x = 0; x < width; ++x, source += pixelBytes, target += pixelBytes) {
        const int behind = opaque - source[alphaByte];
        // The source colours already carry their alpha, so only what lies behind is weighted. The
        // cap keeps a colour that ends up above its alpha from wrapping past 255.
        for (int color = 0; color < alphaByte; ++color)
            target[color] = std::min(opaque, source[color] + weighted(target[color], behind));
        target[alphaByte] = opaque;
    }
}

} // namespace

void Rendering::paintOn(const SQImage& image) const
{
    // The picture must be no larger than the image, as nothing here clips. An odd remainder goes
    // to the right and below: 1920 less 1437 leaves 483, of which 241 lie to the left.
    const size_t left = (image.width - pixels->width) / 2;
    const size_t top = (image.height - pixels->height) / 2;
    for (int y = 0; y < pixels->height; ++y) {
        uint8_t* row = image.pixels + (top + y) * image.bytesPerRow + left * pixelBytes;
        if (translucent)
            blendRow(rowOf(*pixels, y), row, pixels->width);
        else
            std::memcpy(row, rowOf(*pixels, y), pixels->width * pixelBytes);
    }
}

Rendering PictureRenderer::render(const AVFrame& frame, const Geometry& geometry,
                                  PictureSize imageSize)
{
    PictureSize size = fittedSize(geometry.shownSize(sizeOf(frame)), imageSize);
    // The size was fitted for the upright picture, but scaling happens before turning, so 1080 by
    // 1920 is scaled as 1920 by 1080.
    if (geometry.transposed)
        std::swap(size.width, size.height);
    const bool translucent = hasAlpha(frame);
    FramePtr scaled = translucent ? scaleTranslucent(frame, size) : scale(frame, size);
    return {turnUpright(std::move(scaled), geometry), translucent};
}

FramePtr PictureRenderer::scale(const AVFrame& frame, PictureSize size)
{
    FramePtr scaled = scaledPictures.make(AV_PIX_FMT_BGRA, size);
    scaler.convert(frame, *scaled);
    return scaled;
}

// Multiplied first, or the colour of invisible pixels would seep into the visible ones beside them.
FramePtr PictureRenderer::scaleTranslucent(const AVFrame& frame, PictureSize size)
{
    FramePtr unpacked = unpackedPictures.make(AV_PIX_FMT_BGRA, sizeOf(frame));
    unpacker.convert(frame, *unpacked);
    multiplyByAlpha(*unpacked);
    return size == sizeOf(frame) ? std::move(unpacked) : scale(*unpacked, size);
}

FramePtr PictureRenderer::turnUpright(FramePtr stored, const Geometry& geometry)
{
    if (!geometry.transposed && !geometry.mirrored && !geometry.flipped)
        return stored;
    PictureSize size = sizeOf(*stored);
    // The steps in the stored bytes for one pixel right and one row down in the upright picture.
    // Swapping them transposes, and negating one from the opposite edge mirrors or flips.
    // Transposing goes first, since the edges are found with the upright size. With rows 16 bytes
    // apart, 4 by 2 pixels transposed and mirrored become 2 by 4, read from byte 16 with steps of
    // -16 and 4.
    ptrdiff_t across = pixelBytes;
    ptrdiff_t down = stored->linesize[0];
    if (geometry.transposed) {
        std::swap(size.width, size.height);
        std::swap(across, down);
    }
    const uint8_t* corner = stored->data[0];
    if (geometry.mirrored) {
        corner += (size.width - 1) * across;
        across = -across;
    }
    if (geometry.flipped) {
        corner += (size.height - 1) * down;
        down = -down;
    }

    FramePtr upright = turnedPictures.make(AV_PIX_FMT_BGRA, size);
    for (int y = 0; y < size.height; ++y) {
        uint8_t* row = rowOf(*upright, y);
        for (int x = 0; x < size.width; ++x)
            std::memcpy(row + x * pixelBytes, corner + y * down + x * across, pixelBytes);
    }
    return upright;
}
