/*
 * Cuts converted sound into blocks for the encoder. add() fills the current block and encodes it
 * whenever it is full; finish() fetches what the converter still holds, sends the last block even
 * if it is short, and ends the stream. Counts are in samples per channel, and with a time base of
 * one sample the number encoded so far is also the next block's timestamp.
 */
#include "exports/writer/sound_stream.h"

#include <array>

SoundStream::SoundStream(Muxer& muxer, const SampleFormat& hostFormat,
                         const OutputFormat::Sound& sound)
    : hostFormat(hostFormat), stream(muxer, avcodec_find_encoder(sound.codec)),
      converter(hostFormat, sound.format)
{
    AVCodecContext& encoder = stream.encoder();
    encoder.sample_rate = sound.format.rate;
    encoder.sample_fmt = sound.format.coding;
    av_channel_layout_default(&encoder.ch_layout, sound.format.channels);
    encoder.bit_rate = sound.bitRate;
    encoder.time_base = {1, sound.format.rate};
    stream.open();
    // The codec's own length is known only after open(). Where it is 0, the format's must be above
    // zero, or encodeConverted() would find the block full forever.
    blockSamples = encoder.frame_size > 0 ? encoder.frame_size : sound.blockSamples;
    startBlock();
}

void SoundStream::add(std::span<const uint8_t> samples)
{
    const uint8_t* data = samples.data();
    if (!samples.empty())
        encodeConverted(&data, static_cast<int>(samples.size()) / hostFormat.bytesPerSample());
}

void SoundStream::finish()
{
    encodeConverted(nullptr, 0);
    if (filled > 0)
        encodeBlock();
    stream.encode(nullptr);
}

// The converter keeps what does not fit into the block, and gives it up in the further rounds.
void SoundStream::encodeConverted(const uint8_t* const* planes, int count)
{
    for (;; count = 0) {
        const auto coding = static_cast<AVSampleFormat>(block->format);
        const int channelsPerPlane =
            av_sample_fmt_is_planar(coding) ? 1 : block->ch_layout.nb_channels;
        // With 100 samples of 16-bit stereo in the block, 400 bytes are taken if the channels are
        // interleaved, and 200 in each plane if not.
        const int offset = filled * channelsPerPlane * av_get_bytes_per_sample(coding);
        std::array<uint8_t*, 2> room{block->data[0] + offset,
                                     block->data[1] ? block->data[1] + offset : nullptr};
        filled += converter.convert(planes, count, room.data(), blockSamples - filled);
        if (filled < blockSamples)
            return;
        encodeBlock();
    }
}

void SoundStream::encodeBlock()
{
    block->nb_samples = filled;
    block->pts = encodedSamples;
    stream.encode(block.get());
    encodedSamples += filled;
    // A new frame each time, as the encoder may still hold on to the buffer of the last.
    startBlock();
}

void SoundStream::startBlock()
{
    block = makeFrame();
    block->format = stream.encoder().sample_fmt;
    block->nb_samples = blockSamples;
    checked(av_channel_layout_copy(&block->ch_layout, &stream.encoder().ch_layout));
    checked(av_frame_get_buffer(block.get(), 0));
    filled = 0;
}
