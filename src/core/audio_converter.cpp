/*
 * Resamples a stream block by block: the frames are split into one channel per target channel,
 * each channel is interpolated, and the results are interleaved again at the target's depth.
 * Between the steps samples are integers on the 16-bit scale. Each channel carries its last input
 * sample and its phase into the next block or call, so a converter serves one stream, fed in
 * order.
 */
#include "core/audio_converter.h"

#include <algorithm>

namespace {

// The phase is worked out anew for each block, so this size shows in the last bit of the result.
constexpr std::size_t blockBytes = 1000;

// Seconds. Keeps an output sample that coincides with a block's end inside that block.
constexpr double timeMargin = 1e-11;

constexpr std::int32_t unsignedSilence = 128;
constexpr std::int32_t eightBitStep = 256;

bool isSupported(SQAudioFormat format)
{
    return (format.bits == 8 || format.bits == 16) &&
           (format.channels == 1 || format.channels == 2) && format.rate > 0;
}

std::int32_t readSample(const std::uint8_t* sample, int bits)
{
    // Eight-bit 128 becomes 0, 0 becomes -32768 and 255 becomes 32512. Sixteen-bit samples have
    // the low byte first, and the cast restores the sign.
    return bits == 8 ? (sample[0] - unsignedSilence) * eightBitStep
                     : static_cast<std::int16_t>(sample[0] | sample[1] << 8);
}

void appendSample(Bytes& sound, std::int32_t value, int bits)
{
    value = std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX);
    if (bits == 8) {
        sound.push_back(static_cast<std::uint8_t>(value / eightBitStep + unsignedSilence));
    } else {
        sound.push_back(static_cast<std::uint8_t>(value));
        sound.push_back(static_cast<std::uint8_t>(value >> 8));
    }
}

} // namespace

SQAudioConverter::SQAudioConverter(SQAudioFormat source, SQAudioFormat target)
    : source(source), target(target)
{
    // The 0 in front stands for a sample before the stream. A phase of one source period skips it,
    // so output starts on the first real sample. Unsupported formats leave the channels empty,
    // which convert checks.
    if (isSupported(source) && isSupported(target))
        channels.assign(target.channels, {.phase = 1.0 / source.rate, .in = {0}, .out = {}});
}

std::span<std::uint8_t> SQAudioConverter::convert(std::span<const std::uint8_t> sound)
{
    converted.clear();
    if (channels.empty())
        return {};
    const std::size_t frameBytes = source.bits / 8 * source.channels;
    // An incomplete frame at the end is dropped, not kept for the next call.
    sound = sound.first(sound.size() - sound.size() % frameBytes);
    while (!sound.empty()) {
        // Frames have 1, 2 or 4 bytes, which all divide 1000, so no block splits a frame.
        const auto block = sound.first(std::min(sound.size(), blockBytes));
        sound = sound.subspan(block.size());
        splitChannels(block);
        for (Channel& channel : channels)
            resample(channel);
        packSamples();
    }
    return converted;
}

void SQAudioConverter::splitChannels(std::span<const std::uint8_t> block)
{
    const std::size_t sampleBytes = source.bits / 8;
    for (int index = 0; index < target.channels; ++index) {
        std::vector<std::int32_t>& in = channels[index].in;
        // Relies on at least one sample being there, which the constructor provides.
        in.erase(in.begin(), in.end() - 1);
        // With a mono source both target channels read the same sample.
        const std::size_t first = std::min(index, source.channels - 1) * sampleBytes;
        for (std::size_t at = first; at < block.size(); at += sampleBytes * source.channels)
            in.push_back(readSample(&block[at], source.bits));
    }
}

void SQAudioConverter::resample(Channel& channel) const
{
    auto& [phase, in, out] = channel;
    const std::size_t frames = in.size() - 1;
    const double inStep = 1.0 / source.rate;
    const double outStep = 1.0 / target.rate;
    const double duration = static_cast<double>(frames) / source.rate;

    out.clear();
    if (phase - duration > timeMargin) { // the whole block lies between two output samples
        phase -= duration;
        return;
    }

    // With rates 4 and 8, a phase of 0.25 and four frames, the duration is 1 and last is 6: seven
    // samples, from 0.25 to 1.0.
    const auto last = static_cast<std::int64_t>(target.rate * (duration - phase));
    double position = phase;
    for (std::int64_t sample = 0; sample <= last; ++sample) {
        const auto index = std::min(static_cast<std::size_t>(source.rate * position), frames);
        const std::int32_t before = in[index];
        // At the block's last sample there is no next one yet, so it is paired with itself.
        const std::int32_t after = in[std::min(index + 1, frames)];
        const double offset = position - static_cast<double>(index) * inStep;
        out.push_back(static_cast<std::int32_t>(before + offset * (after - before) / inStep));
        position += outStep - timeMargin;
    }

    // The time from the last output sample to the block's end, where the next block's in[0] lies.
    // In the example above it is 0, so the next phase is one whole output step, 0.125.
    const double rest = duration - static_cast<double>(last) / target.rate - phase;
    phase = rest < timeMargin ? outStep : outStep - rest;
}

void SQAudioConverter::packSamples()
{
    // The channels share their phase and input length, so the first one's count holds for both.
    for (std::size_t frame = 0; frame < channels.front().out.size(); ++frame) {
        for (const Channel& channel : channels)
            appendSample(converted, channel.out[frame], target.bits);
    }
}
