#pragma once

#include "media/ffmpeg.h"

#include <optional>
#include <span>
#include <vector>

// A stream whose header spoils its clock. FFmpeg's own state stays as it is: these corrections are
// applied to what it hands out.
//
// One damaged field of an MP4 track, its time scale or the spacing of its samples, can spread its
// seconds of packets over days. The film's own length, in a box of its own, tells what the track
// covers: its clock becomes the one that makes its packets as long as the film, or where no clock
// can, its packets are spread evenly over its length.
//
// A sound stream's blocks may be stamped in its samples, as the steps from one to the next show,
// while a damaged header gives the stream a time base of other ticks: its clock becomes one tick a
// sample at the rate that its blocks are decoded at.
struct TrackClock {
    int stream = 0;
    // Seconds of a tick of the packets' times, in place of the stream's time base.
    AVRational tick{};
    // Where the clock holds, and only the spacing of the samples is spoiled: their times in the
    // stream's own ticks go evenly from the first over the track's length.
    struct EvenSpacing {
        int64_t first = 0;
        int64_t length = 0;
        int packets = 0;
    };
    std::optional<EvenSpacing> spacing;
    // Of a picture track whose clock is replaced; zero otherwise.
    AVRational frameRate{};
    // In the stream's ticks, by which its edit list moves its packets: the delay of reordered
    // pictures, as a rule. FFmpeg's tables without edit lists leave it to the reader.
    int64_t shift = 0;
    // Of sound whose ticks are its samples. A container may split a block into several packets,
    // which then follow each other by the samples that they hold, whatever their own times.
    struct SampleSteps {
        // The place in the file of the block that the last packet came from, or -1.
        int64_t blockPlace = -1;
        // The block's time as stamped, and on the corrected clock.
        int64_t blockStamp = 0;
        int64_t blockTime = 0;
        // Where the next packet begins, if the size of the last one tells its samples; and as
        // far as can be told otherwise.
        int64_t next = AV_NOPTS_VALUE;
        int64_t guessed = AV_NOPTS_VALUE;
        // What a packet whose size does not tell holds, as a rule: the first one did.
        int usualSamples = 0;
    };
    std::optional<SampleSteps> sampleSteps;

    // After a seek, nothing is known of the packets before.
    void forgetSteps()
    {
        if (sampleSteps)
            sampleSteps = SampleSteps{.usualSamples = sampleSteps->usualSamples};
    }
};

// True when one of the file's tracks has such a clock.
bool hasSpoiledClock(const AVFormatContext& context);

// What each track with such a clock needs, read from FFmpeg's tables of the file opened without
// its edit lists, which would leave out all but the first packets.
std::vector<TrackClock> mendedClocks(const AVFormatContext& context);

// Whether the stream's time base and the rate that its blocks are decoded at are so far apart that
// its first packets are worth a look: whether they count its samples.
bool mayCountSamples(const AVStream& stream);
// How many blocks of such a stream sampleClockOf() needs to see, at least.
constexpr int blocksToCountSamples = 3;
// The clock of a stream whose first packets, as read, are stamped in its samples.
std::optional<TrackClock> sampleClockOf(const AVStream& stream,
                                        std::span<const AVPacket* const> packets);

// The packet's times, as FFmpeg gives them, on the corrected clock of its track, in that track's
// ticks: the same where only the clock's tick changes, but for the edit list's shift, and the
// packets of one block of sound counted in samples.
void correctTimes(TrackClock& clock, AVStream& stream, AVPacket& packet);

// The place in FFmpeg's index of a time on the corrected clock, and back.
int64_t indexTicksOf(const TrackClock& clock, AVStream& stream, int64_t ticks);
int64_t correctedTicksOf(const TrackClock& clock, AVStream& stream, int64_t indexTicks);
