#include "imports/korva/sound_device.h"

#include <SDL.h>

namespace {

// The clock advances by one buffer at a time, so it is well below the length of a frame.
constexpr int bufferSamples = 512;

void leaveSdl()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_TLSCleanup(); // SDL frees what it keeps for a thread only for threads of its own
}

} // namespace

std::unique_ptr<SoundDevice> SoundDevice::open()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec wanted{};
    wanted.freq = format.rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = format.channels;
    wanted.samples = bufferSamples;
    if (const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0))
        return std::unique_ptr<SoundDevice>(new SoundDevice(id));
    leaveSdl();
    return nullptr;
}

SoundDevice::~SoundDevice()
{
    SDL_CloseAudioDevice(id);
    leaveSdl();
}

void SoundDevice::queue(std::span<const uint8_t> samples)
{
    SDL_QueueAudio(id, samples.data(), static_cast<uint32_t>(samples.size()));
    queued += std::ssize(samples) / format.bytesPerSample();
}

void SoundDevice::start()
{
    SDL_PauseAudioDevice(id, 0);
}

int64_t SoundDevice::playedSamples() const
{
    const int64_t waiting = SDL_GetQueuedAudioSize(id) / format.bytesPerSample();
    return std::max<int64_t>(queued - waiting - bufferSamples, 0);
}
