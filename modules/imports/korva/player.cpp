/*
 * Plays a file by polling a clock about every 5 ms and drawing when the picture for that time, or
 * the window, has changed. With a sound device the time comes from the samples played, and asking
 * for it also refills the queue; without one it comes from the steady clock. Slow decoding thus
 * skips pictures and does not delay the rest.
 */
#include "imports/korva/player.h"

#include "imports/clip_time.h"
#include "imports/korva/sound_device.h"

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto tick = 5ms;
// Enough to bridge a picture that is slow to decode.
constexpr int64_t soundAheadMs = 500;
constexpr uint32_t pixelBytes = 4;

// The time being played: that of the sound, which it keeps flowing, or else the wall clock's.
class PlayClock {
public:
    PlayClock(const MediaFacts& facts, int64_t startMs)
        : startMs(startMs), device(facts.sound ? SoundDevice::open() : nullptr)
    {
        // Samples are queued before the device starts, so that it has something to play at once.
        if (device) {
            sound.emplace(facts.path, *facts.sound, SoundDevice::format);
            feed();
            device->start();
        }
        started = std::chrono::steady_clock::now();
    }

    int64_t nowMs()
    {
        if (!device)
            return startMs + (std::chrono::steady_clock::now() - started) / 1ms;
        feed();
        return startMs + device->playedSamples() * msPerSecond / rate;
    }

private:
    static constexpr int rate = SoundDevice::format.rate;

    void feed()
    {
        // Tops the queue up to 500 ms, or 24000 samples, beyond what was played: with 4800 played
        // and 26400 queued so far, 2400 are missing.
        const int64_t missing =
            device->playedSamples() + sampleAt(soundAheadMs, rate) - device->queuedSamples();
        if (missing <= 0)
            return;
        std::vector<uint8_t> samples(missing * SoundDevice::format.bytesPerSample());
        // The queued count includes samples already played, so it is also the offset of the next
        // one to read. It must be taken before queue() raises it.
        sound->read(sampleAt(startMs, rate) + device->queuedSamples(), samples);
        device->queue(samples);
    }

    int64_t startMs;
    std::unique_ptr<SoundDevice> device;
    std::optional<SoundSource> sound;
    std::chrono::steady_clock::time_point started;
};

} // namespace

void Player::play()
{
    // Done before the clock exists, so that opening the file and decoding the first picture take
    // no playing time.
    showPicture();
    PlayClock clock(facts, positionMs);
    while (!sqLoadWord(&info.stopWord)) {
        const int64_t now = clock.nowMs();
        if (now >= facts.lengthMs)
            return;
        positionMs = now;
        // Read and cleared in one step, or a change signalled in between would be lost.
        const bool windowChanged = __atomic_exchange_n(&info.windowChanged, 0, __ATOMIC_SEQ_CST);
        // The update stands first because the other order would skip it whenever the window
        // changed.
        if (updatePicture() || windowChanged)
            drawPicture();
        if (info.positionCallback)
            info.positionCallback(static_cast<int32_t>(positionMs));
        std::this_thread::sleep_for(tick);
    }
}

void Player::showPicture()
{
    updatePicture();
    drawPicture();
}

bool Player::updatePicture()
{
    if (!facts.video)
        return false;
    if (!pictures)
        pictures.emplace(facts.path, *facts.video, decoderThreads());
    const PictureSize size = facts.video->shownSize;
    const PictureSource::Picture& picture = pictures->pictureAt(positionMs, size);
    // The end of a picture's span identifies it, so an equal one means the pixels already show it.
    if (picture.until == pixelsUntil)
        return false;
    // Cleared each time, since painting leaves the margins alone and blends translucent pixels
    // over what is there.
    pixels.assign(size_t{pixelBytes} * size.width * size.height, 0);
    picture.rendering.paintOn(image());
    pixelsUntil = picture.until;
    return true;
}

void Player::drawPicture()
{
    // Without video the pixels stay empty, which also keeps image() from reading an absent size.
    if (pixels.empty() || !info.playerWindow)
        return;
    const SQImage picture = image();
    info.playerWindow->draw(info.playerWindow->context, &picture);
}

SQImage Player::image()
{
    const auto width = static_cast<uint32_t>(facts.video->shownSize.width);
    const auto height = static_cast<uint32_t>(facts.video->shownSize.height);
    return {pixels.data(), width, height, width * pixelBytes};
}
