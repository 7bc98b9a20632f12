#include "imports/korva/sound_track.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// Codecs need a few blocks after a seek until their output is right.
constexpr double runUpSeconds = 0.3;
// A smaller difference between a block's time and the count is the container's imprecision.
constexpr double smallestGapSeconds = 0.03;
constexpr double farthestSample = 1e15;
// A block that lies this part of its length off the grid still belongs on it.
constexpr double packedBlockSlack = 16;

} // namespace

SoundTrack::SoundTrack(const std::string& path, const SoundFacts& facts, int channels)
    : facts(facts), trackFormat{facts.rate, AV_SAMPLE_FMT_FLT, channels},
      reader(path, AVMEDIA_TYPE_AUDIO, facts.span, 1)
{
    findJunctions();
}

// Where an edit list joins two stretches of a film, as in recordings with slow motion, the first
// block of the second may overlap the last of the first or leave a little room. Playing on joins
// them, as it joins blocks whose times are rounded, so a seek beyond must count the same. An MP4's
// index holds every block, which tells it without a look at the file.
void SoundTrack::findJunctions()
{
    const std::string_view format = reader.container().format().iformat->name;
    if (facts.gridSamples == 0 || !format.starts_with("mov") ||
        reader.container().mendsClockOf(reader.stream()))
        return;
    AVStream& stream = reader.stream();
    const double ticksPerSample = 1 / (av_q2d(reader.container().tick(stream)) * facts.rate);
    const double joiningTicks =
        std::min(smallestGapSeconds * facts.rate, facts.gridSamples / 2.0) * ticksPerSample;
    // A packet of samples of a fixed size, as PCM, may hold fewer than the others: its bytes tell.
    const AVCodecParameters& coding = *stream.codecpar;
    const int sampleBits = av_get_bits_per_sample(coding.codec_id) * coding.ch_layout.nb_channels;
    const auto blockTicksOf = [&](const AVIndexEntry& entry) {
        const double samples =
            sampleBits > 0 ? entry.size * 8.0 / sampleBits : static_cast<double>(facts.gridSamples);
        return samples * ticksPerSample;
    };
    std::optional<double> counted;
    double shift = 0;
    for (int number = 0; const AVIndexEntry* entry = avformat_index_get_entry(&stream, number);
         ++number) {
        if (entry->flags & AVINDEX_DISCARD_FRAME)
            continue;
        const int64_t ticks = reader.container().packetTicksOf(stream, entry->timestamp);
        const auto stamped = static_cast<double>(ticks);
        double offBy = counted ? *counted - stamped : 0;
        // A tick or less is the rounding of the times, which the grid mends.
        if (offBy <= -joiningTicks || offBy >= facts.gridSamples * ticksPerSample ||
            std::abs(offBy) <= 1)
            offBy = 0;
        counted = stamped + offBy + blockTicksOf(*entry);
        if (offBy != shift)
            junctions.push_back({ticks, std::llround(offBy / ticksPerSample)});
        shift = offBy;
    }
}

int64_t SoundTrack::shiftAt(double time) const
{
    const auto ticks = std::llround(time / av_q2d(reader.container().tick(reader.stream())));
    const auto after = std::ranges::upper_bound(junctions, ticks, {}, &Junction::ticks);
    return after == junctions.begin() ? 0 : std::prev(after)->shift;
}

void SoundTrack::seek(int64_t sample)
{
    position = blockStart = sample;
    block.clear();
    converter.reset();
    counting = ended = false;
    double time = facts.origin + static_cast<double>(sample) / facts.rate - runUpSeconds;
    // Blocks counted on a clock far finer than theirs are sought by their count.
    const double blockSeconds = static_cast<double>(facts.gridSamples) / facts.rate;
    if (facts.countedSpacing > 0 && 2 * facts.countedSpacing < blockSeconds)
        time =
            facts.countedGridTime + (time - facts.gridTime) / blockSeconds * facts.countedSpacing;
    reader.seek(time);
}

void SoundTrack::read(std::span<float> samples)
{
    const int channels = trackFormat.channels;
    const int64_t first = position;
    const int64_t end = first + std::ssize(samples) / channels;
    std::ranges::fill(samples, 0.0F);
    while (position < end && (position < blockEnd() || loadBlock())) {
        const int64_t from = std::max(position, blockStart);
        const int64_t until = std::min(end, blockEnd());
        if (from < until) {
            std::copy_n(block.begin() + (from - blockStart) * channels, (until - from) * channels,
                        samples.begin() + (from - first) * channels);
            counting = true;
        }
        position = std::max(position, until);
    }
    position = end;
}

bool SoundTrack::loadBlock()
{
    const std::optional<TimedFrame> decoded = ended ? std::nullopt : reader.next();
    ended = !decoded;
    if (ended)
        return false;
    const int64_t counted = blockEnd();
    // Where a codec whose blocks are all alike leaves one out, as for silence, the gap is a whole
    // block. Such a block that begins inside the one before, as where an edit list starts a
    // stretch of the film inside a block, follows it; so does one stamped with the same time.
    const int samples = decoded->frame->nb_samples;
    const bool alike = samples == facts.gridSamples;
    const double gap = alike ? std::min(smallestGapSeconds * facts.rate, samples / 2.0)
                             : smallestGapSeconds * facts.rate;
    const double overlap = alike ? samples : smallestGapSeconds * facts.rate;
    const int64_t stamped = placeOf(decoded->time, samples) + shiftAt(decoded->time);
    const bool joins = counting && stamped - counted < gap &&
                       (counted - stamped < overlap || (alike && counted - stamped == overlap));
    blockStart = joins ? counted : stamped;
    convertBlock(*decoded->frame);
    return true;
}

// A broadcast may change its channels or its rate from one block to the next.
void SoundTrack::convertBlock(const AVFrame& frame)
{
    if (!converter || SampleFormat::of(frame) != decodedFormat) {
        decodedFormat = SampleFormat::of(frame);
        converter.emplace(decodedFormat, trackFormat);
    }
    const int capacity = converter->outputBound(frame.nb_samples);
    block.resize(static_cast<size_t>(capacity) * trackFormat.channels);
    auto* target = reinterpret_cast<uint8_t*>(block.data());
    const int count = converter->convert(frame.extended_data, frame.nb_samples, &target, capacity);
    block.resize(static_cast<size_t>(count) * trackFormat.channels);
}

// The blocks of a codec's lead-in are cut short at their start, so it is their ends that lie on
// the grid.
int64_t SoundTrack::placeOf(double time, int samples) const
{
    const double tick = av_q2d(reader.container().tick(reader.stream()));
    const double spacing = static_cast<double>(facts.gridSamples) / facts.rate;
    const double length = static_cast<double>(samples) / facts.rate;
    const double counted = facts.countedSpacing > 0
                               ? std::round((time - facts.countedGridTime) / facts.countedSpacing)
                               : 0;
    if (facts.countedSpacing > 0 &&
        std::abs(facts.countedGridTime + counted * facts.countedSpacing - time) < tick / 2) {
        time = facts.gridTime + counted * spacing;
    } else if (facts.gridSamples > 0) {
        const double end = time + length;
        const double onGrid =
            facts.gridTime + std::round((end - facts.gridTime) / spacing) * spacing;
        // Where a packet holds several blocks, those after the first may be counted in whole
        // ticks from its time, and so lag behind by a few.
        if (std::abs(onGrid - end) < std::max(tick, spacing / packedBlockSlack))
            time = onGrid - length;
    }
    return std::llround(
        std::clamp((time - facts.origin) * facts.rate, -farthestSample, farthestSample));
}
