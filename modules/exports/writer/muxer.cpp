/*
 * Encodes frames and writes their packets into a container file through FFmpeg. Each EncodedStream
 * adds its stream to the muxer's format context in open(), and only then may start() write the
 * header. After that, encode() moves packets from the encoder to the file, and finish() may follow
 * once each stream has been given its null frame.
 */
#include "exports/writer/muxer.h"

void Muxer::Release::operator()(AVFormatContext* context) const
{
    // Freeing the format context would not close the file. After finish() the pointer is null, and
    // this does nothing.
    avio_closep(&context->pb);
    avformat_free_context(context);
}

Muxer::Muxer(const char* format, const std::string& path)
{
    silenceFfmpeg();
    AVFormatContext* made = nullptr;
    checked(avformat_alloc_output_context2(&made, nullptr, format, nullptr));
    context.reset(made);
    // The prefix keeps a colon in the path from naming a protocol.
    checked(avio_open(&context->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE));
}

// Some muxers let go of their memory only as they write the trailer.
Muxer::~Muxer()
{
    if (needsTrailer)
        av_write_trailer(context.get());
}

void Muxer::start()
{
    checked(avformat_write_header(context.get(), nullptr));
    needsTrailer = true;
}

void Muxer::finish()
{
    // Cleared first, so that the destructor does not write the trailer again if this one fails.
    needsTrailer = false;
    checked(av_write_trailer(context.get()));
    avio_flush(context->pb);
    // A failed write, as on a full disk, is remembered in the I/O context, which is gone after
    // closing.
    checked(context->pb->error);
    checked(avio_closep(&context->pb));
}

EncodedStream::EncodedStream(Muxer& muxer, const AVCodec* codec) : format(muxer.format())
{
    if (!codec)
        checked(AVERROR_ENCODER_NOT_FOUND);
    context.reset(allocated(avcodec_alloc_context3(codec)));
    if (format.oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

void EncodedStream::open()
{
    checked(avcodec_open2(context.get(), nullptr, nullptr));
    stream = allocated(avformat_new_stream(&format, nullptr));
    checked(avcodec_parameters_from_context(stream->codecpar, context.get()));
    stream->time_base = context->time_base;
    stream->avg_frame_rate = context->framerate;
    stream->sample_aspect_ratio = context->sample_aspect_ratio;
}

void EncodedStream::encode(const AVFrame* frame)
{
    checked(avcodec_send_frame(context.get(), frame));
    for (;;) {
        const int result = avcodec_receive_packet(context.get(), packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        checked(result);
        // Video encoders leave it out, and the last picture would then last no time at all.
        if (context->codec_type == AVMEDIA_TYPE_VIDEO)
            packet->duration = 1;
        // The stream's time base is read here and not kept from open(), as the muxer may change it
        // while writing the header.
        av_packet_rescale_ts(packet.get(), context->time_base, stream->time_base);
        packet->stream_index = stream->index;
        checked(av_interleaved_write_frame(&format, packet.get()));
    }
}
