/*
 * Takes a plug-in through an export by calling its entries in order: start() passes the settings
 * and any palette asked for, encode() hands over painted frames with their sound, and end()
 * finishes the file. The counters for frames and samples run on between calls, so frames may be
 * sent in portions, but a second run() on the same object goes on in time instead of starting at
 * zero. What is sent is also collected, for comparison with what a decoder reads back. probe()
 * works apart from this, on the finished file.
 */
#include "modules/media/exporter.h"

#include "plugins/locale_service.h"
#include "support/media.h"

#include <algorithm>
#include <cmath>

namespace {

// The index holds three bits of red, three of green and two of blue. Entry 46 is 001 011 10 and
// gives 1 * 255 / 7 = 36, 3 * 255 / 7 = 109 and 2 * 255 / 3 = 170.
SQColor fixedPaletteEntry(int index)
{
    const auto level = [](int step, int steps) { return std::uint8_t(step * 255 / steps); };
    return {level(index >> 5, 7), level(index >> 2 & 7, 7), level(index & 3, 3)};
}

} // namespace

Exporter::Exporter(const std::string& plugin, const std::string& file)
    : library(plugin), paletteEntry(fixedPaletteEntry)
{
    ENTRY(library, moduleInfo20)(SQ_LANGUAGE_ENGLISH, localeString);
    // copy() adds no terminating zero. The parameters start zeroed and the last byte is left out,
    // so even a name that had to be cut short stays terminated.
    file.copy(params.outputFile, sizeof params.outputFile - 1);
    params.outputWidth = 64;
    params.outputHeight = 48;
    params.outputFrameRate = 25;
    params.audioEnabled = 1;
    params.sampleRate = 44100;
    params.bitsPerSample = 16;
    params.channels = 2;
}

bool Exporter::start(int totalFrames)
{
    if (!ENTRY(library, exportStart)(&params, totalFrames))
        return false;
    // The plug-in sets paletteRequest during exportStart, so the palette can only be filled
    // afterwards, and has to be there before the first frame.
    for (int index = 0; params.paletteRequest && index < 256; ++index) {
        const SQColor color = paletteEntry(index);
        params.palette[index] = {color.blue, color.green, color.red, 0};
    }
    return true;
}

void Exporter::encode(int frames)
{
    SQImageBuffer image(params.outputWidth, params.outputHeight);
    // The counter is a member, so the next call goes on with the following frame, and nextSound()
    // reads it too.
    for (const int end = frame + frames; frame < end; ++frame) {
        for (int y = 0; y < params.outputHeight; ++y) {
            for (int x = 0; x < params.outputWidth; ++x) {
                const SQColor color = paint(frame, x, y);
                const std::uint8_t pixel[] = {color.blue, color.green, color.red, 255};
                // The image's rows may be longer than the picture is wide, so each is reached
                // through rowOf(), while sentPixels gets only the visible columns without a break.
                std::ranges::copy(pixel, rowOf(image, y) + 4 * x);
                std::ranges::copy(pixel, std::back_inserter(sentPixels));
            }
        }
        const Bytes sound = params.audioEnabled ? nextSound() : Bytes();
        ENTRY(library, exportEncode)(&image, sound.data(), static_cast<int>(sound.size()));
        std::ranges::copy(sound, std::back_inserter(sentSound));
    }
}

Bytes Exporter::nextSound()
{
    Bytes bytes;
    // The end is worked out from the start of the film, not added up frame by frame, so no
    // fraction of a sample gets lost. At 48000 Hz and 29.97 frames a second, a frame is 1601.6
    // samples long, and the first four get 1601, 1602, 1601 and 1602.
    for (const int end = int((frame + 1) * params.sampleRate / params.outputFrameRate);
         sample < end; ++sample) {
        const long level = std::lround(32767 * signal(double(sample) / params.sampleRate));
        for (int channel = 0; channel < params.channels; ++channel) {
            if (params.bitsPerSample == 16)
                bytes.push_back(level & 0xFF);
            // With 16 bits this is the high byte, after the low one. With 8 bits it is the whole
            // sample, moved up to be unsigned: silence is 128, full level 255.
            bytes.push_back((level >> 8) + (params.bitsPerSample == 8 ? 128 : 0));
        }
    }
    return bytes;
}

void Exporter::end()
{
    ENTRY(library, exportEnd)();
}

std::string Exporter::run(int frames)
{
    if (start(frames)) {
        encode(frames);
        end();
    }
    return error();
}

std::string Exporter::error() const
{
    const char* reason = ENTRY(library, exportError)();
    return reason ? reason : "";
}

std::string probe(const std::string& file, const std::string& stream, const std::string& entries)
{
    // The "file:" keeps ffprobe from reading a name such as "out/pipe:%d.take" as anything but a
    // file. The name stands in single quotes, so it must not contain one itself.
    const Bytes answer = runCommand("ffprobe -v error -count_frames -of csv=p=0 -select_streams " +
                                    stream + " -show_entries " + entries + " 'file:" + file + "'");
    // Only the first line counts; without a matching stream the answer is empty, and so is the
    // result.
    return {answer.begin(), std::ranges::find(answer, '\n')};
}
