#pragma once

#include "model/object.h"

// The progress of an effect with this window at a time into its clip; none outside the window.
std::optional<int> effectProgress(SQTimecode effectStart, SQTimecode effectEnd,
                                  SQTimecode intoClip);

// The progress of a transition clip at time t of the time line.
int transitionProgress(const SQObject& transition, SQTimecode t);

// Both change frame and overwrite scratch, which has the same size. The path leaves `uncovered`
// where the moved picture does not reach.
void applyEffects(const SQObject& clip, SQImage& frame, SQTimecode t, SQImage& scratch);
void applyPath(const SQObject& clip, SQImage& frame, SQTimecode t, SQImage& scratch,
               SQColor uncovered);
