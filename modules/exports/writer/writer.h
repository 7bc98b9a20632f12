#pragma once

#include "exports/writer/output_file.h"
#include "exports/writer/sound_stream.h"
#include "exports/writer/work_queue.h"
#include "media/picture_pool.h"

#include <vector>

// One export. All of it throws MediaError; destroyed before finish(), it leaves no trace.
class Writer {
public:
    // Writes the name that the file will get back into the block, which must outlive the writer.
    explicit Writer(SQExportParams& params);

    // Copies both and returns; converting and encoding go on in the background.
    void add(const SQImage& image, std::span<const uint8_t> samples);
    // Without a single picture there is nothing to play, and the target stays as it was.
    void finish();

private:
    struct Frame {
        FramePtr picture; // null where the encoder has no place for it
        std::vector<uint8_t> samples;
    };

    void openVideo();
    void openSound(const SQExportParams& params);
    void convert(Frame frame);
    void encode(Frame frame);

    PictureSize hostSize;
    AVRational hostFrameRate;
    std::unique_ptr<OutputFormat> format;
    OutputFile file;
    Muxer muxer;
    EncodedStream video;
    PictureSize encodedSize;
    AVRational encodedTimeBase{};
    PicturePool pictures;
    std::optional<SoundStream> sound;
    // These two belong to the converting thread, the streams once they are open to the encoding
    // one.
    int64_t hostFrames = 0;
    int64_t encodedFrames = 0;
    // Converting a picture takes about as long as the encoder takes for one, and would keep it
    // waiting for the next: each has a thread. The converting queue feeds the encoding one, and so
    // has to end first.
    WorkQueue<Frame> encoding;
    WorkQueue<Frame> converting;
};
