/*
 * Mixes sound frame by frame and compares the samples with values worked out by hand. The stairs
 * plug-in supplies most of the input: each sample tells which second of the source it came from,
 * so a wrong position shows as a wrong number. A test places clips, sets the format with
 * setAudioFormat() and then calls mixFrame() through mix(); the mixer carries state between those
 * calls, such as the fraction of a sample still owed.
 */
#include "support/home.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Samples = std::vector<std::int16_t>;

// Both constants have to agree with the rate and the length built into the stairs plug-in.
constexpr int stairsRate = 22050;
constexpr int stairsSeconds = 660;

Samples samplesOf(std::span<const std::uint8_t> sound)
{
    Samples samples(sound.size() / 2);
    std::ranges::copy(sound, reinterpret_cast<std::uint8_t*>(samples.data()));
    return samples;
}

struct StairsPlugin {
    StairsPlugin() { addTestPlugin("imports/ImpStairs.dll"); }
};

class Mixer : public testing::Test, StairsPlugin, public TestTimeline {
protected:
    // Its samples count the seconds of the source, from 1.
    SQClip addStairs(std::size_t track, int start, int inPoint = 0, std::optional<int> length = {})
    {
        // The plug-in never reads the name it is asked to open, so no file has to exist.
        SQClip clip = makeClip(" ", ModuleType::importer, "imports\\ImpStairs.dll");
        clip->inPoint = time(inPoint);
        return place(*audioPane.trackSet.tracks()[track], clip, start, length);
    }

    Samples mix(int frame) { return samplesOf(audioPane.mixFrame(time(frame))); }

    // One frame of the stairs' own format at the project's rate.
    static Samples frameOf(int value) { return Samples(stairsRate / 30, value); }
};

struct Rates {
    int project, output, samples;
};

class MixerAtRates : public Mixer, public testing::WithParamInterface<Rates> {};

} // namespace

TEST_F(Mixer, SilenceGetsItsExactShareWithTheFractionCarried)
{
    audioPane.setAudioFormat(11025, 8, 30, 2);
    // 11025 / 30 is 367.5 samples a frame, so the half left over makes every second frame one
    // longer. Silence in 8 bits is 128, and two channels take 2 bytes a sample.
    for (const std::size_t samples : {367, 368, 367, 368}) {
        const auto sound = audioPane.mixFrame(time(0));
        EXPECT_EQ(Bytes(sound.begin(), sound.end()), Bytes(2 * samples, 128));
    }
    audioPane.setAudioFormat(10, 16, 30, 1);
    // A third of a sample is due each frame, so only the third frame delivers one.
    for (const std::size_t samples : {0, 0, 1, 0})
        EXPECT_EQ(mix(0), Samples(samples, 0));
}

TEST_F(Mixer, ARealFileCutInTwoComesOutUnchanged)
{
    ffmpeg("-f lavfi -i anoisesrc=r=48000:d=3 -ac 2 noise.wav");
    addSound(0, "noise.wav", 0, 44);
    // The second half starts at frame 45 of both the timeline and the file. Noise does not repeat
    // itself, so a single sample lost or doubled at the cut would show.
    addSound(1, "noise.wav", 45, 44)->inPoint = time(45);
    audioPane.setAudioFormat(48000, 16, 30, 2);
    Samples mixed;
    for (int frame = 0; frame < 90; ++frame)
        std::ranges::copy(mix(frame), std::back_inserter(mixed));
    EXPECT_TRUE(mixed == decodeSamples("noise.wav"));
}

TEST_F(Mixer, TracksAreShapedAndThenAveragedOneAfterAnother)
{
    // Second 99 of the source has the value 100; the other two clips give 200 and 500 in the same
    // way.
    addStairs(0, 0, 99 * 30, 30);
    addStairs(1, 1, 199 * 30, 30);
    const SQClip last = addStairs(3, 2, 499 * 30, 30);
    // With this handle the clip sounds at its own level in its first frame, then twice and three
    // times as loud.
    last->envelope->handle[1] = {.frames = -8, .x = 400, .level = 14};
    audioPane.setAudioFormat(stairsRate, 16, 30, 1);
    EXPECT_EQ(mix(0), frameOf(100));
    EXPECT_EQ(mix(1), frameOf(150));
    // The third track is averaged with the result of the first two, (150 + 500) / 2 = 325. One
    // average over all three would be 266.
    EXPECT_EQ(mix(2), frameOf((150 + 500) / 2));
    EXPECT_EQ(mix(3), frameOf((150 + 2 * 500) / 2));
    EXPECT_EQ(mix(4), frameOf((150 + 3 * 500) / 2));
    last->envelope.reset();
    EXPECT_EQ(mix(5), frameOf((150 + 500) / 2));
}

