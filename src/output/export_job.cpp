/*
 * Runs an export on a thread of its own. The thread sets the composition size, makes a buffer for
 * the crop if one is needed, and lets the plug-in start, encode and end the file. Both the palette
 * pass and the encoding pass go through one frame loop, which composes a picture, hands it to the
 * pass's step and then reports it to the watcher. The cancel flag is read between frames, so a
 * file that was started is still ended properly and the borrowed settings are put back.
 */
#include "output/export_job.h"

#include "core/color_converter.h"
#include "core/texts.h"
#include "output/output_texts.h"
#include "platform/resources.h"
#include "plugins/export_module.h"
#include "render/audio_pane.h"
#include "render/video_pane.h"

#include <tuple>

namespace {

// A part of an image, sharing its pixels.
SQImage partOf(const SQImage& image, const QRect& part)
{
    // The part keeps the row length of the whole image, so stepping down a row skips the pixels
    // outside it. A left edge of 10 starts 40 bytes into the row. The result is valid as long as
    // the image's own pixels are.
    return {rowOf(image, part.top()) + sizeof(std::uint32_t) * part.left(),
            static_cast<std::uint32_t>(part.width()), static_cast<std::uint32_t>(part.height()),
            image.bytesPerRow};
}

QString noMemoryFor(QSize pictures)
{
    return text(OutputText::writingFailed)
        .arg(text(Text::noMemoryForPictures).arg(pictures.width()).arg(pictures.height()));
}

void setOutputSize(SQExportParams& params, QSize size)
{
    params.outputWidth = size.width();
    params.outputHeight = size.height();
}

// Three bits of the index for red, three for green and two for blue.
void fillFixedPalette(std::span<SQPaletteEntry> palette)
{
    const auto level = [](std::size_t bits, std::size_t mask) {
        return static_cast<std::uint8_t>((bits & mask) * 255 / mask);
    };
    // The lowest two bits give blue, the next three green and the top three red, each scaled so
    // that its largest value becomes 255. Index 224 has only the top three bits set and gives full
    // red; a green of 3 out of 7 gives 109.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {level(i, 3), level(i >> 2, 7), level(i >> 5, 7), 0};
}

void fillGreyPalette(std::span<SQPaletteEntry> palette)
{
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = {level, level, level, 0};
    }
}

} // namespace

// The composed size and the crop are taken from the block here, because run() overwrites the
// block's output size while the plug-in works.
SQExportJob::SQExportJob(SQVideoPane& videoPane, SQAudioPane& audioPane, SQExportModule& module,
                         SQExportParams& params, const SQTimeRange& range)
    : videoPane(videoPane), audioPane(audioPane), module(module),
      params(params), plan{range, videoPane.project().frameRate, params.outputFrameRate},
      composedSize(params.outputWidth, params.outputHeight), crop(cropRectangle(params))
{
}

SQExportJob::~SQExportJob()
{
    // Without the cancel, the wait would last until the whole range is written. The thread uses
    // this object, so it has to end before the members go.
    cancel();
    thread.wait();
}

void SQExportJob::start(Watcher newWatcher)
{
    // Stored before the thread starts, since the thread calls it without a lock.
    watcher = std::move(newWatcher);
    thread.start([this] {
        setThreadPriority(ThreadPriority::idleTime);
        watcher.onEnd(run());
    });
}

SQExportJob::Failure SQExportJob::run()
{
    // Comparing sizes is enough: the crop lies inside the frame, so one of equal size is the whole
    // frame.
    const bool cropOn = crop.size() != composedSize;
    Failure failure;
    if (!videoPane.setOutputSize(composedSize))
        failure = noMemoryFor(composedSize);
    else if (cropOn && !allocImage(crop.width(), crop.height(), cropImage))
        failure = noMemoryFor(crop.size());
    // The plug-in has to read the size of the pictures it will receive, which is the crop's. The
    // composed size goes back afterwards, on failure too, so the user's setting survives the
    // export.
    setOutputSize(params, crop.size());
    if (!failure)
        failure = writeFile();
    setOutputSize(params, composedSize);
    freeImage(cropImage);
    std::ignore = videoPane.setOutputSize(std::nullopt);
    return failure;
}

