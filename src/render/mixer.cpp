/*
 * Turns the clips under an output frame into that frame's share of mixed samples. SQMixer first
 * compares the given time with its own clock, then lets the voice of each track that has a clip
 * there fill a buffer. A voice reads from an SQSoundStream, which fetches module sound a second at
 * a time and hands it out in the sizes asked for. Clock and voices carry over from call to call,
 * so frames have to be mixed in output order; anything else counts as a jump.
 */
#include "render/mixer.h"

#include "render/volume.h"

#include <cmath>

namespace {

constexpr int msPerSecond = 1000;

// The one duration that holds a whole number of samples at every rate, so that neither a plug-in
// nor the converter has a fraction to lose.
constexpr int blockMs = msPerSecond;

// Keeps a whole millisecond from being truncated to the one before it.
constexpr double roundingSlackMs = 1e-4;

// An export puts its last frame at the very end of its range, less than this many frames ahead.
constexpr int largestStepInFrames = 2;

// A sample of every channel counts as one.
std::size_t bytesOfSamples(const SQAudioFormat& format, std::int64_t samples)
{
    return static_cast<std::size_t>(samples * format.channels * (format.bits / 8));
}

// A key that no module has seen makes it seek.
std::int32_t newStreamKey()
{
    // The count starts at 1, which also keeps these keys apart from the -1 that
    // decodeDeflections() passes.
    static std::atomic<std::int32_t> lastKey = 0;
    return ++lastKey;
}

} // namespace

SQSoundStream::SQSoundStream(const SQAudioFormat& format, double startMs)
    : format(format), streamKey(newStreamKey()),
      nextMs(static_cast<std::int32_t>(std::max(startMs, 0.0) + roundingSlackMs))
{
    // A start of -10 ms at 44100 Hz gives a first block of 441 silent samples, after which the
    // module is read from 0.
    const double leadMs = std::max(-startMs, 0.0);
    block.resize(bytesOfSamples(format, std::llround(leadMs * format.rate / msPerSecond)));
    fillSilence(block, format.bits);
}

void SQSoundStream::read(SQModule& module, std::span<std::uint8_t> target)
{
    while (!target.empty() && (used < block.size() || fetch(module))) {
        const std::size_t count = std::min(target.size(), block.size() - used);
        std::copy_n(&block[used], count, target.begin());
        used += count;
        target = target.subspan(count);
    }
    fillSilence(target, format.bits);
}

bool SQSoundStream::fetch(SQModule& module)
{
    const std::scoped_lock lock(module);
    const auto sound = module.getAudio(SQTimecode(nextMs, msPerSecond), streamKey, blockMs,
                                       format.bits, format.channels, format.rate);
    // Ten bytes of 16-bit stereo are cut to eight, so that no block ends between two channels.
    const auto whole = sound.first(sound.size() - sound.size() % bytesOfSamples(format, 1));
    block.assign(whole.begin(), whole.end());
    used = 0;
    if (block.empty())
        return false;
    nextMs += blockMs;
    return true;
}

SQMixer::SQMixer(const SQAudioFormat& format, double framesPerSecond)
    : format(format), framesPerSecond(framesPerSecond)
{
}

std::span<const std::uint8_t> SQMixer::mixFrame(std::span<const std::unique_ptr<SQTrack>> tracks,
                                                SQTimecode t)
{
    followJump(t);
    voices.resize(tracks.size());
    // The difference of two running totals loses nothing to rounding: 44100 Hz at 29.97 frames
    // gives 1471, 1471, then 1472 samples.
    const std::int64_t share = samplesBefore(framesMixed + 1) - samplesBefore(framesMixed);
    mixBuffer.resize(bytesOfSamples(format, share));
    clipBuffer.resize(mixBuffer.size());

    bool silent = true;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const SQClip clip = tracks[i]->findObjectAt(t);
        if (!clip) {
            voices[i] = {};
            continue;
        }
        // The first sounding track fills the mix itself. With three, the weights become a quarter,
        // a quarter and a half.
        play(voices[i], clip, t, silent ? mixBuffer : clipBuffer);
        if (!silent)
            mixAudioBuffers(mixBuffer, clipBuffer, format.bits);
        silent = false;
    }
    if (silent)
        fillSilence(mixBuffer, format.bits);
    ++framesMixed;
    return mixBuffer;
}

double SQMixer::clockMs() const
{
    return originMs + static_cast<double>(framesMixed * msPerSecond) / framesPerSecond;
}

void SQMixer::followJump(SQTimecode t)
{
    const double aheadMs = t.milliseconds() - clockMs();
    const double gridMs = SQTimecode(1, t.wholeRate()).milliseconds();
    const double stepMs = largestStepInFrames * msPerSecond / framesPerSecond;
    // With 25 frames a second on both sides, t may lie less than 40 ms behind the clock or 120 ms
    // ahead of it.
    if (framesMixed > 0 && aheadMs > -gridMs && aheadMs < gridMs + stepMs)
        return;
    // This brings clockMs() to t while framesMixed runs on, so the sample shares keep their
    // rhythm.
    originMs += aheadMs;
    voices.clear();
}

std::int64_t SQMixer::samplesBefore(std::int64_t frame) const
{
    return static_cast<std::int64_t>(static_cast<double>(frame * format.rate) / framesPerSecond);
}

void SQMixer::play(Voice& voice, const SQClip& clip, SQTimecode t, Bytes& target)
{
    // A deleted clip locks to null and so differs from any clip found.
    if (voice.clip.lock() != clip) {
        voice.clip = clip;
        voice.stream.emplace(format,
                             clip->localTime(t).milliseconds() + clockMs() - t.milliseconds());
    }
    voice.stream->read(*clip->module, target);
    if (clip->envelope) {
        const int level = envelopeLevel(*clip->envelope, (t - clip->start).frameCount(),
                                        clip->length.frameCount());
        scaleAudioVolume(target, format.bits, level);
    }
}
