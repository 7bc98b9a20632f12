#pragma once

#include "platform/command_target.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QSlider;
class SQBitmapButton;

// The time label, play button and slider under a preview, and the animation that runs the slider.
class SQEditorPreviewPane : public QWidget, private SQCommandTarget {
public:
    SQEditorPreviewPane(std::function<void()> onMoved, std::function<void(bool)> onPlaying);

    int tick() const { return currentTick; }
    QLabel& timeLabel() const { return *time; }
    void stopAnimation();

private:
    bool handleCommand(int command) override;
    void playAnimation();
    void advanceAnimation();
    void showPlaying(bool playing);
    void moveTo(int tick);

    const std::function<void()> onMoved;
    const std::function<void(bool)> onPlaying;
    QLabel* time;
    SQBitmapButton* button;
    QSlider* slider;
    QTimer animation;
    int currentTick = 0;
};
