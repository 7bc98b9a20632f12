#pragma once

#include "media/ffmpeg.h"

#include <optional>
#include <vector>

// One damaged field of an MP4 track, its time scale or the spacing of its samples, can spread its
// seconds of packets over days. The film's own length, in a box of its own, tells what the track
// covers: its clock becomes the one that makes its packets as long as the film, or where no clock
// can, its packets are spread evenly over its length. FFmpeg's own state stays as it is: these
// corrections are applied to what it hands out.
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
};

// True when one of the file's tracks has such a clock.
bool hasSpoiledClock(const AVFormatContext& context);

// What each track with such a clock needs, read from FFmpeg's tables of the file opened without
// its edit lists, which would leave out all but the first packets.
std::vector<TrackClock> mendedClocks(const AVFormatContext& context);

// The packet's times, as FFmpeg gives them, on the corrected clock of its track, in that track's
// ticks: the same where only the clock's tick changes, but for the edit list's shift.
void correctTimes(const TrackClock& clock, AVStream& stream, AVPacket& packet);

// The place in FFmpeg's index of a time on the corrected clock, and back.
int64_t indexTicksOf(const TrackClock& clock, AVStream& stream, int64_t ticks);
int64_t correctedTicksOf(const TrackClock& clock, AVStream& stream, int64_t indexTicks);

// While a file is open, the times of its mended streams count in their mended clocks.
void noteMendedClock(const AVStream& stream, const TrackClock& clock);
void forgetMendedClocks(const AVFormatContext& context);
// The length of a tick of the stream's times: its time base, unless its clock was mended.
AVRational tickOf(const AVStream& stream);
// The rate of pictures that a mended clock gives the stream, if one does.
std::optional<AVRational> mendedFrameRate(const AVStream& stream);
