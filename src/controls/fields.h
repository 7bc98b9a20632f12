#pragma once

#include "core/timecode.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTimer>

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

    // Shows 5 as "05".
    void setZeroPad(bool on);

    // As the user's step: upward for a positive direction, else downward.
    void step(int direction);

    // From now on the field takes, typed or pasted, only digits, and "-" while its minimum is
    // negative; other characters are dropped.
    void acceptOnlyNumberCharacters();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void reportChange() const;

    int minimum;
    int maximum;
    bool zeroPad = false;
    std::function<void()> changeHandler;
};

// A number field, whose id is this one's plus 10000, with arrows that repeat while they are held.
class SQSpinField : public QAbstractSpinBox {
public:
    SQSpinField(int id, int minimum, int maximum, int digits);

    void setRange(int minimum, int maximum);
    void setValue(int value);
    int value() const;
    void setChangeHandler(std::function<void()> handler);
    void setZeroPad(bool on);

    // Goes on showing the value but takes no change.
    void disable();

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Qt's own repeat has one speed; repeatTimer takes its place.
    void timerEvent(QTimerEvent*) override {}

private:
    void repeatStep();

    SQNumberField* field;
    QTimer repeatTimer;
    int lastDirection = 0;
    int repeatedSteps = 0;
};

// Four spin fields with the ids id + 1 (hours) to id + 4 (frames).
class SQTimecodeField : public QWidget {
public:
    explicit SQTimecodeField(int id);

    void setValue(SQTimecode time);

    // At the rate of the last setValue().
    SQTimecode value() const;

    void setChangeHandler(std::function<void()> handler);

private:
    SQSpinField* hours;
    SQSpinField* minutes;
    SQSpinField* seconds;
    SQSpinField* frames;
    double frameRate = 0.0;
};
