#pragma once

#include <QImage>

// The colour picker's palette: every hue from white to black, over a row of greys and a row of
// pure colours that a click hits exactly.
QImage colorPalette();
