#include "media/pixel_converter.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

constexpr PictureSize smallestHighDefinition{1280, 720};
constexpr int fewestSharedRows = 400;
constexpr int sharingThreads = 4;
constexpr int neutralBrightness = 0;
constexpr int neutralFactor = 1 << 16;

int matrixOf(const AVFrame& frame)
{
    // RGB is scaled by way of YUV, and must come back through the matrix that it went in by.
    const AVPixFmtDescriptor* format =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (format && (format->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)))
        return SWS_CS_ITU601;
    if (frame.colorspace != AVCOL_SPC_UNSPECIFIED)
        return frame.colorspace;
    const bool highDefinition = frame.width >= smallestHighDefinition.width ||
                                frame.height >= smallestHighDefinition.height;
    return highDefinition ? SWS_CS_ITU709 : SWS_CS_ITU601;
}

bool isRgb(int format)
{
    return av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format))->flags & AV_PIX_FMT_FLAG_RGB;
}

bool hasFullRange(const AVFrame& frame)
{
    if (frame.color_range != AVCOL_RANGE_UNSPECIFIED)
        return frame.color_range == AVCOL_RANGE_JPEG;
    const AVPixFmtDescriptor* format =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!format)
        return false;
    const bool grey = format->nb_components <= 2 && !(format->flags & AV_PIX_FMT_FLAG_PAL);
    return grey || std::string_view(format->name).starts_with("yuvj");
}

} // namespace

PixelConverter::Side::Side(const AVFrame& frame)
    : size(sizeOf(frame)), format(frame.format), matrix(matrixOf(frame)),
      fullRange(hasFullRange(frame))
{
}

void PixelConverter::Release::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

void PixelConverter::convert(const AVFrame& source, AVFrame& target)
{
    const Side from(source);
    const Side to(target);
    if (!context || from != preparedSource || to != preparedTarget)
        prepare(from, to);
    checked(sws_scale_frame(context.get(), &target, &source));
}

// Most footage at its own size. The library converts that ten times as fast when it need not round
// exactly, and within two levels; elsewhere the same licence would tint white and grey.
bool PixelConverter::hasShortcut(const Side& source, const Side& target)
{
    const bool common = source.format == AV_PIX_FMT_YUV420P || source.format == AV_PIX_FMT_YUVJ420P;
    return common && source.size == target.size && source.size.height % 2 == 0;
}

void PixelConverter::prepare(const Side& source, const Side& target)
{
    const bool shortcut = hasShortcut(source, target);
    const bool worthThreads = !shortcut && target.size.height >= fewestSharedRows;
    const std::pair<const char*, int> options[] = {
        {"srcw", source.size.width},
        {"srch", source.size.height},
        {"src_format", source.format},
        {"src_range", source.fullRange},
        {"dstw", target.size.width},
        {"dsth", target.size.height},
        {"dst_format", target.format},
        {"dst_range", target.fullRange},
        {"sws_flags", SWS_BICUBIC | (shortcut ? 0 : SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT)},
        {"threads", worthThreads ? sharingThreads : 1}};

    std::unique_ptr<SwsContext, Release> made(allocated(sws_alloc_context()));
    for (const auto& [name, value] : options)
        checked(av_opt_set_int(made.get(), name, value, 0));
    checked(sws_init_context(made.get(), nullptr, nullptr));
    // Even RGB is scaled as YUV, so the way there and the way back must use the same matrix.
    const int* matrix = sws_getCoefficients(isRgb(target.format) ? source.matrix : target.matrix);
    sws_setColorspaceDetails(made.get(), matrix, source.fullRange, matrix, target.fullRange,
                             neutralBrightness, neutralFactor, neutralFactor);
    context = std::move(made);
    preparedSource = source;
    preparedTarget = target;
}
