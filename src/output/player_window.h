#pragma once

#include "output/latest_value.h"
#include "output/playback.h"
#include "platform/frame.h"

class QSlider;
class SQBitmapButton;
class SQSurface;
class SQTimeDisplay;

// Plays a media file through its import plug-in. The module can play and has had its project
// format.
class SQPlayerWindow : public SQFrame {
public:
    enum Id : int {
        frame = 13097,
        picture = 13002,
        stopButton = 13075,
        timeDisplay = 13090,
        playButton = 13091,
        positionSlider = 13096,

        zoomOnce = 13012,
        zoomTwice = 13013,
        zoomThrice = 13014,
        closePlayer = 13040,
        rewind = 13100,
        stop = 13102,
        playOrPause = 13103,
    };

    SQPlayerWindow(QWidget* owner, SQImportModule& module, const std::string& title);

    // Between the slider's ticks and the positions in a clip of that length.
    static int positionOfTick(int tick, int totalMs);
    static int tickOfPosition(int ms, int totalMs);

private:
    QWidget* makeMenuBar();
    void setZoom(int zoom);
    void showStatus(const SQPlayback::Status& status);

    bool handleCommand(int command) override;
    bool handleClose() override;

    const QSize pictureSize; // empty for sound alone
    const int totalMs;
    SQSurface* const canvas;
    SQBitmapButton* const playFace;
    SQBitmapButton* const stopFace;
    QSlider* const slider;
    SQTimeDisplay* const display;

    std::optional<bool> shownAsPlaying;
    SQLatestValue<SQPlayback::Status> latestStatus;
    std::optional<SQPlayback> playback; // until the window closes
};
