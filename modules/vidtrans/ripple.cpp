/*
 * Spreads a ring from a chosen point, with A outside it, B inside and a refracted mix of both in
 * between. drawRipple works out how far the ring has come and looks up each pixel's refraction and
 * weight in a profile made once per call. The transition's `draw` and the dialog's preview both
 * use it, with a RippleShape whose fields `read` has brought within their limits or the dialog's
 * own fields supply.
 */
#include "vidtrans/ripple.h"

#include "vidtrans/transition.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Lengths count in picture heights.
constexpr double ringWidth = 0.6;
constexpr double highestWave = 0.07;
constexpr int wavesInRing = 4;
constexpr size_t ringSteps = 2048;

struct RingStep {
    double refraction;
    int weight; // of B
};

// From the ring's outer edge to its inner one.
std::array<RingStep, ringSteps> ringProfile(double waveHeight)
{
    using std::numbers::pi;
    std::array<RingStep, ringSteps> profile;
    for (size_t i = 0; i < ringSteps; ++i) {
        // 0 at the outer edge, rising to 1 at the inner one. The slow sine is 0 at both, so the
        // waves die out there and the ring joins the still picture without a jump.
        const double depth = placeOf(i, ringSteps);
        profile[i] = {waveHeight * std::sin(pi * depth) * std::sin(2 * pi * wavesInRing * depth),
                      weightOf(eased(depth))};
    }
    return profile;
}

void draw(const TransitionFrame& frame)
{
    drawRipple(frame.a, frame.b, frame.out, frame.progress,
               RippleShape::read(frame.settings.customData));
}

} // namespace

RippleShape RippleShape::read(const void* customData)
{
    RippleShape shape;
    // Copied as bytes, because the data needn't be aligned for the struct. Without any, the zeros
    // remain.
    if (customData)
        std::memcpy(&shape, customData, sizeof shape);
    // Stored data may hold anything, and the drawing counts on shares from 0 to 1.
    for (int32_t* field : {&shape.right, &shape.down, &shape.waveHeight})
        *field = std::clamp(*field, -limit, limit);
    return shape;
}

void drawRipple(const SQImage& a, const SQImage& b, const SQImage& out, double progress,
                const RippleShape& shape)
{
    // -50 gives 0, 0 gives 0.5 and 50 gives 1. A stored wave height of 0 is thus half of the
    // highest wave.
    const auto share = [](int32_t field) { return 0.5 + 0.5 * field / RippleShape::limit; };
    const double aspect = aspectOf(out);
    const double centreU = share(shape.right);
    const double centreV = share(shape.down);
    // The distance from the centre to the furthest corner, in picture heights.
    const double reach =
        std::hypot(std::max(centreU, 1 - centreU) * aspect, std::max(centreV, 1 - centreV));
    // The extra ring width lets the inner edge pass the furthest corner by the end, so only B is
    // left.
    const double front = progress * (reach + ringWidth);
    const auto profile = ringProfile(highestWave * share(shape.waveHeight));

    paintPicture(out, [&](double u, double v) {
        const double x = (u - centreU) * aspect;
        const double y = v - centreV;
        const double distance = std::sqrt(x * x + y * y);
        // How deep the pixel lies in the ring, in profile steps: a front of 0.5 and a distance of
        // 0.2 give 0.3 * 2048 / 0.6 = 1024, the middle.
        const double step = (front - distance) * (ringSteps / ringWidth);
        // Pixels not yet reached show A and those already passed show B. This also keeps the index
        // below within the profile.
        if (step <= 0 || step >= ringSteps)
            return sample(step <= 0 ? a : b, u, v);
        const auto [refraction, weight] = profile[size_t(step)];
        // Dividing by the distance leaves only the direction from the centre; the added constant
        // prevents a division by 0.
        const double outward = refraction / (distance + highestWave); // calm at the very centre
        u += (u - centreU) * outward;
        v += y * outward;
        return mix(sample(a, u, v), sample(b, u, v), weight);
    });
}

const Transition transition{
    .category = SQ_TRANSITION_SPECIAL,
    .name = {"Ripple", "Wellenring"},
    .description = {"The new picture spreads from a point like rings on water.",
                    "Das neue Bild breitet sich von einem Punkt aus wie Ringe auf dem Wasser."},
    .draw = draw,
    .customSize = sizeof(RippleShape)};
