#pragma once

#include "model/track_set.h"

// What moves over the tracks of a pane. Each sets the painter's mix and colour for itself.

// The borders of the visible clips; a selected one lies over its neighbours'.
void drawBorders(SQPainter& painter, const SQTrackSet& set);

void drawEnvelopes(SQPainter& painter, const SQTrackSet& set, const SQTimeScale& scale);
void drawCursorLines(SQPainter& painter, const SQTrackSet& set, int x);
void drawDragOutline(SQPainter& painter, const SQDragOutline& outline);
