// ExpGif.dll: an animated GIF in the host's palette.

#include "exports/palette_mapper.h"
#include "exports/writer/dialogs.h"
#include "exports/writer/output_format.h"

namespace {

// Delays are counted in hundredths of a second, and viewers take one hundredth for ten.
constexpr AVRational delayUnit{1, 100};
// At this rate a picture lasts two hundredths, the shortest delay above the one that viewers
// misread.
constexpr AVRational highestFrameRate{50, 1};

class Gif : public OutputFormat {
public:
    explicit Gif(const SQExportParams& params) : params(params) {}

    Names names() const override { return {".gif", "gif", "gif"}; }

    void setUpVideo(AVCodecContext& encoder, AVFormatContext& muxer) override
    {
        encoder.pix_fmt = AV_PIX_FMT_PAL8;
        // The writer takes its time base from the rate left here and drops pictures that find no
        // place in it: of 60 a second, one in six.
        if (av_cmp_q(encoder.framerate, highestFrameRate) > 0)
            encoder.framerate = highestFrameRate;
        // One picture's time, rounded to whole hundredths: 4 at 25 pictures a second, 3 at 30. The
        // last picture has no successor whose time would give its delay.
        const int64_t delay = av_rescale_q(1, av_inv_q(encoder.framerate), delayUnit);
        checked(av_opt_set_int(muxer.priv_data, "final_delay", delay, 0));
    }

    std::optional<Sound> soundFor(const SampleFormat&) const override { return std::nullopt; }

    FramePtr convert(FramePtr picture) override
    {
        // The host fills the palette after exportStart.
        if (!mapper)
            mapper.emplace(params.palette, params.exportFlags & SQ_EXPORT_DITHER);
        return mapper->map(*picture);
    }

private:
    // Held by reference, so that the first convert() sees the palette filled in meanwhile.
    const SQExportParams& params;
    std::optional<PaletteMapper> mapper;
};

} // namespace

std::unique_ptr<OutputFormat> makeOutputFormat(SQExportParams& params)
{
    // This has to follow formatFor(), which clears the field first.
    params.paletteRequest = 1;
    return std::make_unique<Gif>(params);
}

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeModule(languageIndex, localeString, MediaText::gif, SQ_ICON_ANIMATION);
}

void exportConfig(void* owner, SQExportParams*)
{
    sayThereAreNoSettings(owner, MediaText::gif);
}
