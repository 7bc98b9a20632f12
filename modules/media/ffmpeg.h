#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <memory>
#include <stdexcept>

// Never leaves a plug-in: the entry points catch it.
class MediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Passes on a result of FFmpeg's, or throws what a negative one means.
int checked(int result);

// Passes on what FFmpeg allocated, or throws.
template <class T>
T* allocated(T* object)
{
    if (!object)
        throw std::bad_alloc();
    return object;
}

// A deleter made of one of the functions that free an object through the address of its pointer.
template <auto release>
struct ReleaseWith {
    template <class T>
    void operator()(T* object) const
    {
        release(&object);
    }
};

using FramePtr = std::unique_ptr<AVFrame, ReleaseWith<av_frame_free>>;
using PacketPtr = std::unique_ptr<AVPacket, ReleaseWith<av_packet_free>>;
using CodecPtr = std::unique_ptr<AVCodecContext, ReleaseWith<avcodec_free_context>>;

struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

inline PictureSize sizeOf(const AVFrame& frame)
{
    return {frame.width, frame.height};
}

inline uint8_t* rowOf(const AVFrame& frame, int y)
{
    return frame.data[0] + static_cast<ptrdiff_t>(y) * frame.linesize[0];
}

FramePtr makeFrame();
PacketPtr makePacket();

// What users need to know reaches them through the host, not through the terminal.
void silenceFfmpeg();
