#pragma once

#include "model/object.h"
#include "model/track_record.h"

// The way between a clip and its record.

SQClipSource sourceOf(const SQObject& clip);
SQClipRecord recordOf(const SQObject& clip);

// A clip on a newly opened module, for restoreClip(); null, and a line in the trace, when that
// cannot be made.
SQClip openClip(const SQClipSource& source, const SQProjectSettings& project);

// Makes a clip of the record's source what the record says. It keeps the modules that it still
// needs; an effect or path that cannot be made is left out.
void restoreClip(SQObject& clip, const SQClipRecord& record);
