/*
 * Lays an overlay picture over the output, pixel by pixel, where its colour is far enough from the
 * key colour. The settings and the moment in the clip first decide on one transparency for the
 * whole frame, then a single loop either blends or replaces the pixels that the key lets through.
 * The covering mode bypasses all of this and copies the picture.
 */
#include "render/keying.h"

#include "core/image.h"

#include <cstdlib>

namespace {

constexpr int fullPercent = 100;
constexpr double distancePerPercent = 7.68;

// Values from a damaged file end at the nearest sensible one.
int percentOf(std::int32_t stored)
{
    return std::clamp(stored, 0, fullPercent);
}

int channelOf(std::uint32_t pixel, int shift)
{
    return static_cast<int>(pixel >> shift & 0xFF);
}

struct Key {
    SQColor color;
    int threshold;

    // The distance is the sum of the three channel differences, from 0 to 765. It must exceed the
    // threshold, so a pixel of exactly the key colour never passes.
    bool lets(std::uint32_t pixel) const
    {
        return std::abs(channelOf(pixel, 0) - color.blue) +
                   std::abs(channelOf(pixel, 8) - color.green) +
                   std::abs(channelOf(pixel, 16) - color.red) >
               threshold;
    }
};

SQColor keyColorOf(const SQOverlaySettings& settings)
{
    return SQColor::of(settings.keyRed, settings.keyGreen, settings.keyBlue);
}

// Tolerance 100 gives threshold 0, and all but the key colour passes. Tolerance 90 gives 76, from
// 76.8. Tolerance 0 gives 768, more than the largest distance of 765, and nothing passes.
Key keyOf(const SQOverlaySettings& settings)
{
    return {keyColorOf(settings),
            static_cast<int>((fullPercent - percentOf(settings.tolerance)) * distancePerPercent)};
}

// In percent; none when the overlay's pixels replace those beneath them.
std::optional<int> transparencyAt(const SQOverlaySettings& settings, SQOverlayMoment moment)
{
    const int transparency = percentOf(settings.transparency);
    // Runs from 100 percent at the clip's edge to the set transparency at the end of the fade.
    // With transparency 20 and a fade of 1000 ms, 250 ms give 100 - 250 * 0.08 = 80.
    const auto faded = [&](double ms) {
        const double perMs =
            static_cast<double>(fullPercent - transparency) / settings.fadeDuration;
        return static_cast<int>(fullPercent - ms * perMs);
    };
    // The fade-in is tested first, so it wins where both fades overlap in a short clip.
    if (settings.fadeIn && settings.fadeDuration > moment.msSinceStart)
        return faded(moment.msSinceStart);
    if (settings.fadeOut && settings.fadeDuration > moment.msToEnd)
        return faded(moment.msToEnd);
    if (transparency != 0)
        return transparency;
    return std::nullopt;
}

// The weights have single precision and the sum double; the result depends on both.
class Blend {
public:
    // Transparency 50 gives both weights 0.5, so channel values of 200 above and 100 below become
    // 150.
    explicit Blend(int transparency)
        : upperWeight(static_cast<float>(fullPercent - transparency) * 0.01f),
          lowerWeight(1.0f - static_cast<float>(upperWeight))
    {
    }

    std::uint32_t operator()(std::uint32_t upper, std::uint32_t lower) const
    {
        const auto channel = [&](int shift) {
            const double sum =
                upperWeight * channelOf(upper, shift) + lowerWeight * channelOf(lower, shift);
            // The fraction is cut off, not rounded. The weights add up to 1, so the sum stays
            // within its eight bits.
            return static_cast<std::uint32_t>(static_cast<int>(sum)) << shift;
        };
        // The top byte stays that of the lower pixel; only the three colour channels are blended.
        return (lower & 0xFF000000u) | channel(16) | channel(8) | channel(0);
    }

private:
    double upperWeight;
    double lowerWeight;
};

// The rows are free of branches and of aliasing, so that the compiler vectorises them.
template <typename Combine>
void combineWhereKeyLets(Key key, const SQImage& overlay, SQImage& out, Combine combine)
{
    const std::size_t width = out.width;
    for (std::uint32_t y = 0; y < out.height; ++y) {
        const auto* __restrict upper = reinterpret_cast<const std::uint32_t*>(rowOf(overlay, y));
        auto* __restrict lower = reinterpret_cast<std::uint32_t*>(rowOf(out, y));
        for (std::size_t x = 0; x < width; ++x) {
            // The mask is all ones or all zeros, so both outcomes are worked out for each pixel
            // and one is picked without a jump.
            const std::uint32_t mask = key.lets(upper[x]) ? ~0u : 0u;
            lower[x] = (combine(upper[x], lower[x]) & mask) | (lower[x] & ~mask);
        }
    }
}

} // namespace

// The key colour lies at distance 0 from the key, which every tolerance leaves out.
SQColor uncoveredColor(const SQOverlaySettings& settings, SQColor background)
{
    return settings.keyMode == SQOverlaySettings::cover ? background : keyColorOf(settings);
}

void keyOverlay(const SQOverlaySettings& settings, SQOverlayMoment moment, const SQImage& overlay,
                SQImage& out)
{
    // The key, the transparency and the fades have no effect in this mode.
    if (settings.keyMode == SQOverlaySettings::cover)
        copyImage(overlay, out);
    else if (const auto transparency = transparencyAt(settings, moment))
        combineWhereKeyLets(keyOf(settings), overlay, out, Blend(*transparency));
    else
        combineWhereKeyLets(keyOf(settings), overlay, out,
                            [](std::uint32_t upper, std::uint32_t) { return upper; });
}
