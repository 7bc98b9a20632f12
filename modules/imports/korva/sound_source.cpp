#include "imports/korva/sound_source.h"

#include <numeric>
#include <utility>

namespace {

constexpr int pieceSamples = 1024;
// More than the resampler's filter reaches back, at the lower of the two rates.
constexpr int64_t filterSamples = 32;

} // namespace

SoundSource::SoundSource(const std::string& path, const SoundFacts& facts,
                         const SampleFormat& format)
    : targetFormat(format), track(path, facts, format.channels),
      piece(static_cast<size_t>(pieceSamples) * format.channels)
{
}

void SoundSource::read(int64_t first, std::span<uint8_t> target)
{
    if (std::exchange(position, std::nullopt) != first)
        seek(first);
    resample(target);
    position = first + std::ssize(target) / targetFormat.bytesPerSample();
}

// Starts the resampler early enough to settle, at an instant on which both rates have a sample.
void SoundSource::seek(int64_t sample)
{
    const int trackRate = track.format().rate;
    const int64_t meetingsPerSecond = std::gcd(trackRate, targetFormat.rate);
    const int64_t trackStep = trackRate / meetingsPerSecond;
    const int64_t targetStep = targetFormat.rate / meetingsPerSecond;
    const int64_t runUp =
        trackStep == targetStep ? 0 : filterSamples / std::min(trackStep, targetStep) + 1;
    const int64_t meeting = sample / targetStep - runUp;

    track.seek(meeting * trackStep);
    resampler.emplace(track.format(), targetFormat);
    std::vector<uint8_t> surplus((sample - meeting * targetStep) * targetFormat.bytesPerSample());
    resample(surplus);
}

void SoundSource::resample(std::span<uint8_t> target)
{
    const auto* source = reinterpret_cast<const uint8_t*>(piece.data());
    const size_t sampleBytes = targetFormat.bytesPerSample();
    // The first round only fetches what the resampler has kept.
    for (int offered = 0; !target.empty(); offered = pieceSamples) {
        if (offered > 0)
            track.read(piece);
        uint8_t* data = target.data();
        const int capacity = static_cast<int>(target.size() / sampleBytes);
        target =
            target.subspan(resampler->convert(&source, offered, &data, capacity) * sampleBytes);
    }
}
