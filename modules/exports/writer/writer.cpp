/*
 * Runs an export from the host's block to the finished file. The constructor checks the block and
 * opens file, encoders and muxer; add() copies a picture with its sound into the first queue. One
 * thread converts pictures or drops them, the next encodes pictures and sound into the muxer.
 * finish() waits for both before it ends the streams on the caller's thread and puts the file in
 * place.
 */
#include "exports/writer/writer.h"

#include "common/phrase.h"
#include "media/texts.h"

#include <algorithm>
#include <cstring>

namespace {

// For each queue. A picture of 1920 by 1080 takes about 8 MB, and add() waits once the converting
// queue is full.
constexpr size_t queuedFrames = 4;
constexpr size_t pixelBytes = 4;
constexpr int largestSide = 16384;
constexpr double lowestFrameRate = 0.01;
constexpr double highestFrameRate = 1000;
constexpr int largestRateTerm = 1001000;
constexpr int highestSampleRate = 768000;

// The block comes from a project file.
const SQExportParams& usable(const SQExportParams& params)
{
    // A rate that is not a number fails both comparisons and so is refused.
    const auto within = [](double value, double low, double high) {
        return value >= low && value <= high;
    };
    const bool soundIsUsable = within(params.sampleRate, 1, highestSampleRate) &&
                               (params.bitsPerSample == 8 || params.bitsPerSample == 16) &&
                               within(params.channels, 1, 2);
    if (!within(params.outputWidth, 1, largestSide) ||
        !within(params.outputHeight, 1, largestSide) ||
        !within(params.outputFrameRate, lowestFrameRate, highestFrameRate) ||
        (params.audioEnabled && !soundIsUsable))
        throw MediaError(text(MediaText::unusableFormat));
    return params;
}

std::unique_ptr<OutputFormat> formatFor(SQExportParams& params)
{
    // The block may still hold the request of the plug-in that was used before.
    params.paletteRequest = 0;
    return makeOutputFormat(params);
}

std::string settleName(SQExportParams& params, const char* extension)
{
    // The field may be filled to its last byte, without a terminating zero.
    const std::string given(params.outputFile,
                            strnlen(params.outputFile, sizeof params.outputFile));
    const std::string name = withExtension(given, extension);
    // A longer name would not fit with its terminating zero, and the host could not be told of it.
    if (name.size() >= sizeof params.outputFile)
        return given;
    copyText(params.outputFile, name);
    return name;
}

// Takes what counts of the image, and repeats its last column and row where the copy is larger.
void copyPicture(const SQImage& image, PictureSize counted, AVFrame& copy)
{
    const int width = std::min<int64_t>(counted.width, image.width);
    const int height = std::min<int64_t>(counted.height, image.height);
    if (width == 0 || height == 0)
        throw MediaError(text(MediaText::unusableFormat));
    for (int y = 0; y < copy.height; ++y) {
        // With 5 rows that count and 6 in the copy, the last row takes row 4 again.
        const uint8_t* source = image.pixels + size_t{image.bytesPerRow} * std::min(y, height - 1);
        uint8_t* row = rowOf(copy, y);
        std::memcpy(row, source, width * pixelBytes);
        for (int x = width; x < copy.width; ++x)
            std::memcpy(row + x * pixelBytes, source + (width - 1) * pixelBytes, pixelBytes);
    }
}

} // namespace

// The order of the members matters: hostSize checks the block before the rest reads it, the name
// needs the format's extension, and the muxer opens the path that `file` has created. The threads
// already run when the body begins, but have nothing to do before add(). If a step throws, the
// working file is removed with the members made so far.
Writer::Writer(SQExportParams& params)
    : hostSize{usable(params).outputWidth, params.outputHeight},
      hostFrameRate(av_d2q(params.outputFrameRate, largestRateTerm)), format(formatFor(params)),
      file(settleName(params, format->names().extension)),
      muxer(format->names().muxer, file.workingPath()),
      video(muxer, avcodec_find_encoder_by_name(format->names().videoEncoder)),
      encoding(queuedFrames, [this](Frame frame) { encode(std::move(frame)); }),
      converting(queuedFrames, [this](Frame frame) { convert(std::move(frame)); })
{
    openVideo();
    if (params.audioEnabled)
        openSound(params);
    muxer.start();
}

void Writer::openVideo()
{
    AVCodecContext& encoder = video.encoder();
    encoder.width = hostSize.width;
    encoder.height = hostSize.height;
    encoder.framerate = hostFrameRate;
    encoder.sample_aspect_ratio = {1, 1};
    encoder.thread_count = 0; // as many as the machine has use for
    // The format may change the encoder's values here, so the time base and size are taken
    // afterwards, and before open() fixes them.
    format->setUpVideo(encoder, muxer.format());
    encoder.time_base = av_inv_q(encoder.framerate);
    encodedSize = {encoder.width, encoder.height};
    encodedTimeBase = encoder.time_base;
    video.open();
}

void Writer::openSound(const SQExportParams& params)
{
    const auto hostFormat =
        SampleFormat::ofHost(params.sampleRate, params.bitsPerSample, params.channels);
    if (const auto coding = format->soundFor(hostFormat))
        sound.emplace(muxer, hostFormat, *coding);
}

void Writer::add(const SQImage& image, std::span<const uint8_t> samples)
{
    FramePtr picture = pictures.make(AV_PIX_FMT_BGR0, encodedSize);
    copyPicture(image, hostSize, *picture);
    converting.push({std::move(picture), {samples.begin(), samples.end()}});
}

void Writer::convert(Frame frame)
{
    // An encoder with a lower frame rate than the host's has no place for some of the pictures.
    const int64_t place =
        av_rescale_q_rnd(hostFrames++, av_inv_q(hostFrameRate), encodedTimeBase, AV_ROUND_DOWN);
    // From 60 to 50 a second, the first four pictures fall on places 0, 0, 1 and 2, and the second
    // is dropped. An encoder's rate above the host's would skip a place, and no later picture
    // would match.
    if (place == encodedFrames) {
        frame.picture = format->convert(std::move(frame.picture));
        frame.picture->pts = encodedFrames++;
    } else {
        // The frame still goes on without its picture, because its sound must not be lost.
        frame.picture.reset();
    }
    encoding.push(std::move(frame));
}

void Writer::encode(Frame frame)
{
    if (frame.picture)
        video.encode(frame.picture.get());
    if (sound)
        sound->add(frame.samples);
}

void Writer::finish()
{
    converting.finish();
    // From here on both threads have ended, and this one may use the counters and streams.
    encoding.finish();
    if (encodedFrames == 0)
        return;
    video.encode(nullptr);
    if (sound)
        sound->finish();
    muxer.finish();
    // Comes last, when the muxer has written and closed the file; an error before it leaves the
    // target untouched.
    file.commit();
}
