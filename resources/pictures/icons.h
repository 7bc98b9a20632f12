#pragma once

#include "shapes.h"

// What the module browser shows for imports, exports and sound files.

constexpr QSizeF iconBox(60, 52);

void drawMovieIcon(QPainter& painter);
void drawAnimationIcon(QPainter& painter);
void drawSoundIcon(QPainter& painter);
