#pragma once

#include "model/object_container.h"

enum class TrackKind { video = 0, audio = 1 };
enum class DropFit { fits = 0, refused = 1, cutShort = 2 };

// One row of the time line.
class SQTrack : public SQObjectContainer {
public:
    // The first clip that starts at or after t, and the clip that covers t.
    SQClip findObjectFrom(SQTimecode t) const;
    SQClip findObjectAt(SQTimecode t) const;

    // Also redraws the clip's border. A linked clip needs this on both of its tracks.
    void selectObject(SQObject& clip, bool selected);

    // Whether the set may start at t. strict refuses a set that has nothing of the track's kind.
    DropFit testDrop(const SQObjectContainer& dragSet, bool strict, SQTimecode t) const;

    // Lays the clips out again after a change and has those drawn that need it. Main thread.
    void relayout();

    bool isTransitionTrack() const;

    std::string name;
    TrackKind kind;
    QRect bounds; // its band in the pane
    int labelId;  // the command of its label button
};
