/*
 * Does arithmetic on times held as separate fields. Conversions between rates and comparisons go
 * through an exact frame count in floating point, while addition and subtraction work on the
 * fields and carry or borrow between them. The constructor with all the fields normalizes, and so
 * do the paths that use it, such as readFrom(). A rate of 0 marks an unset time, and the code that
 * divides by the rate or carries frames checks for it first.
 */
#include "core/timecode.h"

#include "core/stream.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Toward zero, keeping the low 32 bits.
std::int32_t truncated(double value)
{
    // Converting a double beyond the 32-bit range directly would be undefined; by way of 64 bits,
    // 4294967301.0 becomes 5.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(value));
}

double exactFrames(const SQTimecode& time)
{
    const double rate = time.frameRate;
    // At rate 25, 0:01:02.05 gives 50 + 5 + 1500 = 1555. The double factors keep long times from
    // overflowing an int.
    return time.seconds * rate + time.frames + time.minutes * 60.0 * rate +
           time.hours * 3600.0 * rate;
}

void carrySixties(std::int32_t& field, std::int32_t& next)
{
    // 125 seconds add 2 minutes and leave 5.
    if (field >= 60) {
        next += field / 60;
        field %= 60;
    }
}

void borrowSixty(std::int32_t& field, std::int32_t& next)
{
    // One borrow is enough for fields from 0 to 59: their difference less one already borrowed is
    // at least -60, which becomes 0.
    if (field < 0) {
        field += 60;
        --next;
    }
}

} // namespace

SQTimecode::SQTimecode(int hours, int minutes, int seconds, int frames, int rate)
    : hours(hours), minutes(minutes), seconds(seconds), frames(frames), frameRate(rate)
{
    normalize();
}

void SQTimecode::normalize()
{
    // Written as a negation so that a rate that is not a number returns here too.
    if (!(frameRate > 0.0))
        return;
    if (frames >= frameRate) {
        // Seconds are worked out before frames is reduced. At rate 25, 60 frames add 2 seconds and
        // leave 10.
        seconds = truncated(frames / frameRate + seconds);
        // A rate below 1 has a whole rate of 0, and the remainder needs a divisor of at least 1.
        frames %= std::max(wholeRate(), 1);
    }
    carrySixties(seconds, minutes);
    carrySixties(minutes, hours);
}

void SQTimecode::setFrameRate(double rate)
{
    // An unset rate must not reach the division below.
    if (frameRate == 0.0 || frameRate == rate) {
        frameRate = rate;
        return;
    }
    // Divided last, so that an exact half stays one.
    const double exact = exactFrames(*this) * rate / frameRate;
    hours = minutes = seconds = 0;
    // The whole duration goes into frames, and normalize() spreads it out again. Going from rate
    // 30 to 25, 3 frames are exactly 2.5 and become 3.
    frames = truncated(exact) + (exact - std::trunc(exact) >= 0.5 ? 1 : 0);
    frameRate = rate;
    normalize();
}

std::int32_t SQTimecode::frameCount() const
{
    return truncated(exactFrames(*this));
}

double SQTimecode::milliseconds() const
{
    if (frameRate == 0.0)
        return 0.0;
    return frames * 1000.0 / frameRate + seconds * 1000.0 + minutes * 60000.0 + hours * 3600000.0;
}

std::int32_t SQTimecode::wholeMilliseconds() const
{
    return truncated(milliseconds());
}

std::string SQTimecode::toText() const
{
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%d:%02d:%02d.%02d", hours, minutes, seconds, frames);
    return text.data();
}

std::string SQTimecode::toTextWithRate() const
{
    std::array<char, 32> rate{};
    // to_chars writes no terminator, so the last byte of the zeroed array is held back for it.
    std::to_chars(rate.data(), rate.data() + rate.size() - 1, frameRate);
    // The rate follows a second point, with a zero before a single digit: rate 8 gives
    // 0:00:01.02.08 and rate 25 gives 0:00:01.02.25.
    return toText() + (frameRate <= 9 ? ".0" : ".") + rate.data();
}

void SQTimecode::writeTo(SQStreamWriter& stream) const
{
    for (const std::int32_t field : {hours, minutes, seconds, frames, wholeRate()})
        stream.write(bytesOf(static_cast<std::uint8_t>(field)));
}

void SQTimecode::readFrom(SQStreamReader& stream)
{
    std::array<std::uint8_t, 5> stored{};
    // If the chunk is too short, all five bytes are zero and the result is an unset time.
    stream.read(stored);
    *this = SQTimecode(stored[0], stored[1], stored[2], stored[3], stored[4]);
}

SQTimecode SQTimecode::operator+(const SQTimecode& other) const
{
    const int rate = wholeRate();
    SQTimecode sum(rate);
    sum.hours = hours + other.hours;
    sum.minutes = minutes + other.minutes;
    sum.seconds = seconds + other.seconds;
    sum.frames = frames + other.frames;
    // One carry is enough while both frame fields are below the rate: at 25, 20 + 10 frames become
    // 1 second and 5. Without the test for 0, an unset time would gain a second.
    if (rate > 0 && sum.frames >= rate) {
        sum.frames -= rate;
        ++sum.seconds;
    }
    carrySixties(sum.seconds, sum.minutes);
    carrySixties(sum.minutes, sum.hours);
    return sum;
}

SQTimecode SQTimecode::operator-(const SQTimecode& other) const
{
    SQTimecode difference(wholeRate());
    difference.hours = hours - other.hours;
    difference.minutes = minutes - other.minutes;
    difference.seconds = seconds - other.seconds;
    difference.frames = frames - other.frames;
    if (difference.frames < 0) {
        // At rate 25, 0:00:02.03 less 0:00:00.10 has -7 frames, which become 18 with one second
        // borrowed: 0:00:01.18.
        difference.frames = truncated(frameRate + difference.frames);
        --difference.seconds;
    }
    borrowSixty(difference.seconds, difference.minutes);
    borrowSixty(difference.minutes, difference.hours);
    // A larger right operand leaves the borrowing to end in negative hours, and the result is then
    // zero at the left rate.
    return difference.hours < 0 ? SQTimecode(wholeRate()) : difference;
}

std::weak_ordering SQTimecode::operator<=>(const SQTimecode& other) const
{
    // As unsigned numbers, negative counts sort after all others. The ordering is weak because
    // times with different fields and rates can have equal counts.
    return static_cast<std::uint32_t>(frameCount()) <=>
           static_cast<std::uint32_t>(other.frameCount());
}
