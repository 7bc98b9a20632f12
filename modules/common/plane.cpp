/*
 * Draws a picture as a flat rectangle in space, seen in perspective, by working backwards from
 * each target pixel to a place in the source. drawPlane() turns the plane into three vectors that
 * answer this for a ray from the eye. footprintOf() limits the pixels to visit and measures the
 * edges as shown, from which Sampler derives how many samples a pixel needs. Planes are plain
 * values: turning or tilting one returns a new one, so movements can be chained before drawing.
 */
#include "common/plane.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double eyeDistance = 2;
// The eye looks at the middle of the target from two units in front. A point at z = 0 thus appears
// at its own (x, y), and one at z = 2 at half its distance from the middle.
constexpr Vector3 eye{0.5, 0.5, -eyeDistance};
constexpr double tiny = 1e-9;

// One sample blends two pixels each way; a picture that shrinks further needs more of them.
constexpr double pixelsPerSample = 2;
constexpr double mostSamples = 8;

Vector3 operator+(Vector3 a, Vector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vector3 operator*(Vector3 a, double factor)
{
    return {a.x * factor, a.y * factor, a.z * factor};
}

Vector3 operator-(Vector3 a, Vector3 b)
{
    return a + b * -1;
}

double dot(Vector3 a, Vector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 cross(Vector3 a, Vector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rotates the given axis towards z.
Plane rotated(const Plane& plane, double Vector3::*axis, double degrees, Vector3 pivot)
{
    // Only the corner is a place and turns about the pivot; across and down are steps, which no
    // pivot affects. At 90 degrees the step (1, 0, 0) becomes (0, 0, 1), straight away from the
    // viewer.
    const double angle = degrees * std::numbers::pi / 180;
    const auto rotate = [&](Vector3 step) {
        Vector3 result = step;
        result.*axis = step.*axis * std::cos(angle) - step.z * std::sin(angle);
        result.z = step.*axis * std::sin(angle) + step.z * std::cos(angle);
        return result;
    };
    return {pivot + rotate(plane.corner - pivot), rotate(plane.across), rotate(plane.down)};
}

// Positive from the front, negative from behind and zero edge-on.
double facing(const Plane& plane)
{
    // The volume spanned by both edges and the way from the eye to the corner. For the plane that
    // covers the target it is 1 * 1 * 2 = 2.
    return dot(cross(plane.across, plane.down), plane.corner - eye);
}

// The plane's outline on the target, in pixels.
struct Footprint {
    uint32_t left, top, right, bottom;
    double acrossLength, downLength;
};

Footprint footprintOf(const Plane& plane, const SQImage& target)
{
    const double width = target.width;
    const double height = target.height;
    const std::array corners{plane.corner, plane.corner + plane.across, plane.corner + plane.down,
                             plane.corner + plane.across + plane.down};
    std::array<double, corners.size()> x;
    std::array<double, corners.size()> y;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3 ray = corners[i] - eye;
        if (ray.z < tiny) // it reaches behind the viewer, and may show anywhere
            return {0, 0, target.width, target.height, width, height};
        // Follows the ray to z = 0, where the target lies, and scales the place to pixels.
        x[i] = (eye.x + ray.x * eyeDistance / ray.z) * width;
        y[i] = (eye.y + ray.y * eyeDistance / ray.z) * height;
    }
    // The cast rounds down, so the far ends get 1 added beforehand: a right edge at 10.4 gives 11,
    // and column 10 is still visited. An outline wholly outside is clamped to an empty range.
    const auto within = [](double value, double end) {
        return uint32_t(std::clamp(value, 0.0, end));
    };
    // The corners are numbered row by row, so 0-1 and 2-3 are the across edges, 0-2 and 1-3 the
    // down edges. The longer of each pair counts, and at least one pixel, because sampleSteps()
    // divides by it.
    const auto length = [&](int from, int to) {
        return std::hypot(x[to] - x[from], y[to] - y[from]);
    };
    return {
        within(std::ranges::min(x), width),          within(std::ranges::min(y), height),
        within(std::ranges::max(x) + 1, width),      within(std::ranges::max(y) + 1, height),
        std::max({length(0, 1), length(2, 3), 1.0}), std::max({length(0, 2), length(1, 3), 1.0})};
}

// The steps from a place in the source to the samples that cover one pixel of the target.
std::vector<double> sampleSteps(uint32_t sourceLength, double shownLength)
{
    // 1000 source pixels shown on 250 give 4 / 2 = 2 samples, at steps of -0.001 and 0.001, one
    // source pixel to each side. Subtracting `tiny` keeps a rounding error just above a whole
    // number from adding a sample.
    const double wanted = std::ceil(sourceLength / shownLength / pixelsPerSample - tiny);
    const auto count = uint32_t(std::clamp(wanted, 1.0, mostSamples));
    std::vector<double> steps;
    for (uint32_t i = 0; i < count; ++i)
        steps.push_back((placeOf(i, count) - 0.5) / shownLength);
    return steps;
}

// Answers the source's colour for one target pixel. It keeps the image's description and not its
// pixels, which must outlive it. sampleCount is computed from both lists of steps and so has to be
// declared after them.
class Sampler {
public:
    Sampler(const SQImage& source, const Footprint& footprint, std::optional<Pixel> key)
        : source(source), key(key), acrossSteps(sampleSteps(source.width, footprint.acrossLength)),
          downSteps(sampleSteps(source.height, footprint.downLength)),
          sampleCount(std::ssize(acrossSteps) * std::ssize(downSteps))
    {
    }

    // None in a hole.
    std::optional<Pixel> colorAt(double u, double v) const
    {
        // A single step is always 0, so the place itself is the sample.
        if (sampleCount == 1)
            return oneSample(u, v);
        ColorMean mean;
        for (const double down : downSteps)
            for (const double across : acrossSteps)
                if (const auto color = oneSample(u + across, v + down))
                    mean.add(*color);
        // With four samples, two coloured ones suffice and one leaves a hole. This also catches a
        // count of zero, for which ColorMean has no colour.
        if (2 * mean.count() < sampleCount)
            return std::nullopt;
        return mean.color();
    }

private:
    std::optional<Pixel> oneSample(double u, double v) const
    {
        Neighbours neighbours(source, u, v);
        const auto isKey = [this](Pixel pixel) { return sameColor(pixel, *key); };
        // isKey reads *key, so the test for a key must come first. The nearest pixel decides
        // whether the place is a hole; if not, it stands in for neighbours of the key colour, so
        // that the blend contains none of it.
        if (key && std::ranges::any_of(neighbours.pixels, isKey)) {
            const Pixel nearest = neighbours.nearest();
            if (isKey(nearest))
                return std::nullopt;
            std::ranges::replace_if(neighbours.pixels, isKey, nearest);
        }
        return neighbours.blended();
    }

    SQImage source;
    std::optional<Pixel> key;
    std::vector<double> acrossSteps;
    std::vector<double> downSteps;
    int64_t sampleCount;
};

} // namespace

Plane Plane::covering(double left, double top, double width, double height)
{
    return {{left, top, 0}, {width, 0, 0}, {0, height, 0}};
}

Plane Plane::centred(double size)
{
    return covering((1 - size) / 2, (1 - size) / 2, size, size);
}

Vector3 Plane::centre() const
{
    return corner + (across + down) * 0.5;
}

Plane Plane::turned(double degrees, Vector3 pivot) const
{
    // Heights stay as they are, since only x and z change. Pass centre() as the pivot to turn a
    // plane about its own middle.
    return rotated(*this, &Vector3::x, degrees, pivot);
}

Plane Plane::tilted(double degrees, Vector3 pivot) const
{
    return rotated(*this, &Vector3::y, degrees, pivot);
}

bool Plane::facesViewer() const
{
    return facing(*this) > 0;
}

void drawPlane(const SQImage& source, const SQImage& target, const Plane& plane,
               const PlaneLook& look)
{
    // Edge-on there is nothing to see, and the divisions below would fail. The sign is kept, so a
    // plane seen from behind is drawn too, with its picture mirrored.
    const double volume = facing(plane);
    if (std::abs(volume) < tiny)
        return;
    // A ray from the eye meets the plane at (toU . ray, toV . ray) / (toNearness . ray).
    const Vector3 toCorner = plane.corner - eye;
    const Vector3 toU = cross(plane.down, toCorner) * (1 / volume);
    const Vector3 toV = cross(toCorner, plane.across) * (1 / volume);
    const Vector3 toNearness = cross(plane.across, plane.down) * (1 / volume);

    const Footprint footprint = footprintOf(plane, target);
    const Sampler sampler(source, footprint, look.key);
    const int shade = weightOf(look.shade);
    const double columnWidth = 1.0 / target.width;
    for (uint32_t y = footprint.top; y < footprint.bottom; ++y) {
        // Target rows are written while the source is still being read, so the two must not share
        // pixels.
        Pixel* row = rowOf(target, y);
        const double rayY = placeOf(y, target.height) - eye.y;
        for (uint32_t x = footprint.left; x < footprint.right; ++x) {
            const Vector3 ray{(x + 0.5) * columnWidth - eye.x, rayY, eyeDistance};
            const double nearness = dot(toNearness, ray);
            const double u = dot(toU, ray);
            const double v = dot(toV, ray);
            // Comparing before dividing also drops every ray with a nearness of zero or less,
            // where the plane is not in front of the eye: no u is then both at least 0 and below
            // nearness.
            if (u < 0 || u >= nearness || v < 0 || v >= nearness)
                continue;
            if (const auto color = sampler.colorAt(u / nearness, v / nearness))
                row[x] = shade == 0 ? *color : mix(*color, black, shade);
        }
    }
}
