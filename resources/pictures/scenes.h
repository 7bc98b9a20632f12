#pragma once

#include "shapes.h"

// The sample pictures of the editors and the module browser.

constexpr QSizeF sceneBox(200, 200);

void drawMeadow(QPainter& painter);
void drawSunset(QPainter& painter);
void drawBalloon(QPainter& painter);
void drawLighthouse(QPainter& painter);

// A scene under the large letter of its roll.
Drawing lettered(Drawing scene, const QString& letter);