TEST_F(Mixer, AClipNeverGoesOnFromWhereItWasLeft)
{
    const SQClip clip = addStairs(0, 0);
    audioPane.setAudioFormat(stairsRate, 16, 30, 1);
    // Frame 300 is second 10 of the source, whose samples are 11. The jumps forward and back each
    // need a new seek.
    EXPECT_EQ(mix(300), frameOf(11));
    EXPECT_EQ(mix(900), frameOf(31));
    EXPECT_EQ(mix(30), frameOf(2));

    audioPane.setAudioFormat(stairsRate, 16, 30, 1);
    EXPECT_EQ(mix(60), frameOf(3));

    // Another reader, such as the waveform's, moves the module's position.
    clip->module->getAudio(time(9000), -1, 1000, 16, 1, stairsRate);
    for (int frame = 61; frame <= 90; ++frame)
        EXPECT_EQ(mix(frame), frameOf(frame / 30 + 1));
}

TEST_F(Mixer, WhatAModuleDoesNotDeliverIsSilence)
{
    // The clip starts three project frames before the source ends. An output frame at 15 a second
    // spans two of them, so the first is full, the second half full and the third empty.
    addStairs(0, 0, stairsSeconds * 30 - 3, 30);
    audioPane.setAudioFormat(stairsRate, 16, 15, 1);
    EXPECT_EQ(mix(0), Samples(stairsRate / 15, stairsSeconds));
    Samples ending = frameOf(stairsSeconds);
    ending.resize(stairsRate / 15, 0);
    EXPECT_EQ(mix(2), ending);
    EXPECT_EQ(mix(4), Samples(stairsRate / 15, 0));
}

// The clip starts between two output frames wherever the rates differ.
TEST_P(MixerAtRates, SoundStaysWithThePictureForTenMinutes)
{
    // Second 600 of the source starts a little after 600 s, because the clip is placed late, so
    // one more second has to be mixed.
    constexpr int seconds = 601;
    constexpr int start = 7;
    const auto [projectRate, outputRate, sampleRate] = GetParam();
    settings.frameRate = projectRate;
    setupProject();
    addStairs(0, start);
    audioPane.setAudioFormat(sampleRate, 16, outputRate, 1);

    std::int64_t count = 0;
    std::vector<std::int64_t> steps; // where each second of the source begins
    for (int frame = 0; frame < seconds * outputRate; ++frame) {
        // Each output frame asks for the nearest project frame. From 25 to 60 a second, output
        // frame 59 falls on 24.58 and asks for 25.
        for (const std::int16_t sample : mix(std::lround(1.0 * frame * projectRate / outputRate))) {
            // The silence before the clip is 0 and adds no step. Value 1 adds the first entry, so
            // steps[n] is where second n begins.
            if (sample > std::ssize(steps))
                steps.push_back(count);
            ++count;
        }
    }
    // Fractions must add up without loss: at 11025 Hz and 60 frames a second, 183.75 samples are
    // due each time.
    EXPECT_EQ(count, std::int64_t{seconds} * sampleRate);
    ASSERT_EQ(std::ssize(steps), seconds);
    // With the project at 25, second 60 is due at 60 + 7 / 25 = 60.28 s, give or take 2 ms.
    for (const int second : {1, 60, 600})
        EXPECT_NEAR(1.0 * steps[second] / sampleRate, second + 1.0 * start / projectRate, 0.002);
}

INSTANTIATE_TEST_SUITE_P(, MixerAtRates,
                         testing::Values(Rates{24, 24, 22050}, Rates{25, 25, 8000},
                                         Rates{30, 30, 44100}, Rates{60, 60, 11025},
                                         Rates{25, 60, 8000}, Rates{30, 25, 22050},
                                         Rates{30, 1, 8000}));
