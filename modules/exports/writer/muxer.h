#pragma once

#include "media/ffmpeg.h"

#include <string>

// A container file being written. All of it throws MediaError.
class Muxer {
public:
    Muxer(const char* format, const std::string& path);
    ~Muxer();

    AVFormatContext& format() { return *context; }
    // Once every stream has been added.
    void start();
    void finish();

private:
    struct Release {
        void operator()(AVFormatContext* context) const;
    };

    std::unique_ptr<AVFormatContext, Release> context;
    bool needsTrailer = false;
};

// An encoder and the stream of a muxer that it fills.
class EncodedStream {
public:
    EncodedStream(Muxer& muxer, const AVCodec* codec);

    // To be set up before open().
    AVCodecContext& encoder() { return *context; }
    void open();
    // Null ends the stream.
    void encode(const AVFrame* frame);

private:
    AVFormatContext& format;
    CodecPtr context;
    AVStream* stream = nullptr;
    PacketPtr packet = makePacket();
};
