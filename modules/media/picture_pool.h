#pragma once

#include "media/ffmpeg.h"

// Makes pictures in the memory of earlier ones that have gone. Fresh memory for a large picture
// takes longer to touch than the picture takes to convert. Pictures may outlive their pool.
class PicturePool {
public:
    // Its pixels are undefined.
    FramePtr make(AVPixelFormat format, PictureSize size);

private:
    std::unique_ptr<AVBufferPool, ReleaseWith<av_buffer_pool_uninit>> buffers;
    size_t bufferSize = 0;
};
