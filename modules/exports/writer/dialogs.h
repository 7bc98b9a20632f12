#pragma once

#include "media/texts.h"

#include <QString>

QString shownText(MediaText id);

// The answer to exportConfig of a format that has nothing to set.
void sayThereAreNoSettings(void* owner, MediaText formatName);
