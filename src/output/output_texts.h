#pragma once

// The texts of this folder that do not have the number of a control.
namespace OutputText {
enum : int {
    close = 20300,
    cropSize = 20301,
    timecodeUnits = 20302,
    stop = 20303,
    playbackMenu = 20304,
    zoomMenu = 20305,
    noExportPlugin = 20310,
    rangeReversed = 20311,
    rangeEmpty = 20317,
    writingFailed = 20312,
    startRefused = 20313,
    noTemporaryFolder = 20315,
    nothingToPlay = 20316,
};
} // namespace OutputText
