#pragma once

#include "core/image.h"
#include "model/track.h"

// Indices of the video tracks.
namespace VideoTrack {
enum : std::size_t { va = 0, fx = 1, vb = 2, firstOverlay = 3 };
}

// Works out the picture of the video tracks at a time. Its results are its own images, valid until
// the next call, and without pixels until the first resizeImages() that succeeded. One thread at a
// time.
class SQComposer {
public:
    // False, with the size unchanged, when memory is short.
    [[nodiscard]] bool resizeImages(QSize size);

    const SQImage& composeFrame(std::span<const std::unique_ptr<SQTrack>> tracks, SQTimecode t);

    // The clip's picture without effects and path; the background for no clip.
    const SQImage& rawFrame(const SQObject* clip, SQTimecode t);

private:
    static constexpr std::int32_t firstDecodeBufferSize = 640 * 480 * 3;

    void renderRoll(const SQObject* clip, SQTimecode t, SQImage& image, SQImage& scratch);
    void mixRolls(const SQObject* a, const SQObject* b, const SQObject& transition, SQTimecode t);
    void addOverlay(SQObject& clip, SQTimecode t);

    SQImageBuffer imageA;
    SQImageBuffer imageB;
    SQImageBuffer outImage;
    SQScratch decodeBuffer{firstDecodeBufferSize};
};
