/*
 * Supplies default project settings and decides whether a settings record can be used.
 * newProjectSettings() fills a new record and leaves the picture and export format to
 * resetProjectFormat(), which in turn leaves the crop edges to resetCrop(); the two can also be
 * called alone to reset a smaller part. The areUsable() pair checks sizes, rates and text fields
 * against their ranges and changes nothing.
 */
#include "core/project_settings.h"

#include "core/record_bytes.h"

namespace {

constexpr int tallestTrack = 400;

bool within(double value, int lowest, int highest)
{
    // Both ends count as inside. A NaN fails the comparisons and so is refused.
    return value >= lowest && value <= highest;
}

template <std::size_t size>
bool isTerminated(const char (&field)[size])
{
    // Text as long as its array leaves no room for a terminator and is refused.
    return fieldText(field).size() < size;
}

bool areUsable(const SQExportParams& params)
{
    return isTerminated(params.outputFile) &&
           within(params.outputWidth, 1, Limits::largestExport) &&
           within(params.outputHeight, 1, Limits::largestExport) &&
           within(params.outputFrameRate, 1, Limits::highestFrameRate) &&
           within(params.sampleRate, Limits::lowestSampleRate, Limits::highestSampleRate) &&
           (params.bitsPerSample == 8 || params.bitsPerSample == 16) &&
           within(params.channels, 1, 2);
}

} // namespace

void SQProjectSettings::setBackground(SQColor color)
{
    backgroundRed = color.red;
    backgroundGreen = color.green;
    backgroundBlue = color.blue;
}

SQProjectSettings newProjectSettings()
{
    // The braces initialise the record, so that fields not named below do not hold stray bytes.
    SQProjectSettings settings{};
    settings.recordVersion = clipRecordVersion;
    settings.trackHeight = 40;
    settings.extraTracks = 3;
    settings.undoDepth = 15;
    settings.startMaximized = 1;
    settings.frameRate = 30.0;
    std::strcpy(settings.preferredImport, "imports\\impkorva.dll");
    settings.exportParams.audioEnabled = 1;
    settings.exportParams.sampleRate = 44100;
    settings.exportParams.bitsPerSample = 16;
    settings.exportParams.channels = 2;
    resetProjectFormat(settings);
    return settings;
}

void resetProjectFormat(SQProjectSettings& settings)
{
    // The project's frameRate, track and undo settings and the audio fields are left as they are.
    SQExportParams& params = settings.exportParams;
    std::ranges::fill(params.outputFile, '\0');
    params.outputWidth = settings.pictureWidth = 320;
    params.outputHeight = settings.pictureHeight = 200;
    params.outputFrameRate = 15.0;
    params.paletteMode = SQ_PALETTE_FIXED;
    params.exportFlags = 0;
    // Has to follow the output size, from which it takes its edges: 320 x 200 gives right 319 and
    // bottom 199, both still inside the picture.
    resetCrop(params);
    settings.plainTracks = 0;
    settings.setBackground(Colors::projectDefault);
    settings.backgroundColorOption = 255;
}

void resetCrop(SQExportParams& params)
{
    params.cropLeft = params.cropTop = 0;
    params.cropRight = params.outputWidth - 1;
    params.cropBottom = params.outputHeight - 1;
}

bool areUsable(const SQProjectSettings& settings)
{
    // The last call takes the overload for SQExportParams, so the nested export settings must pass
    // as well.
    return within(settings.trackHeight, 1, tallestTrack) &&
           within(settings.extraTracks, 0, Limits::mostExtraTracks) &&
           within(settings.undoDepth, 1, Limits::deepestUndo) &&
           within(settings.pictureWidth, Limits::smallestPicture, Limits::largestPicture) &&
           within(settings.pictureHeight, Limits::smallestPicture, Limits::largestPicture) &&
           within(settings.frameRate, 1, Limits::highestFrameRate) &&
           isTerminated(settings.preferredImport) && areUsable(settings.exportParams);
}
