#pragma once

#include "model/object.h"
#include "model/time_scale.h"

class SQPainter;

// The handles of a clip's volume envelope, inside its audioRect. Points are the audio pane's.

std::optional<int> envelopeHandleAt(const SQObject& clip, const SQTimeScale& scale, QPoint point);

// Moves a handle as near to the point as it may go. Needs an SQWorkerHold.
void dragEnvelopeHandle(SQObject& clip, const SQTimeScale& scale, int handle, QPoint point);

// The handles and the lines between them, as marks.
void drawEnvelope(SQPainter& painter, const SQObject& clip, const SQTimeScale& scale);
