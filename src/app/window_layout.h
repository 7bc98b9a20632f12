#pragma once

#include "core/project_settings.h"
#include "platform/desktop.h"

// Where the three windows of a new project stand, and how its panes share the room.
void layOutWindows(SQProjectSettings& settings, QSize desktop);

// Two thirds of the desktop, centred.
SQWindowPlace standardFramePlace(QSize desktop);

void setFramePlace(SQProjectSettings& settings, const SQWindowPlace& place);
void setViewerPlace(SQProjectSettings& settings, const SQWindowPlace& place);
void setBrowserPlace(SQProjectSettings& settings, const SQWindowPlace& place);
