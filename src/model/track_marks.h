#pragma once

#include "model/track_set.h"

// What moves over the tracks of a pane. Each sets the painter's mix and colour for itself.

// The borders of the visible clips; a selected one lies over its neighbours'.
void drawBorders(SQPainter& painter, const SQTrack& track);

void drawEnvelopes(SQPainter& painter, const SQTrack& track, const SQTimeScale& scale);
void drawCursorLine(SQPainter& painter, const SQTrack& track, int x);
void drawDragOutline(SQPainter& painter, const SQDragOutline& outline);
