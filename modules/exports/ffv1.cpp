// ExpFfv1.dll: Matroska with FFV1 and PCM, from which the very pixels and samples come back.

#include "exports/writer/dialogs.h"
#include "exports/writer/output_format.h"

#include <numeric>

namespace {

// Slices let several threads share a picture. Version 3 brings them, but fails on tiny pictures.
constexpr int slicedVersion = 3;
constexpr int plainVersion = 1;
constexpr int slices = 16;
constexpr int smallestSlicedSide = 128;

// Matroska keeps times in whole milliseconds, so blocks are cut to begin at such times.
int blockSamplesFor(int rate)
{
    constexpr int msPerSecond = 1000;
    constexpr int blocksPerSecond = 25;
    const int unit = rate / std::gcd(rate, msPerSecond);
    return unit * std::max(1, rate / blocksPerSecond / unit);
}

class Ffv1 : public OutputFormat {
public:
    Names names() const override { return {".mkv", "matroska", "ffv1"}; }

    void setUpVideo(AVCodecContext& encoder, AVFormatContext&) override
    {
        const bool sliced = std::min(encoder.width, encoder.height) >= smallestSlicedSide;
        encoder.pix_fmt = AV_PIX_FMT_BGR0;
        encoder.level = sliced ? slicedVersion : plainVersion;
        encoder.slices = sliced ? slices : 0;
        encoder.gop_size = 1;
    }

    std::optional<Sound> soundFor(const SampleFormat& host) const override
    {
        return Sound{.codec = av_get_pcm_codec(host.coding, 0),
                     .format = host,
                     .blockSamples = blockSamplesFor(host.rate)};
    }

    FramePtr convert(FramePtr picture) override { return picture; }
};

} // namespace

std::unique_ptr<OutputFormat> makeOutputFormat(SQExportParams&)
{
    return std::make_unique<Ffv1>();
}

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeModule(languageIndex, localeString, MediaText::matroska, SQ_ICON_MOVIE);
}

void exportConfig(void* owner, SQExportParams*)
{
    sayThereAreNoSettings(owner, MediaText::matroska);
}
