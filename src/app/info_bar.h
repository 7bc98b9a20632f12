#pragma once

#include "core/timecode.h"

#include <QWidget>

class QLabel;

// The line below the time line: a message, and the times of what the pointer rests on or drags.
class SQInfoBar : public QWidget {
public:
    SQInfoBar();

    void showTimes(SQTimecode length, SQTimecode start, SQTimecode end);
    void showText(const QString& line);

    // Takes the whole bar until clear().
    void showMenuHelp(const QString& line);

    void clear();

private:
    QLabel* message;
    QWidget* times;
    QLabel* startField;
    QLabel* endField;
    QLabel* lengthField;
};
