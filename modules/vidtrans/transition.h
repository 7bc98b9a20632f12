#pragma once

#include "common/phrase.h"
#include "common/picture.h"

// A clip's choices in the transition editor, each within its range.
struct TransitionSettings {
    int preset = 1;
    int columns = 1;
    int rows = 1;
    int direction = SQ_FROM_LEFT;
    bool softEdge = false;
    Pixel color = black;
    int borderWidth = 0;
    const void* customData = nullptr;

    bool runsVertically() const { return direction == SQ_FROM_TOP || direction == SQ_FROM_BOTTOM; }
    // Against the way in which x and y grow.
    bool runsBackward() const { return direction == SQ_FROM_RIGHT || direction == SQ_FROM_BOTTOM; }
};

struct TransitionFrame {
    const SQImage& a;
    const SQImage& b;
    const SQImage& out;
    double progress; // above 0 and below 1; the two ends are plain copies
    const TransitionSettings& settings;
};

struct Transition {
    int32_t category;
    Phrase name;
    Phrase description;
    // Writes every pixel of the frame's `out`.
    void (*draw)(const TransitionFrame& frame);
    int presetCount = 1; // their bitmaps are drawn with `draw`
    bool usesNumbers = false;
    bool usesDirection = false;
    bool offersSoftEdge = false;
    int32_t colorKind = 0; // SQ_CUSTOM_*, or 0 for no colour
    Pixel defaultColor = black;
    int32_t customSize = 0;
};

// Each plug-in defines this; transition.cpp makes the entry points of it.
extern const Transition transition;

// Copies a picture into `out`, moved in the frame's direction by whole pixels.
void drawMoved(const TransitionFrame& frame, const SQImage& picture, int pixels);
// The picture's length in the frame's direction, and how much of it has been covered, in pixels.
int wholeWay(const TransitionFrame& frame);
int wayCovered(const TransitionFrame& frame);
