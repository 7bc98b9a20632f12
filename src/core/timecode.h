#pragma once

#include <compare>
#include <cstdint>
#include <string>

class SQStreamReader;
class SQStreamWriter;

// A time as hours, minutes, seconds and frames, with the rate that the frames are counted in.
struct SQTimecode {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    std::int32_t frames = 0;
    double frameRate = 0.0; // 0.0: unset

    SQTimecode() = default;
    explicit SQTimecode(int rate) : frameRate(rate) {}
    SQTimecode(int frameCount, int rate) : SQTimecode(0, 0, 0, frameCount, rate) {}
    SQTimecode(int hours, int minutes, int seconds, int frames, int rate);

    // Carries upward; negative fields stay as they are.
    void normalize();

    // Keeps the duration, to the nearest frame. An unset time only takes the rate.
    void setFrameRate(double rate);

    int wholeRate() const { return static_cast<int>(frameRate); }
    std::int32_t frameCount() const;

    // 0 for an unset time.
    double milliseconds() const;
    std::int32_t wholeMilliseconds() const;

    std::string toText() const; // 0:05:07.03
    std::string toTextWithRate() const;

    // Five bytes: the low bytes of the four fields and of the whole rate.
    void writeTo(SQStreamWriter& stream) const;
    void readFrom(SQStreamReader& stream);

    // Field by field, at the whole rate of the left operand. A difference is never below zero.
    SQTimecode operator+(const SQTimecode& other) const;
    SQTimecode operator-(const SQTimecode& other) const;
    SQTimecode& operator+=(const SQTimecode& other) { return *this = *this + other; }
    SQTimecode& operator-=(const SQTimecode& other) { return *this = *this - other; }

    // Compares frame counts, unsigned and each at its own rate.
    std::weak_ordering operator<=>(const SQTimecode& other) const;
    bool operator==(const SQTimecode& other) const { return frameCount() == other.frameCount(); }
};

static_assert(sizeof(SQTimecode) == 24);
