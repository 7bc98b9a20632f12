#pragma once

#include "core/color.h"

#include <korvanite_plugin.h>

constexpr std::int32_t clipRecordVersion = 3;

// What the program can work with; the preferences offer exactly these ranges.
namespace Limits {
constexpr int mostExtraTracks = 96;
constexpr int highestFrameRate = 99;
constexpr int smallestPicture = 10;
constexpr int largestPicture = 4000;
constexpr int largestExport = 5000;
constexpr int deepestUndo = 500;
constexpr int lowestSampleRate = 10;
constexpr int highestSampleRate = 99000;
} // namespace Limits

// Everything about a project that is not a clip. Project files store it byte for byte. Window
// positions count from the desktop's bottom left.
struct SQ_PACKED SQProjectSettings {
    std::int32_t recordVersion;
    std::int32_t trackHeight;
    std::int32_t extraTracks; // in each pane
    std::int32_t undoDepth;
    std::int32_t splitPercent; // the video pane's share
    std::int32_t frameX;
    std::int32_t frameY;
    std::int32_t frameWidth;
    std::int32_t frameHeight;
    std::int32_t startMaximized;
    std::int32_t pictureWidth;
    std::int32_t pictureHeight;
    std::int32_t browserX;
    std::int32_t browserY;
    std::int32_t browserWidth;
    std::int32_t browserHeight;
    std::int32_t viewerX;
    std::int32_t viewerY;
    std::int32_t reserved72;
    double frameRate;
    std::int32_t backgroundColorOption;
    std::int32_t backgroundRed;
    std::int32_t backgroundGreen;
    std::int32_t backgroundBlue;
    char preferredImport[50];
    SQExportParams exportParams; // its audio format is the project's too
    std::int32_t plainTracks;    // no thumbnails, waveforms or volume handles
    std::int32_t viewerWidth;
    std::int32_t viewerHeight;
    std::uint8_t reserved1710[392];

    int wholeRate() const { return static_cast<int>(frameRate); }

    SQColor background() const
    {
        return SQColor::of(backgroundRed, backgroundGreen, backgroundBlue);
    }

    void setBackground(SQColor color);
};

static_assert(sizeof(SQProjectSettings) == 2102);
static_assert(offsetof(SQProjectSettings, pictureWidth) == 40);
static_assert(offsetof(SQProjectSettings, frameRate) == 76);
static_assert(offsetof(SQProjectSettings, preferredImport) == 100);
static_assert(offsetof(SQProjectSettings, exportParams) == 150);
static_assert(offsetof(SQProjectSettings, plainTracks) == 1698);

// The settings of a new project before a format profile is chosen, without window places.
SQProjectSettings newProjectSettings();

// What every new project starts from, whatever the one before had: picture, output and background.
void resetProjectFormat(SQProjectSettings& settings);

void resetCrop(SQExportParams& params);

// False for settings from a damaged file, which the program could not work with.
bool areUsable(const SQProjectSettings& settings);
