#include "videofx/effect.h"

#include <cmath>

namespace {

enum Id { group = 1, strength, course };

constexpr double widestRadius = 0.05; // in picture heights
constexpr uint32_t transposeBlock = 16;

// Each pixel becomes the mean of its column within the radius, whose fraction counts in part, so
// that a blur can set in smoothly. It works on whole rows, which the compiler vectorises.
void averageColumns(const SQImage& source, const SQImage& target, double radius)
{
    const int reach = int(radius);
    const auto rimWeight = float(radius - reach);
    const auto scale = float(1 / (2 * radius + 1));
    const size_t bytes = source.width * sizeof(Pixel);
    const auto bytesOf = [&](int y) {
        return reinterpret_cast<uint8_t*>(rowOf(source, std::clamp(y, 0, int(source.height) - 1)));
    };

    std::vector<int32_t> sumStorage(bytes);
    int32_t* sums = sumStorage.data();
    for (int y = -reach; y <= reach; ++y)
        std::transform(sums, sums + bytes, bytesOf(y), sums, std::plus());
    for (int y = 0; y < int(source.height); ++y) {
        const uint8_t* above = bytesOf(y - reach - 1);
        const uint8_t* first = bytesOf(y - reach);
        const uint8_t* below = bytesOf(y + reach + 1);
        auto* out = reinterpret_cast<uint8_t*>(rowOf(target, y));
        for (size_t i = 0; i < bytes; ++i)
            out[i] = uint8_t((sums[i] + rimWeight * (above[i] + below[i])) * scale + 0.5f);
        for (size_t i = 0; i < bytes; ++i)
            sums[i] += below[i] - first[i];
    }
}

// In strips, so that the rows being written stay in the cache.
void transpose(const SQImage source, const SQImage target)
{
    for (uint32_t top = 0; top < source.height; top += transposeBlock) {
        const uint32_t bottom = std::min(top + transposeBlock, source.height);
        for (uint32_t x = 0; x < source.width; ++x)
            for (uint32_t y = top; y < bottom; ++y)
                rowOf(target, x)[y] = rowOf(source, y)[x];
    }
}

// Averaging twice gives a soft fall-off in place of a box's edges.
void blurColumns(const SQImage& source, const SQImage& target, const SQImage& scratch,
                 double radius)
{
    averageColumns(source, scratch, radius);
    averageColumns(scratch, target, radius);
}

void draw(const EffectFrame& frame)
{
    const SQImage& target = frame.target;
    const double radius =
        widestRadius * target.height * frame.settings.share(strength) * courseAt(frame, course);
    const Picture scratch(target.width, target.height);
    blurColumns(frame.source, target, scratch, radius);

    const Picture sideways(target.height, target.width);
    const SQImage sidewaysScratch{scratch.pixels, sideways.width, sideways.height,
                                  sideways.bytesPerRow};
    transpose(target, sideways);
    blurColumns(sideways, sideways, sidewaysScratch, radius);
    transpose(sideways, target);
}

} // namespace

const Effect effect{
    .category = SQ_EFFECT_STANDARD,
    .name = {"Blur", "Weichzeichnen"},
    .description = {"Takes the picture out of focus.", "Macht das Bild unscharf."},
    .settings = {{group,
                  "",
                  {Setting::number(strength, {"Strength", "Stärke"}, 0, 100, 30)
                       .withHelp({"0 leaves the picture sharp", "0 lässt das Bild scharf"}),
                   courseSetting(course)}}},
    .draw = draw};
