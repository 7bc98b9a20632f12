/*
 * Draws a title clip from two copies of its title: one holds the clip's settings, the other is
 * renewed for each frame and handed to the generator. New settings go through the generator first,
 * because the clip's lengths depend on the frame count it fills in. A frame is drawn straight into
 * an image of the project's size, and otherwise into scratch memory and scaled. postProcessFrame()
 * uses the copy from the last drawing, so it has to follow getFrame() for the same frame.
 */
#include "plugins/title_module.h"

#include "core/color_converter.h"
#include "core/globals.h"
#include "core/image.h"

#include <cmath>

namespace {

constexpr int longestTitleHours = 9;

} // namespace

SQTitleModule::SQTitleModule()
    : SQModule(ModuleType::title), clipTitle(defaultTitle(project.width, project.height)),
      drawnTitle(clipTitle)
{
    imageCache.open();
}

bool SQTitleModule::open(const std::string& file)
{
    sourceFile = file;
    return generator.isLoaded();
}

bool SQTitleModule::initialize()
{
    name = sourceFile;
    hasVideo = true;
    return true;
}

void SQTitleModule::setSettings(const Bytes& block)
{
    clipTitle = readTitleBlock(block).value_or(defaultTitle(project.width, project.height));
    // Comes before setLengths(), which reads the frame count that this call fills in.
    generator.setFontOptions(clipTitle);
    drawnTitle = clipTitle;
    setLengths();
    dropCaches();
}

bool SQTitleModule::canResize() const
{
    return isStatic();
}

void SQTitleModule::setProjectFormat(const SQProjectSettings& settings)
{
    // The base class goes first, as setLengths() takes the rate from the project.
    SQModule::setProjectFormat(settings);
    setLengths();
}

void SQTitleModule::setLengths()
{
    const int rate = project.wholeRate();
    // A still title gets as many frames as the whole rate, which is one second: 25 frames at 25 a
    // second. An animated one of 60 frames keeps its 60.
    defaultLength = SQTimecode(isStatic() ? rate : clipTitle.options.frameCount, rate);
    maxLength = SQTimecode(longestTitleHours, 0, 0, 0, rate);
}

void SQTitleModule::getFrame(std::uint32_t ms, SQImage& image, SQScratch& scratch)
{
    const auto width = static_cast<std::uint32_t>(project.width);
    const auto height = static_cast<std::uint32_t>(project.height);
    // An output frame may be padded. Stretched over that, the letters could not be smoothed.
    const bool isOutputWidth = image.width == width || image.width == paddedWidth(project.width);
    if (isOutputWidth && image.height == height) {
        draw(ms, image);
        return;
    }
    SQImage workImage{nullptr, width, height, width * std::uint32_t{sizeof(std::uint32_t)}};
    if (!scratch.reserve(static_cast<std::int32_t>(byteCount(workImage))))
        return; // memory is short for a picture of the project's size: the frame stays as it came
    workImage.pixels = scratch.data;
    // The generator draws over what is there, and scratch memory may still hold an earlier
    // picture.
    fillImage(workImage, backgroundColor);
    draw(ms, workImage);
    // Not blended: an overlay is keyed by the exact background colour.
    SQColorConverter scaler;
    if (scaler.setupBuffers(SQFourcc::bgr4, SQFourcc::bgr4, SQSizeMode::nearest, workImage, image))
        scaler.convert();
}

void SQTitleModule::draw(std::uint32_t ms, SQImage& target)
{
    // Starting from the clip's own title keeps whatever the generator changed for one frame out of
    // the next.
    drawnTitle = clipTitle;
    drawnTitle.options.pictureWidth = project.width;
    drawnTitle.options.pictureHeight = project.height;
    drawnTitle.options.onTimeLine = 1;
    // A fraction rounds up: 33 whole milliseconds at 30 frames a second are 0.99 frames, which has
    // to give frame 1 and not 0.
    const int frame = isStatic() ? 0 : static_cast<int>(std::ceil(project.framesIn(ms)));
    generator.generateFont(drawnTitle, target, frame);
}

int SQTitleModule::frameWidth() const
{
    return project.width;
}

int SQTitleModule::frameHeight() const
{
    return project.height;
}

void SQTitleModule::postProcessFrame(SQImage& image)
{
    generator.generateAntiAlias(drawnTitle, image);
}
