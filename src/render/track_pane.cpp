/*
 * Builds a pane around its track set and fits its height to the layout.
 */
#include "render/track_pane.h"

#include "controls/painter.h"

namespace {

constexpr int marginBelowTracks = 3;

} // namespace

SQTrackPane::SQTrackPane(int id, QWidget* parent, TrackKind kind, SQTimeRuler& ruler,
                         SQWorkerSignal& drawSignal, SQCommandTarget& owner)
    : SQSurface(id, parent, toQColor(paneColor)), trackSet(*this, ruler, kind, drawSignal, owner)
{
}

void SQTrackPane::layOutTracks(const SQProjectSettings& settings)
{
    trackSet.layout(settings);
    // Read after layout(), which places the tracks. There must be at least one.
    setMinimumHeight(trackSet.tracks().back()->bounds.bottom() + marginBelowTracks);
}
