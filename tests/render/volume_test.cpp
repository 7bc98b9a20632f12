/*
 * Pins down the arithmetic of volume envelopes and sample buffers with worked values, above all
 * how results are rounded and limited at the ends of their ranges.
 */
#include "render/volume.h"

#include <gtest/gtest.h>

namespace {

SQVolumeEnvelope envelopeOf(std::array<int, 4> levels, int firstOffset = 0, int secondOffset = 0)
{
    // The expected levels do not depend on this value, so a calculation that used the handles'
    // pixel position would fail.
    constexpr int stalePixels = 77;
    SQVolumeEnvelope envelope{};
    const int offsets[] = {0, firstOffset, secondOffset, 0};
    for (int i = 0; i < SQVolumeEnvelope::handleCount; ++i)
        envelope.handle[i] = {offsets[i], stalePixels, levels[i]};
    return envelope;
}

} // namespace

TEST(Volume, TheEnvelopeIsInterpolatedOverFrames)
{
    // The inner handles rest at a third and two thirds of the 300 frames, and their offsets shift
    // them: -50 and 80 give 50 and 280, so frame 165, halfway, is at level 0. Halves round away
    // from zero, as 7.5 gives 8 and -7.5 gives -8. Positions are limited to the clip, a second
    // handle left of the first moves up to it, and levels are limited to -15 to 15 before
    // interpolation.
    const struct {
        SQVolumeEnvelope envelope;
        std::vector<std::pair<int, int>> levelsAtFrames;
    } cases[] = {
        {envelopeOf({0, 15, 15, 0}), {{0, 0}, {50, 8}, {100, 15}, {200, 15}, {280, 3}, {300, 0}}},
        {envelopeOf({0, -15, 5, 1}), {{50, -8}, {150, -5}, {300, 1}}},
        {envelopeOf({0, 10, -10, 0}, -50, 80), {{25, 5}, {50, 10}, {165, 0}, {290, -5}}},
        // Handles that a trim has left outside the clip, or swapped.
        {envelopeOf({1, 10, -10, 2}, -500, 500), {{0, 1}, {75, 5}, {300, 2}}},
        {envelopeOf({0, 10, -10, 0}, 100, -150), {{100, 5}, {200, -10}, {250, -5}}},
        {envelopeOf({INT32_MIN, INT32_MAX, 0, 0}), {{0, -15}, {50, 0}, {100, 15}}},
    };
    for (const auto& each : cases) {
        for (const auto& [frame, level] : each.levelsAtFrames)
            EXPECT_EQ(envelopeLevel(each.envelope, frame, 300), level)
                << &each - cases << ' ' << frame;
    }
    // A clip without length has nothing to interpolate over and takes the level of its first
    // handle.
    EXPECT_EQ(envelopeLevel(envelopeOf({4, 0, 0, 9}), 0, 0), 4);
}

TEST(Volume, ScalesAboutSilenceAndLimits)
{
    // Positive levels scale by (7 + level) / 7 and negative ones by (15 + level) / 15, so level 7
    // doubles and -15 silences. Eight bit samples are scaled about 128, and fractions are dropped
    // toward silence: 117 at level 1 is 128 - 11 * 8 / 7, which gives 116.
    const struct {
        int level;
        std::array<std::int16_t, 4> sixteen;
        std::array<std::uint8_t, 4> eight;
    } cases[] = {
        {0, {0, -1001, 20000, -20000}, {128, 117, 228, 28}},
        {1, {0, -1144, 22857, -22857}, {128, 116, 242, 14}},
        {7, {0, -2002, 32767, -32768}, {128, 106, 255, 0}},
        {-5, {0, -667, 13333, -13333}, {128, 121, 194, 62}},
        {-15, {0, 0, 0, 0}, {128, 128, 128, 128}},
    };
    for (const auto& expected : cases) {
        // The row for level 0 doubles as the input. It is copied because scaling works in place.
        auto sound = cases[0];
        scaleAudioVolume(writableBytesOf(sound.sixteen), 16, expected.level);
        scaleAudioVolume(sound.eight, 8, expected.level);
        EXPECT_EQ(sound.sixteen, expected.sixteen);
        EXPECT_EQ(sound.eight, expected.eight);
    }
}

TEST(Volume, MixingTruncatesTheMeanTowardZero)
{
    using Samples = std::array<std::int16_t, 3>;
    // The sum -1 + -2 = -3 must give -1, where a shift would give -2, and twice 32767 must not
    // overflow on the way to the mean.
    Samples sixteen{1000, -1, 32767};
    mixAudioBuffers(writableBytesOf(sixteen), bytesOf(Samples{-3, -2, 32767}), 16);
    EXPECT_EQ(sixteen, (Samples{498, -1, 32767}));

    // Eight bit samples are averaged as plain unsigned bytes, not about 128: (0 + 129) / 2 gives
    // 64.
    Bytes eight{255, 0};
    mixAudioBuffers(eight, Bytes{254, 129}, 8);
    EXPECT_EQ(eight, (Bytes{254, 64}));
}
