#pragma once

#include <QScrollBar>

#include <functional>

// Scrolls the time line. It counts whole seconds and leaves the size of each step to its handler.
class SQTimeScrollBar : public QScrollBar {
public:
    enum class Event { lineLeft, lineRight, pageLeft, pageRight, thumbTracking, thumbReleased };

    SQTimeScrollBar();

    // The handler also gets the thumb's position.
    void setHandler(std::function<void(Event, int seconds)> handler);

    void showRange(int startSeconds, int visibleSeconds, int endSeconds);
};
