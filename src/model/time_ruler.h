#pragma once

#include "model/time_scale.h"
#include "platform/surface.h"

#include <optional>

class SQPainter;

// The strip above the tracks. It repaints itself after every change; the panes are the caller's to
// repaint. Main thread, except for cursor().
class SQTimeRuler : public SQSurface {
public:
    explicit SQTimeRuler(QWidget* parent = nullptr);

    // Its visible end follows the ruler's width.
    SQTimeScale scale() const;

    // Re-times the visible start, the cursor and the project end.
    void setScale(int frameRate, double secondsPerUnit, SQTimecode projectEnd);
    void setVisibleStart(SQTimecode time);

    // The play position.
    SQTimecode cursor() const;
    void setCursor(SQTimecode time);
    void enableCursor();

    void movePointerMarker(int x);
    SQTimecode pointerTime() const;

    // Marks the columns of what is being dragged.
    void drawRangeMarker(int x0, int x1);
    void eraseRangeMarker();

    SQTimecode projectEnd{15}; // the limit of scrolling

private:
    struct Range {
        int x0;
        int x1;
    };

    void paint();
    void drawLabels(SQPainter& painter) const;
    void drawTicks(SQPainter& painter) const;
    void drawMarks(QImage& image) const;

    SQTimeScale view; // but for its visible end
    SQTimecode timeUnderPointer{15};
    std::optional<int> pointerX;
    std::optional<Range> rangeMarker;
    bool cursorEnabled = false;

    mutable std::mutex cursorLock;
    SQTimecode cursorTime;
};
