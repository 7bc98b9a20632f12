#include "imports/korva/decoder.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace {

constexpr int mostFailedFrames = 100;
// More would cost each open clip much memory, and gain little.
constexpr unsigned mostThreads = 4;

// FFmpeg's own VP8 and VP9 decoders pass over the transparency that WebM keeps beside the picture.
const AVCodec* decoderFor(const AVStream& stream)
{
    const AVCodecID id = stream.codecpar->codec_id;
    const AVDictionaryEntry* alpha = av_dict_get(stream.metadata, "alpha_mode", nullptr, 0);
    if ((id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9) && alpha &&
        std::string_view(alpha->value) == "1") {
        if (const AVCodec* withAlpha =
                avcodec_find_decoder_by_name(id == AV_CODEC_ID_VP8 ? "libvpx" : "libvpx-vp9"))
            return withAlpha;
    }
    return avcodec_find_decoder(id);
}

} // namespace

int decoderThreads()
{
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1U, mostThreads));
}

Decoder::Decoder(const Container& container, const AVStream& stream, Effort effort, int threads)
    : container(container), stream(stream), effort(effort), threads(threads)
{
    open();
}

void Decoder::open()
{
    const AVCodec* kind = decoderFor(stream);
    codec.reset(allocated(avcodec_alloc_context3(kind)));
    checked(avcodec_parameters_to_context(codec.get(), stream.codecpar));
    codec->pkt_timebase = container.tick(stream);
    codec->thread_count = threads;
    if (effort == Effort::glimpse) {
        codec->skip_loop_filter = AVDISCARD_ALL;
        if (codec->codec_id == AV_CODEC_ID_MJPEG)
            codec->lowres = kind->max_lowres;
    }
    checked(avcodec_open2(codec.get(), kind, nullptr));
}

void Decoder::send(const AVPacket* packet, bool shown)
{
    // An empty packet would be taken for the end.
    if (packet && packet->size == 0)
        return;
    // In other codecs a picture that is called unreferenced may still serve a higher layer.
    if (codec->codec_id == AV_CODEC_ID_H264)
        codec->skip_frame = shown ? AVDISCARD_DEFAULT : AVDISCARD_NONREF;
    avcodec_send_packet(codec.get(), packet);
}

std::optional<TimedFrame> Decoder::receive()
{
    FramePtr frame = makeFrame();
    for (int attempt = 0; attempt < mostFailedFrames; ++attempt) {
        const int result = avcodec_receive_frame(codec.get(), frame.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0)
            continue;
        const int64_t ticks = frame->best_effort_timestamp;
        const double time =
            ticks == AV_NOPTS_VALUE ? expectedTime : container.secondsOf(ticks, stream);
        expectedTime = time + durationOf(*frame);
        return TimedFrame{std::move(frame), time};
    }
    return std::nullopt;
}

void Decoder::reset()
{
    avcodec_flush_buffers(codec.get());
    expectedTime = forEver;
}

// Which frames come out does not depend on the threads, only when.
void Decoder::reset(int count)
{
    if (count == threads)
        return reset();
    threads = count;
    open();
    expectedTime = forEver;
}

double Decoder::durationOf(const AVFrame& frame) const
{
    if (frame.sample_rate > 0)
        return static_cast<double>(frame.nb_samples) / frame.sample_rate;
    return 1 / container.frameRateOf(stream);
}
