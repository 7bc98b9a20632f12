#pragma once

#include "model/clip_boxes.h"
#include "model/track_order.h"

class QPushButton;
class SQTrackSet;

enum class DropFit { fits = 0, refused = 1, cutShort = 2 };

// One row of the time line.
class SQTrack : public SQObjectContainer {
public:
    SQTrack(SQTrackSet& set, int index);
    ~SQTrack();

    // The first clip that starts at or after t, and the clip that covers t.
    SQClip findObjectFrom(SQTimecode t) const;
    SQClip findObjectAt(SQTimecode t) const;

    // Also redraws the clip's border. A linked clip needs this on both of its tracks.
    void selectObject(SQObject& clip, bool selected);

    // Whether the set may start at t. strict refuses a set that has nothing of the track's kind.
    DropFit testDrop(const SQObjectContainer& dragSet, bool strict, SQTimecode t) const;

    // Sets needsDrawing of the clips that share a frame with another track's clip.
    void markClipsTouching(const SQClipTimes& other);

    // Puts the band and its label button there.
    void place(int top, int bottom);

    // Lays the clips out again after a change and has those drawn that need it. Main thread.
    void relayout();

    bool isTransitionTrack() const { return isTransitionIndex(kind, index); }

    // The clip's videoRect or audioRect.
    QRect& rectangleOf(SQObject& clip) const;

    const TrackKind kind;
    const int index; // in its set
    const std::string name;
    const int labelId; // the command of its label button
    QRect bounds;      // its band in the pane
    SQClipBoxes boxes;

private:
    SQBandLook look() const;

    SQTrackSet& set;
    std::unique_ptr<QPushButton> labelButton;
};
