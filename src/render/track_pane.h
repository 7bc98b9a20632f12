#pragma once

#include "model/track_set.h"

// Of the panes and the viewer, wherever they show nothing else.
constexpr SQColor paneColor = Colors::paleGrey;

// One half of the time line. It repaints its tracks on a paint request by itself.
class SQTrackPane : public SQSurface {
public:
    SQTrackSet trackSet;

protected:
    SQTrackPane(int id, QWidget* parent, TrackKind kind, SQTimeRuler& ruler,
                SQWorkerSignal& drawSignal, SQCommandTarget& owner);

    // Also makes the pane at least as high as its tracks.
    void layOutTracks(const SQProjectSettings& settings);
};
