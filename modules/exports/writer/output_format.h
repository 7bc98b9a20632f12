#pragma once

#include "media/sample_converter.h"

#include <korvanite_plugin.h>

#include <optional>

// What tells one export plug-in from another. The writer does the rest.
class OutputFormat {
public:
    struct Names {
        const char* extension;
        const char* muxer;
        const char* videoEncoder;
    };
    struct Sound {
        AVCodecID codec;
        SampleFormat format;
        int64_t bitRate = 0;
        // For a codec that takes blocks of any length.
        int blockSamples = 0;
    };

    virtual ~OutputFormat() = default;

    virtual Names names() const = 0;
    // The encoder comes with the host's size and frame rate, and may be given a lower rate.
    virtual void setUpVideo(AVCodecContext& encoder, AVFormatContext& muxer) = 0;
    // Nothing for a format without sound.
    virtual std::optional<Sound> soundFor(const SampleFormat& hostFormat) const = 0;
    // Turns a BGR0 picture of the encoder's size into what that takes. Runs on the writer's thread.
    virtual FramePtr convert(FramePtr picture) = 0;
};

// Each plug-in defines this. The block outlives the format.
std::unique_ptr<OutputFormat> makeOutputFormat(SQExportParams& params);
