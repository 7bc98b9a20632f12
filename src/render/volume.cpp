/*
 * Computes a clip's level from its envelope and applies levels, averages and silence to raw sample
 * bytes in place. The level found by envelopeLevel() is what scaleAudioVolume() turns into a
 * factor, and its clamping keeps that factor from going negative.
 */
#include "render/volume.h"

#include <cmath>
#include <limits>

namespace {

constexpr int highestLevel = SQVolumeEnvelope::highestLevel;
constexpr double doublingLevel = 7.0;
constexpr std::uint8_t eightBitSilence = 128;

std::int16_t sampleAt(const std::uint8_t* bytes)
{
    // Copying the bytes avoids a misaligned read, as a byte buffer need not be aligned for 16-bit
    // values.
    std::int16_t sample = 0;
    std::memcpy(&sample, bytes, sizeof sample);
    return sample;
}

void storeSample(std::uint8_t* bytes, int value)
{
    const auto sample = static_cast<std::int16_t>(value);
    std::memcpy(bytes, &sample, sizeof sample);
}

template <typename Sample>
int scaled(int sample, double factor)
{
    using Range = std::numeric_limits<Sample>;
    // Doubling 20000 gives 40000, which is held at 32767 instead of wrapping round to a negative
    // sample.
    return std::clamp<int>(static_cast<int>(sample * factor), Range::min(), Range::max());
}

} // namespace

int envelopeLevel(const SQVolumeEnvelope& envelope, int frame, int lengthInFrames)
{
    const auto levelOf = [&](int handle) {
        return std::clamp(envelope.handle[handle].level, -highestLevel, highestLevel);
    };
    if (frame <= 0)
        return levelOf(0);
    if (frame >= lengthInFrames)
        return levelOf(SQVolumeEnvelope::handleCount - 1);

    // A trim can leave the inner handles outside the clip, or swapped.
    const double length = lengthInFrames;
    const double third = length / 3;
    // Handles are offsets from the thirds. For 90 frames and offsets of 10 and -5 they stand at 40
    // and 55; between levels 0 and 7, frame 20 gets 3.5, rounded to 4.
    const double first = std::clamp(third + envelope.handle[1].frames, 0.0, length);
    const double second = std::clamp(2 * third + envelope.handle[2].frames, first, length);
    const double places[] = {0.0, first, second, length};

    // The chosen stretch contains the frame and so is never empty, even where handles coincide;
    // the division below relies on that.
    const int from = frame < first ? 0 : frame < second ? 1 : 2;
    const double rise = (levelOf(from + 1) - levelOf(from)) * (frame - places[from]) /
                        (places[from + 1] - places[from]);
    return static_cast<int>(std::lround(levelOf(from) + rise));
}

void scaleAudioVolume(std::span<std::uint8_t> samples, int bitsPerSample, int level)
{
    if (level == 0)
        return;
    // Level 14 triples the amplitude and -5 leaves two thirds of it.
    const double factor = level > 0 ? level / doublingLevel + 1
                                    : static_cast<double>(highestLevel + level) / highestLevel;
    if (bitsPerSample == 8) {
        for (std::uint8_t& sample : samples) {
            sample = static_cast<std::uint8_t>(
                eightBitSilence + scaled<std::int8_t>(sample - eightBitSilence, factor));
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
        storeSample(&samples[i], scaled<std::int16_t>(sampleAt(&samples[i]), factor));
}

void mixAudioBuffers(std::span<std::uint8_t> into, std::span<const std::uint8_t> from,
                     int bitsPerSample)
{
    if (bitsPerSample == 8) {
        for (std::size_t i = 0; i < into.size(); ++i)
            into[i] = static_cast<std::uint8_t>((into[i] + from[i]) / 2);
        return;
    }
    for (std::size_t i = 0; i + 1 < into.size(); i += 2)
        storeSample(&into[i], (sampleAt(&into[i]) + sampleAt(&from[i])) / 2);
}

void fillSilence(std::span<std::uint8_t> samples, int bitsPerSample)
{
    std::ranges::fill(samples, bitsPerSample == 8 ? eightBitSilence : 0);
}
