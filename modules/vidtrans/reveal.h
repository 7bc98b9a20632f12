#pragma once

#include "vidtrans/transition.h"

#include <functional>

// The order in which a moving edge uncovers B. A pixel's turn, from 0 (first) to 1 (last), is put
// together from a term for its column and one for its row. The terms get the place within the tile;
// neighbours with equal terms are drawn in one go.
struct RevealPattern {
    std::function<double(double u)> columnTerm;
    std::function<double(double v)> rowTerm;
    double (*turn)(double columnTerm, double rowTerm);
    double turnPerPixel; // about; it sets the width of a hard edge
};

// Repeats the pattern by the settings' columns and rows, with their soft edge and border.
void reveal(const TransitionFrame& frame, const RevealPattern& pattern);
