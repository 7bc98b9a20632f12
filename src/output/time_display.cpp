/*
 * Paints the elapsed and the total time from bitmaps on a sunken panel. Each Readout loads its own
 * background and digits once and draws them at fixed columns, with digitsOf splitting the seconds.
 * The total is fixed at construction, while setElapsed changes the other value and asks for a
 * repaint.
 */
#include "output/time_display.h"

#include "platform/resources.h"
#include "platform/window_id.h"

#include <QPainter>
#include <qdrawutil.h>

#include <utility>

namespace {

constexpr int firstElapsedBitmap = 13050;
constexpr QSize elapsedDigit(12, 20);
constexpr SQTimeDisplay::Digits elapsedColumns{4, 19, 43, 58};

constexpr int firstTotalBitmap = 13061;
constexpr QSize totalDigit(7, 11);
constexpr SQTimeDisplay::Digits totalColumns{-2, 5, 15, 22};

constexpr QSize panelSize(164, 28);
constexpr int gap = 7;
// Has no alpha part; QColor ignores that part of a QRgb and makes the colour opaque.
constexpr QRgb panelColor = 0x101a14;

} // namespace

SQTimeDisplay::Readout::Readout(int firstBitmap, QSize digitSize, const Digits& columns)
    : digitSize(digitSize), columns(columns)
{
    // Takes eleven consecutive numbers: 13050 to 13060 for the elapsed time and 13061 to 13071 for
    // the total.
    for (QImage& picture : pictures)
        picture = bitmap(firstBitmap++);
}

QSize SQTimeDisplay::Readout::size() const
{
    return pictures.front().deviceIndependentSize().toSize();
}

void SQTimeDisplay::Readout::draw(QPainter& painter, QPoint corner, int seconds) const
{
    painter.drawImage(corner, pictures.front());
    if (seconds == 0) // no time yet: the background alone
        return;
    const Digits digits = digitsOf(seconds);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        painter.drawImage(QRect(corner + QPoint(columns[i], 0), digitSize),
                          digits[i] == 0 ? pictures.back() : pictures[digits[i]]);
    }
}

SQTimeDisplay::SQTimeDisplay(int id, int totalSeconds)
    : elapsedReadout(firstElapsedBitmap, elapsedDigit, elapsedColumns),
      totalReadout(firstTotalBitmap, totalDigit, totalColumns), totalSeconds(totalSeconds)
{
    withId(id, this);
    setFixedSize(panelSize);
}

void SQTimeDisplay::setElapsed(int seconds)
{
    // Statuses may come several times a second, and a repaint is needed just when the shown second
    // changes.
    if (std::exchange(elapsedSeconds, seconds) != seconds)
        update();
}

SQTimeDisplay::Digits SQTimeDisplay::digitsOf(int time)
{
    // 3725 seconds are 62 minutes and 5 seconds; the hour is dropped, which leaves the digits 0,
    // 2, 0, 5.
    const int minutes = time / 60 % 60;
    const int seconds = time % 60;
    return {minutes / 10, minutes % 10, seconds / 10, seconds % 10};
}

void SQTimeDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QBrush fill{QColor(panelColor)};
    qDrawShadePanel(&painter, rect(), palette(), /*sunken=*/true, 1, &fill);

    QRect elapsedArea({}, elapsedReadout.size());
    elapsedArea.moveCenter(rect().center());
    elapsedReadout.draw(painter, elapsedArea.topLeft(), elapsedSeconds);

    QRect totalArea({}, totalReadout.size());
    // Both readouts share their bottom line. QRect's right edge is its last pixel, so a gap of 7
    // leaves 6 pixels between them.
    totalArea.moveBottomLeft(elapsedArea.bottomRight() + QPoint(gap, 0));
    totalReadout.draw(painter, totalArea.topLeft(), totalSeconds);
}
