#pragma once

#include "shapes.h"

// The pictures that bear the product's name.

constexpr QSize splashSize(485, 315);
// The about box shows 274 rows at a time and scrolls from the top to the bottom.
constexpr QSize creditsSize(400, 1095);

void drawSplash(QPainter& painter);
void drawCredits(QPainter& painter);
