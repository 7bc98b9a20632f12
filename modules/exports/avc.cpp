// ExpAvc.dll: MP4 with H.264 and AAC, which nearly everything plays.

#include "exports/writer/dialogs.h"
#include "exports/writer/output_format.h"
#include "media/picture_pool.h"
#include "media/pixel_converter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstring>

namespace {

constexpr int defaultCrf = 20;
// At 0, x264 turns to a lossless profile that few players know.
constexpr int lowestCrf = 1;
// The upper end of x264's usual scale; higher values mean smaller files and poorer pictures.
constexpr int highestCrf = 51;
constexpr int64_t bitRatePerChannel = 96000;
// Must stay in ascending order for the binary search in aacRateFor().
constexpr int aacRates[] = {8000,  11025, 12000, 16000, 22050, 24000,
                            32000, 44100, 48000, 64000, 88200, 96000};

// In the parameter block's own area the CRF follows this mark, which tells it from what another
// plug-in may have left there.
constexpr char mark[] = {'A', 'V', 'C', '1'};

// Without the mark the area counts as never written, and the default applies. With it, the byte
// that follows is still clamped, so a stored 0 becomes 1.
int storedCrf(const SQExportParams& params)
{
    if (std::memcmp(params.pluginArea, mark, sizeof mark) != 0)
        return defaultCrf;
    return std::clamp<int>(params.pluginArea[sizeof mark], lowestCrf, highestCrf);
}

void storeCrf(SQExportParams& params, int crf)
{
    std::memcpy(params.pluginArea, mark, sizeof mark);
    // One byte is enough, as the dialog offers nothing above 51.
    params.pluginArea[sizeof mark] = static_cast<uint8_t>(crf);
}

int aacRateFor(int rate)
{
    // Takes the lowest listed rate that is not below the given one, so 44100 stays and 37800
    // becomes 44100. Above the list its last rate is used: 192000 becomes 96000.
    const int* enough = std::ranges::lower_bound(aacRates, rate);
    return enough != std::end(aacRates) ? *enough : *std::rbegin(aacRates);
}

class Avc : public OutputFormat {
public:
    explicit Avc(int crf) : crf(crf) {}

    Names names() const override { return {".mp4", "mp4", "libx264"}; }

    // Odd sizes are rounded up, so 853 becomes 854 and an even size stays.
    void setUpVideo(AVCodecContext& encoder, AVFormatContext&) override
    {
        // 4:2:0 has no odd sizes.
        encoder.width += encoder.width % 2;
        encoder.height += encoder.height % 2;
        encoder.pix_fmt = AV_PIX_FMT_YUV420P;
        encoder.colorspace = matrix;
        encoder.color_range = range;
        encoder.color_primaries = AVCOL_PRI_BT709;
        encoder.color_trc = AVCOL_TRC_BT709;
        encoder.chroma_sample_location = AVCHROMA_LOC_CENTER;
        // These two are x264's own options and not fields of the context, so they are set by name,
        // before the encoder is opened.
        checked(av_opt_set(encoder.priv_data, "preset", "veryfast", 0));
        checked(av_opt_set_double(encoder.priv_data, "crf", crf, 0));
    }

    std::optional<Sound> soundFor(const SampleFormat& host) const override
    {
        // FFmpeg's AAC encoder takes planar floats, so the samples' format, and perhaps their
        // rate, differs from the host's. The bit rate grows with the channels: stereo gets 192000.
        return Sound{.codec = AV_CODEC_ID_AAC,
                     .format = {aacRateFor(host.rate), AV_SAMPLE_FMT_FLTP, host.channels},
                     .bitRate = bitRatePerChannel * host.channels};
    }

    FramePtr convert(FramePtr picture) override
    {
        FramePtr converted = pictures.make(AV_PIX_FMT_YUV420P, sizeOf(*picture));
        converted->colorspace = matrix;
        converted->color_range = range;
        converter.convert(*picture, *converted);
        return converted;
    }

private:
    // Both the encoder's context and each converted frame are labelled from these two constants.
    // Labels that disagreed with the pixels would make players show wrong colours.
    static constexpr AVColorSpace matrix = AVCOL_SPC_BT709;
    static constexpr AVColorRange range = AVCOL_RANGE_MPEG;

    int crf;
    PicturePool pictures;
    PixelConverter converter;
};

} // namespace

std::unique_ptr<OutputFormat> makeOutputFormat(SQExportParams& params)
{
    // The CRF is read once, here; later changes to the parameter block do not reach this object.
    return std::make_unique<Avc>(storedCrf(params));
}

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeModule(languageIndex, localeString, MediaText::mp4, SQ_ICON_MOVIE);
}

void exportConfig(void* owner, SQExportParams* params)
{
    QDialog dialog(static_cast<QWidget*>(owner));
    dialog.setWindowTitle(shownText(MediaText::mp4));

    // The widgets are created without a parent. Adding them to the layout gives them to the
    // dialog, which deletes them when it goes out of scope.
    auto* crf = new QSpinBox;
    crf->setRange(lowestCrf, highestCrf);
    crf->setValue(storedCrf(*params));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(shownText(MediaText::ok));
    buttons->button(QDialogButtonBox::Cancel)->setText(shownText(MediaText::cancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* layout = new QFormLayout(&dialog);
    // Holds the dialog at the size its content asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addRow(shownText(MediaText::compression), crf);
    layout->addRow(new QLabel(shownText(MediaText::compressionHint)));
    layout->addRow(buttons);

    // exec() returns once the dialog is closed. After Cancel nothing is stored, so a block without
    // the mark stays without it.
    if (dialog.exec() == QDialog::Accepted)
        storeCrf(*params, crf->value());
}
