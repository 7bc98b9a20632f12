/*
 * Puts short sounds through a SQAudioConverter and compares the result with samples worked out by
 * hand or with a straight line. Samples become bytes on the way in and are put together again on
 * the way out, low byte first. One converter takes all the pieces of a sound in order, since the
 * interpolation goes on from one call to the next.
 */
#include "core/audio_converter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Samples = std::vector<std::int16_t>;

// Copies the samples in the machine's own byte order. The expected bytes have the low one first,
// so this needs a little-endian machine.
Bytes bytesOf(const Samples& samples)
{
    const auto* first = reinterpret_cast<const std::uint8_t*>(samples.data());
    return {first, first + 2 * samples.size()};
}

// Feeds 16-bit mono in pieces of so many samples.
Samples resample(const Samples& input, int from, int to, std::size_t piece)
{
    SQAudioConverter converter({16, 1, from}, {16, 1, to});
    const Bytes bytes = bytesOf(input);
    Samples output;
    // Here at counts bytes, two for each sample, and the last piece may be shorter.
    for (std::size_t at = 0; at < bytes.size(); at += 2 * piece) {
        const auto sound =
            converter.convert(std::span(bytes).subspan(at, std::min(2 * piece, bytes.size() - at)));
        for (std::size_t i = 0; i < sound.size(); i += 2)
            output.push_back(static_cast<std::int16_t>(sound[i] | sound[i + 1] << 8));
    }
    return output;
}

TEST(AudioConverter, ChangesDepthAndChannels)
{
    // One frame each, since the first output sample is the first input sample.
    constexpr int rate = 1024;
    // An 8-bit sample has its zero at 128, so 255 becomes (255 - 128) * 256 = 32512. The way back
    // cuts towards zero: -1 gives 128, and -300 gives 128 - 1 = 127. Mono takes the first channel
    // of a stereo frame, not the mean. The last four cases yield nothing, as three bytes are less
    // than a frame of four, and 24 bits, three channels or a rate of 0 are not converted.
    const struct {
        SQAudioFormat from;
        Bytes input;
        SQAudioFormat to;
        Bytes output;
    } cases[] = {
        {{8, 1, rate}, {128}, {16, 1, rate}, bytesOf({0})},
        {{8, 1, rate}, {255}, {16, 2, rate}, bytesOf({32512, 32512})},
        {{8, 2, rate}, {0, 129}, {16, 2, rate}, bytesOf({-32768, 256})},
        {{16, 1, rate}, bytesOf({-1}), {16, 2, rate}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {{16, 1, rate}, bytesOf({-1}), {8, 1, rate}, {128}},
        {{16, 2, rate}, bytesOf({300, -300}), {8, 2, rate}, {129, 127}},
        {{16, 2, rate}, bytesOf({1234, 99}), {16, 1, rate}, bytesOf({1234})},
        {{16, 2, rate}, {1, 2, 3}, {16, 1, rate}, {}},
        {{24, 1, rate}, {1, 2, 3}, {16, 1, rate}, {}},
        {{8, 3, rate}, {1, 2, 3}, {16, 1, rate}, {}},
        {{8, 1, 0}, {1, 2, 3}, {16, 1, rate}, {}},
    };
    for (const auto& [from, input, to, output] : cases) {
        SQAudioConverter converter(from, to);
        const auto sound = converter.convert(input);
        EXPECT_EQ(Bytes(sound.begin(), sound.end()), output) << testing::PrintToString(input);
    }
}

// Halfway from 200 to 100 the sound passes from the first piece of three samples to the second, so
// 150 comes out only if the 200 was kept. Falling values hide the short step, since a little over
// 150 is cut to 150.
TEST(AudioConverter, InterpolatesJustShortOfEachStepAndTruncates)
{
    // The steps are a trifle short, so a rising value comes out one less. A new piece starts exact.
    EXPECT_EQ(resample({0, 100, 200, 100, -100}, 1024, 2048, 3),
              (Samples{0, 49, 99, 149, 199, 150, 100, 0, -99}));
}

TEST(AudioConverter, FollowsARampAtAnyPairOfRatesAndAcrossPieces)
{
    constexpr double slopePerSecond = 10000;
    const std::pair<int, int> ratePairs[] = {{44100, 48000}, {48000, 44100}, {22050, 22050},
                                             {8000, 99000},  {10, 99000},    {99000, 10},
                                             {99000, 150},   {10, 11}};
    for (const auto& [from, to] : ratePairs) {
        // Two seconds and one sample, rising to 20000, which still fits into 16 bits.
        Samples ramp(2 * from + 1);
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<std::int16_t>(std::lround(slopePerSecond * i / from));
        for (const std::size_t piece : {1, 333, 100000}) {
            SCOPED_TRACE(testing::Message() << from << " to " << to << " in pieces of " << piece);
            const Samples output = resample(ramp, from, to, piece);
            EXPECT_NEAR(output.size(), 2 * to + 1, 1);
            // The tolerance covers half a unit of rounding in the ramp and up to one unit lost
            // with the fraction.
            for (std::size_t i = 0; i < output.size(); ++i)
                ASSERT_NEAR(output[i], slopePerSecond * i / to, 1.6) << i;
        }
    }
}

} // namespace
