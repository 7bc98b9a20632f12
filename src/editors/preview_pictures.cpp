/*
 * Supplies the pictures, sizes and times from which previews are made. Callers work out a size and
 * a time first, and SQClipFrame fetches the matching picture later, possibly on another thread.
 */
#include "editors/preview_pictures.h"

#include "core/globals.h"
#include "model/object.h"
#include "plugins/picture_reader.h"

SQSharedPicture loadSample(const std::string& file, const std::string& eightBitFile)
{
    auto picture = std::make_shared<SQImageBuffer>(sampleSize.width(), sampleSize.height());
    readSamplePicture(file, eightBitFile, *picture);
    return picture;
}

SQSharedPicture plainSample(SQColor color)
{
    return std::make_shared<SQImageBuffer>(filledImage(sampleSize, color));
}

SQImageBuffer filledImage(QSize size, SQColor color)
{
    SQImageBuffer image(size.width(), size.height());
    fillImage(image, color);
    return image;
}

QSize previewSize(const SQProjectSettings& project, QSize box)
{
    constexpr int widthStep = 4; // of every image
    const double shape = double(project.pictureWidth) / project.pictureHeight;
    // The width is rounded to a step of 4 and the height follows from it. For 1920 x 1080 in a box
    // of 356 x 200, 88.9 steps become 89, which gives 356 x 200. The clamps catch what rounding up
    // adds: 720 x 576 gives 252 x 202, cut to 200.
    const int steps = qRound(box.height() * shape / widthStep);
    const int width = std::clamp(steps * widthStep, widthStep, box.width());
    return {width, std::clamp(qRound(width / shape), 1, box.height())};
}

SQTimecode timeIntoClip(const SQObject& clip, int position, int maximum)
{
    // The product is formed in 64 bits, as frames times position may exceed an int. Fractions are
    // dropped: position 50 of 200 in a clip of 99 frames gives 24.
    const auto frames = std::int64_t{clip.length.frameCount()} * position / maximum;
    return {static_cast<int>(frames), clip.length.wholeRate()};
}

SQImageBuffer SQClipFrame::fetch(Finish finish) const
{
    SQImageBuffer image = filledImage(size, backgroundColor);
    SQScratch scratch;
    // The lock covers reading and finishing, so no other user of the module comes in between.
    const std::scoped_lock use(*module);
    module->getFrameAt(sourceTime, image, scratch);
    if (finish == Finish::postProcessed)
        module->postProcessFrame(image);
    return image;
}