SQExportJob::Failure SQExportJob::writeFile()
{
    if (params.audioEnabled) {
        // The export's rate goes along because encodeFrames fetches sound once per exported frame.
        audioPane.setAudioFormat(params.sampleRate, params.bitsPerSample, plan.exportRate,
                                 params.channels);
    }
    params.paletteRequest = 0; // an earlier plug-in's wish must not cost this one a pass
    const bool started = module.exportStart(params, plan.totalFrames());
    Failure failure = pluginFailure();
    // A refused start is not followed by exportEnd. The plug-in's own reason is preferred to the
    // general text.
    if (!started)
        return failure ? failure
                       : text(OutputText::writingFailed).arg(text(OutputText::startRefused));

    if (!failure) {
        // The request is read after exportStart, where the plug-in can make it, and the palette is
        // filled before the first frame is encoded.
        if (params.paletteRequest)
            fillPalette();
        failure = encodeFrames();
    }
    module.exportEnd();
    // An error from ending the file counts as well, but an earlier one takes precedence.
    return failure ? failure : pluginFailure();
}

void SQExportJob::fillPalette()
{
    switch (params.paletteMode) {
    case SQ_PALETTE_FIXED: fillFixedPalette(params.palette); break;
    case SQ_PALETTE_GREY: fillGreyPalette(params.palette); break;
    case SQ_PALETTE_OPTIMISED: buildOptimisedPalette(); break;
    }
}

void SQExportJob::buildOptimisedPalette()
{
    // Only the histogram and the target's palette are used, so the sizes do not matter.
    const SQPictureFormat source{.pictureWidth = 1, .pictureHeight = 1};
    SQPictureFormat target = source;
    SQColorConverter converter;
    if (!converter.setupFormats(source, target))
        return fillFixedPalette(params.palette);

    runPass(SQExportProgress::Pass::collectingColors, [&](const SQImage& frame, int, SQTimecode) {
        // The columns that pad a row are no colours of the film.
        converter.addToHistogram(SQFourcc::bgr4, partOf(frame, {{0, 0}, crop.size()}));
        return converter.cellCount();
    });
    // After a cancel this still works on the colours found so far. The flag stays set, so the
    // encoding pass then writes no frame.
    converter.buildPalette();
    std::ranges::copy(target.palette, params.palette);
}

SQExportJob::Failure SQExportJob::encodeFrames()
{
    Failure failure;
    runPass(SQExportProgress::Pass::encoding,
            [&](const SQImage& frame, int index, SQTimecode time) -> std::optional<int> {
                module.exportEncode(frame, params.audioEnabled ? audioPane.mixFrame(time)
                                                               : std::span<const std::uint8_t>());
                // Asked after every frame, so that the pass stops at the first one the plug-in
                // could not write. The watcher is not told of that frame.
                failure = pluginFailure();
                return failure ? std::nullopt : std::optional(index + 1);
            });
    return failure;
}

void SQExportJob::runPass(SQExportProgress::Pass pass, const FrameStep& step)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point firstFrameAt;
    for (int index = 0; index < plan.totalFrames() && !cancelled; ++index) {
        // Held until the watcher returns, because without a crop the frame is the pane's own
        // picture and another composition could change it. It is released between frames.
        const std::scoped_lock lock(videoPane.compositionLock);
        const SQTimecode time = plan.timeOf(index);
        const SQImage& frame = fetchFrame(time);
        const std::optional<int> counter = step(frame, index, time);
        if (!counter)
            return;
        // The clock starts once the first frame is done, so its set-up cost does not distort the
        // estimate.
        if (index == 0)
            firstFrameAt = Clock::now();
        const auto elapsedMs = (Clock::now() - firstFrameAt) / std::chrono::milliseconds(1);
        watcher.onFrame({pass, *counter, time, elapsedMs}, frame);
    }
}

const SQImage& SQExportJob::fetchFrame(SQTimecode time)
{
    const SQImage& composed = videoPane.composeFrame(time);
    if (!cropImage.pixels)
        return composed;
    copyImage(partOf(composed, crop), cropImage);
    return cropImage;
}

SQExportJob::Failure SQExportJob::pluginFailure()
{
    const auto reason = module.exportError();
    if (!reason)
        return std::nullopt;
    return text(OutputText::writingFailed).arg(QString::fromStdString(*reason));
}
