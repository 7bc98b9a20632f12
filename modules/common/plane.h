#pragma once

#include "common/picture.h"

#include <optional>

// A place or a step in the space behind the target: x and y are its (u, v), z leads away from the
// viewer. The target itself lies at z = 0.
struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// Where a picture lies in that space; as it starts, it covers the target.
struct Plane {
    static Plane covering(double left, double top, double width, double height);
    static Plane centred(double size);

    Vector3 centre() const;
    // Around the vertical through the pivot; a positive angle takes the right edge away.
    Plane turned(double degrees, Vector3 pivot) const;
    // Around the horizontal through the pivot; a positive angle takes the lower edge away.
    Plane tilted(double degrees, Vector3 pivot) const;
    bool facesViewer() const;

    Vector3 corner; // the top left one
    Vector3 across{1, 0, 0};
    Vector3 down{0, 1, 0};
};

struct PlaneLook {
    double shade = 0; // 1 is black
    // Pixels of this colour are holes, and none of it bleeds into their neighbours.
    std::optional<Pixel> key{};
};

// Draws the source in perspective. Its edges are hard: every other pixel of the target stays.
void drawPlane(const SQImage& source, const SQImage& target, const Plane& plane,
               const PlaneLook& look = {});
