#include "model/envelope_handles.h"

#include "controls/painter.h"

#include <array>

namespace {

constexpr int lastHandle = SQVolumeEnvelope::handleCount - 1;
constexpr int narrowestClip = 26; // right edge less left edge
constexpr int levelZeroBelowTop = 20;
constexpr int boxWidth = 6;
constexpr int boxHalfHeight = 3;
constexpr int firstHandleInset = 2;
constexpr int lastHandleInset = 7;
constexpr int shownDistance = 7;   // the least between two boxes' left sides
constexpr int draggedDistance = 8; // the least that a drag leaves
constexpr int endDistance = 12;    // between the third handle and the clip's last frame

// Where the handles of one clip are. Those of a clip that is partly out of sight may be too.
class HandleLayout {
public:
    HandleLayout(const SQObject& clip, const SQTimeScale& scale)
        : hiddenLeft(scale.widthOf(scale.visibleStart - clip.start)),
          clipLeft(clip.audioRect.left() - hiddenLeft),
          levelZero(clip.audioRect.top() + levelZeroBelowTop), third(scale.widthOf(clip.length) / 3)
    {
        const SQVolumeEnvelope envelope = clip.envelope.value_or(SQVolumeEnvelope{});
        for (int i = 0; i <= lastHandle; ++i)
            points[i] = {base(i), levelZero - envelope.handle[i].level};
        for (const int i : {1, 2})
            points[i].rx() += scale.pixelsOfFrames(envelope.handle[i].frames);
        // At the end of what is in sight, so that a clip that runs on past it can be faded out.
        points[lastHandle].setX(clip.audioRect.right() - lastHandleInset);
        keepInnerHandlesApart();
    }

    // The x of an inner handle whose offset is zero.
    int base(int handle) const { return clipLeft + firstHandleInset + handle * third; }

    int farthestInnerX() const { return clipLeft + 3 * third - endDistance; }

    QRect box(int handle) const
    {
        return {points[handle] - QPoint(0, boxHalfHeight), QSize(boxWidth, 2 * boxHalfHeight + 1)};
    }

    const int hiddenLeft;
    const int clipLeft;
    const int levelZero;
    const int third;
    std::array<QPoint, SQVolumeEnvelope::handleCount> points; // the middle of each box's left side

private:
    // Zooming out and trimming bring them together, and each must remain within reach.
    void keepInnerHandlesApart()
    {
        int& first = points[1].rx();
        int& second = points[2].rx();
        first = std::max(first, points[0].x() + shownDistance);
        second = std::min(std::max(second, first + shownDistance), farthestInnerX());
        first = std::min(first, second - shownDistance);
    }
};

bool showsHandles(const SQObject& clip)
{
    return clip.audioRect.right() - clip.audioRect.left() >= narrowestClip;
}

// The part of a rightward line that lies within the columns of the area.
void drawLineWithin(SQPainter& painter, const QRect& area, QPoint from, QPoint to)
{
    const int left = std::max(from.x(), area.left());
    const int right = std::min(to.x(), area.right());
    if (left >= right)
        return;
    const double slope = static_cast<double>(to.y() - from.y()) / (to.x() - from.x());
    const auto pointAt = [&](int x) {
        return QPoint(x, from.y() + qRound((x - from.x()) * slope));
    };
    painter.drawLine(pointAt(left), pointAt(right));
}

void drawBox(SQPainter& painter, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        painter.drawLine({box.left(), y}, {box.right() + 1, y});
}

} // namespace

std::optional<int> envelopeHandleAt(const SQObject& clip, const SQTimeScale& scale, QPoint point)
{
    if (!showsHandles(clip))
        return std::nullopt;
    const HandleLayout layout(clip, scale);
    for (int handle = lastHandle; handle >= 0; --handle) {
        if (layout.box(handle).contains(point))
            return handle;
    }
    return std::nullopt;
}

void dragEnvelopeHandle(SQObject& clip, const SQTimeScale& scale, int handle, QPoint point)
{
    const HandleLayout layout(clip, scale);
    SQVolumeEnvelope& envelope = clip.envelope ? *clip.envelope : clip.envelope.emplace();
    envelope.hiddenLeft = layout.hiddenLeft;

    int offset = 0;
    if (handle != 0 && handle != lastHandle) {
        const int before = handle == 1 ? layout.clipLeft : layout.points[handle - 1].x();
        const int x =
            std::min({std::max(point.x(), before + draggedDistance),
                      layout.points[handle + 1].x() - draggedDistance, layout.farthestInnerX()});
        offset = x - layout.base(handle);
    }
    constexpr int highest = SQVolumeEnvelope::highestLevel;
    envelope.handle[handle] = {.frames = scale.framesOfPixels(offset),
                               .x = offset,
                               .level =
                                   std::clamp(layout.levelZero - point.y(), -highest, highest)};
}

void drawEnvelope(SQPainter& painter, const SQObject& clip, const SQTimeScale& scale)
{
    if (!showsHandles(clip))
        return;
    const HandleLayout layout(clip, scale);
    painter.setMix(Mix::exclusiveOr);
    painter.setColor(Colors::darkGrey);
    for (int handle = 0; handle <= lastHandle; ++handle) {
        drawBox(painter, layout.box(handle) & clip.audioRect);
        if (handle < lastHandle)
            drawLineWithin(painter, clip.audioRect, layout.points[handle] + QPoint(boxWidth, 0),
                           layout.points[handle + 1]);
    }
}
