#pragma once

#include "model/object.h"

// Clips in start order: a track's, the drag set's or the clipboard's.
class SQObjectContainer {
public:
    // Moves the clip to one frame after the last end, or to zero.
    int append(SQClip clip);

    // By its start; cuts it where it would run into the next clip.
    void insertSorted(SQClip clip);
    void insertAt(int index, SQClip clip);
    void remove(const SQObject& clip);
    void clear();

    // -1, and a line in the trace, for a clip that is not here.
    int getObjetNr(const SQObject& clip) const;
    bool contains(const SQObject& clip) const;

    // next() of null is the first clip.
    SQClip next(const SQObject* clip) const;
    SQClip previous(const SQObject* clip) const;

    SQTimecode endTime() const;
    bool hasVideoObject() const;
    bool hasAudioObject() const;
    bool hasTransitionObject() const;

    // Re-times every clip and cuts one that has come to overlap the next.
    void setProjectFormat(const SQProjectSettings& project);

    const std::vector<SQClip>& clips() const { return items; }
    bool empty() const { return items.empty(); }

private:
    std::vector<SQClip> items;
};
