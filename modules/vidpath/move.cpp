/*
 * Supplies only a start placement and neither own settings nor a `pose`, so path.cpp draws its
 * flat plane unchanged.
 */
#include "vidpath/path.h"

const MotionPath motionPath{
    .category = SQ_PATH_2D,
    .name = {"Move and Zoom", "Bewegen und Zoomen"},
    .description = {"Moves and scales the picture from its start to its end placement.",
                    "Bewegt und skaliert das Bild von der Anfangs- zur Endlage."},
    .start = pathPoint(10, 10, 60, topLeftAnchor)};
