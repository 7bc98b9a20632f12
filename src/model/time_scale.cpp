#include "model/time_scale.h"

#include <algorithm>

namespace {

// Far outside any window, and small enough for a few of them to be added up.
constexpr double farthest = 1 << 28;

// Toward zero. A product that is whole on paper may come out a hair below that.
int wholePart(double value)
{
    constexpr double hair = 1e-7;
    return static_cast<int>(std::clamp(value + (value < 0 ? -hair : hair), -farthest, farthest));
}

} // namespace

int SQTimeScale::xOfTime(SQTimecode time) const
{
    return labelColumnWidth + widthOf(time - visibleStart);
}

int SQTimeScale::widthOf(SQTimecode duration) const
{
    return pixelsOfFrames(duration.frameCount());
}

int SQTimeScale::pixelsOfFrames(int frames) const
{
    return wholePart(frames * pixelsPerFrame);
}

int SQTimeScale::framesOfPixels(int pixels) const
{
    return pixelsPerFrame > 0.0 ? wholePart(pixels / pixelsPerFrame) : 0;
}

int SQTimeScale::frameAtX(int x) const
{
    return framesOfPixels(std::max(x, labelColumnWidth) - labelColumnWidth);
}

SQTimecode SQTimeScale::timeAtX(int x) const
{
    return visibleStart + SQTimecode(frameAtX(x), rate());
}

int SQTimeScale::snapX(int x) const
{
    const int snapped = labelColumnWidth + pixelsOfFrames(frameAtX(x));
    const bool onMajorTick = snapped > labelColumnWidth && snapped % rulerUnitWidth == 0;
    return secondsPerUnit < 1.0 && onMajorTick ? snapped - 1 : snapped;
}

SQTimecode SQTimeScale::step() const
{
    return {std::max(wholePart(secondsPerUnit * rate()), 1), rate()};
}
