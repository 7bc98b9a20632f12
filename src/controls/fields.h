#pragma once

#include "core/timecode.h"

#include <QLineEdit>

#include <functional>

// Each of these calls its change handler when the user changes it, at every key stroke, and never
// for setValue() or setRange().

// An entry field for a whole number; the up and down keys step it and wrap around.
class SQNumberField : public QLineEdit {
public:
    SQNumberField(int id, int minimum, int maximum, int digits);

    void setRange(int minimum, int maximum);
    void setValue(int value);

    // As much of the text as forms a number, brought into the range.
    int value() const;

    void setChangeHandler(std::function<void()> handler);
};

// A number field, whose id is this one's plus 10000, with arrows that repeat while they are held.
class SQSpinField : public QWidget {
public:
    SQSpinField(int id, int minimum, int maximum, int digits);

    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const;
    void setChangeHandler(std::function<void()> handler);

    // Goes on showing the value but takes no change.
    void disable();
};

// Four spin fields with the ids id + 1 (hours) to id + 4 (frames).
class SQTimecodeField : public QWidget {
public:
    explicit SQTimecodeField(int id);

    void setValue(SQTimecode time);

    // At the rate of the last setValue().
    SQTimecode value() const;

    void setChangeHandler(std::function<void()> handler);
};
