#pragma once

#include <QImage>
#include <QWidget>

#include <array>

// The player's panel with the elapsed and the total time, each as minutes and seconds. A readout of
// zero seconds shows no digits.
class SQTimeDisplay : public QWidget {
public:
    SQTimeDisplay(int id, int totalSeconds);

    void setElapsed(int seconds);
    int elapsed() const { return elapsedSeconds; }

    // Whole hours are left out.
    using Digits = std::array<int, 4>;
    static Digits digitsOf(int seconds);

private:
    // The pictures of one readout and where its digits stand.
    struct Readout {
        Readout(int firstBitmap, QSize digitSize, const Digits& columns);

        void draw(QPainter& painter, QPoint corner, int seconds) const;
        QSize size() const;

        std::array<QImage, 11> pictures; // the background, then the digits 1 to 9 and 0
        QSize digitSize;
        Digits columns;
    };

    void paintEvent(QPaintEvent* event) override;

    const Readout elapsedReadout;
    const Readout totalReadout;
    const int totalSeconds;
    int elapsedSeconds = 0;
};
