#include "imports/korva/sound_frames_layout.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// Enough for ten hours of frames.
constexpr int64_t mostFrames = 2'000'000;
// As much of a head as tells the size and the samples, and, of AC-3, as FFmpeg's reader needs
// before it hands out a frame.
constexpr size_t adtsHeadSize = 7;
constexpr size_t ac3HeadSize = 7;

struct Frame {
    int64_t size = 0;
    int samples = 0;
    int sampleRate = 0;
};

std::optional<Frame> adtsFrame(std::span<const uint8_t> head)
{
    constexpr std::array<int, 13> rates = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                           22050, 16000, 12000, 11025, 8000,  7350};
    if (head[0] != 0xFF || (head[1] & 0xF6) != 0xF0)
        return std::nullopt;
    const size_t rateIndex = (head[2] >> 2) & 0x0F;
    const int64_t size = (head[3] & 0x03) << 11 | head[4] << 3 | head[5] >> 5;
    // The head itself, and with a checksum two bytes more.
    const int64_t smallest = head[1] & 0x01 ? 7 : 9;
    if (rateIndex >= rates.size() || size < smallest)
        return std::nullopt;
    const int blocks = (head[6] & 0x03) + 1;
    return Frame{size, 1024 * blocks, rates[rateIndex]};
}

std::optional<Frame> ac3Frame(std::span<const uint8_t> head)
{
    if (head[0] != 0x0B || head[1] != 0x77)
        return std::nullopt;
    const int stream = head[5] >> 3;
    const int rateCode = head[4] >> 6;
    constexpr std::array<int, 3> rates = {48000, 44100, 32000};
    if (stream <= 10) {
        // AC-3: the size in words by the bit rate, of which a code names two, the second with a
        // word of padding at 44.1 kHz. Streams numbered 9 and 10 go at a half and a quarter of
        // the rate.
        constexpr std::array<int, 19> kilobits = {32,  40,  48,  56,  64,  80,  96,  112, 128, 160,
                                                  192, 224, 256, 320, 384, 448, 512, 576, 640};
        const size_t sizeCode = head[4] & 0x3F;
        if (rateCode == 3 || sizeCode / 2 >= kilobits.size())
            return std::nullopt;
        const int64_t bits = int64_t{kilobits[sizeCode / 2]} * 1000 * 1536;
        const int64_t words = rateCode == 1 ? bits / (44100 * 16) + int64_t(sizeCode & 1)
                                            : bits / (int64_t{rates[rateCode]} * 16);
        return Frame{2 * words, 1536, rates[rateCode] >> (std::max(stream, 8) - 8)};
    }
    if (stream > 16)
        return std::nullopt;
    // E-AC-3: the size in words, less one. Only an independent stream's frames, the first of
    // each moment, take time; those of a dependent one, and further programs, go with them.
    const int kind = head[2] >> 6;
    const int substream = (head[2] >> 3) & 0x07;
    const int64_t size = 2 * ((int64_t{head[2] & 0x07} << 8 | head[3]) + 1);
    // A rate code of three gives way to a second code of a half rate, in frames of six blocks.
    const int secondCode = (head[4] >> 4) & 0x03;
    if (rateCode == 3 && secondCode == 3)
        return std::nullopt;
    const int blocks = rateCode == 3 ? 6 : std::array{1, 2, 3, 6}[secondCode];
    const int rate = rateCode == 3 ? rates[secondCode] / 2 : rates[rateCode];
    const bool takesTime = kind != 1 && substream == 0;
    return Frame{size, takesTime ? 256 * blocks : 0, rate};
}

} // namespace

std::optional<SoundFrames> countSoundFrames(const ReadAt& read, int64_t size, int64_t first,
                                            FramedSound kind)
{
    const size_t headSize = kind == FramedSound::adts ? adtsHeadSize : ac3HeadSize;
    if (first < 0)
        return std::nullopt;
    SoundFrames counted;
    std::array<uint8_t, std::max(adtsHeadSize, ac3HeadSize)> bytes{};
    // Every step goes on by the frame's size, at least as large as its head, so no place is
    // visited twice.
    for (int64_t place = first; place < size; ++counted.frames) {
        if (counted.frames == mostFrames)
            return std::nullopt;
        const std::span<uint8_t> head = std::span(bytes).first(headSize);
        // A head that the end tore off tells no frame.
        if (read(place, head) < head.size())
            break;
        const std::optional<Frame> frame =
            kind == FramedSound::adts ? adtsFrame(head) : ac3Frame(head);
        if (!frame || frame->size < static_cast<int64_t>(headSize) ||
            (counted.sampleRate != 0 && frame->sampleRate != counted.sampleRate))
            return std::nullopt;
        counted.sampleRate = frame->sampleRate;
        if (frame->size > size - place && kind == FramedSound::adts)
            break;
        counted.samples += frame->samples;
        place += frame->size;
    }
    return counted;
}
