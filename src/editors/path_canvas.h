#pragma once

#include "platform/mouse.h"
#include "platform/surface.h"

#include <korvanite_plugin.h>

class SQPainter;

// Indexes into a path's points.
constexpr int pathStart = 0;
constexpr int pathEnd = 1;

// A small map of the picture and its surroundings, with the way of a path and the frame of the
// point that is being edited.
class SQPathCanvas : public SQSurface {
public:
    // onChosen gets pathStart or pathEnd; onPlaced gets a double-click in the path's units.
    SQPathCanvas(int id, std::function<void(int)> onChosen, std::function<void(QPoint)> onPlaced);

    void showPath(const SQPathRecord& path, int currentPoint);

private:
    void draw();
    void drawWay(SQPainter& painter) const;
    void handleMouse(const SQMouseEvent& event);

    const std::function<void(int)> onChosen;
    const std::function<void(QPoint)> onPlaced;
    SQPathRecord path{};
    int current = pathStart;
    SQMouseHandler mouse;
};

// Nine squares that stand for the corners, the sides and the centre of a frame.
class SQAnchorPicker : public SQSurface {
public:
    SQAnchorPicker(int id, std::function<void(int)> onPicked);

    void showAnchor(int anchor);

private:
    void draw();
    void handleMouse(const SQMouseEvent& event);

    const std::function<void(int)> onPicked;
    int anchor = 0;
    SQMouseHandler mouse;
};
