/*
 * Sets up and drives a libswresample context that turns sound of one rate, coding and channel
 * layout into another. The constructor fixes the mixing before it initialises the context; after
 * that, outputBound can size the target for each convert.
 */
#include "media/sample_converter.h"

#include <vector>

namespace {

AVChannelLayout layoutOf(const SampleFormat& format)
{
    AVChannelLayout layout{};
    if (format.speakers != 0)
        av_channel_layout_from_mask(&layout, format.speakers);
    else
        av_channel_layout_default(&layout, format.channels);
    return layout;
}

} // namespace

SampleFormat SampleFormat::ofHost(int rate, int bits, int channels)
{
    // Bits other than 8 mean 16, and any channel count but 1 means stereo.
    return {rate, bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, channels == 1 ? 1 : 2};
}

SampleFormat SampleFormat::of(const AVFrame& frame)
{
    const AVChannelLayout& layout = frame.ch_layout;
    // Mono and stereo leave the mask at 0, so layoutOf gives them the default layout; only larger
    // native layouts keep their own speakers.
    const bool named = layout.order == AV_CHANNEL_ORDER_NATIVE && layout.nb_channels > 2;
    return {frame.sample_rate, static_cast<AVSampleFormat>(frame.format), layout.nb_channels,
            named ? layout.u.mask : 0};
}

SampleConverter::SampleConverter(const SampleFormat& source, const SampleFormat& target)
{
    AVChannelLayout from = layoutOf(source);
    AVChannelLayout to = layoutOf(target);
    SwrContext* made = nullptr;
    checked(swr_alloc_set_opts2(&made, &to, target.coding, target.rate, &from, source.coding,
                                source.rate, 0, nullptr));
    // Owned from here on, so that a throw below frees it.
    context.reset(made);
    // A mix of several channels must not clip.
    checked(av_opt_set_double(made, "rematrix_maxval", 1, 0));
    // One channel keeps its level on both sides, and channels without a known place count alike.
    if (source.channels == 1 || from.order == AV_CHANNEL_ORDER_UNSPEC) {
        // One weight for each pair of target and source channel: a mono source goes to both sides
        // at 1.0, four unplaced channels at 0.25 each. It must be set before swr_init.
        const std::vector evenMix(static_cast<size_t>(source.channels) * target.channels,
                                  1.0 / source.channels);
        checked(swr_set_matrix(made, evenMix.data(), source.channels));
    }
    checked(swr_init(made));
}

int SampleConverter::convert(const uint8_t* const* planes, int count, uint8_t** target,
                             int capacity)
{
    return checked(
        swr_convert(context.get(), target, capacity, const_cast<const uint8_t**>(planes), count));
}

int SampleConverter::outputBound(int count) const
{
    return checked(swr_get_out_samples(context.get(), count));
}
