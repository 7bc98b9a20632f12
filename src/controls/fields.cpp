/*
 * Implements number entry in three layers: a text field read as a whole number within a range, a
 * spin box that wraps such a field and adds arrows with a two-speed repeat, and a time code made
 * of four spin boxes. The text is the only store of a number: value() parses and clamps it anew at
 * each call, so what is shown may lie outside the range until Enter, a step or leaving the field
 * rewrites it. Typing and steps reach the change handler through reportChange(), which setValue()
 * does not call.
 */
#include "controls/fields.h"

#include "controls/widgets.h"
#include "platform/window_id.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleOptionSpinBox>
#include <QValidator>

#include <algorithm>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

constexpr int roomAroundDigits = 10;
constexpr int numberFieldIdOffset = 10000;

constexpr auto firstRepeatDelay = 500ms;
constexpr auto slowRepeatDelay = 70ms;
constexpr auto fastRepeatDelay = 10ms;
constexpr int slowRepeats = 20;

// Added to a time-code field's id.
enum { hoursPart = 1, minutesPart, secondsPart, framesPart, firstColon, secondColon, point };
constexpr int timeDigits = 2;
constexpr int highestTwoDigits = 99;
constexpr int lastOfSixty = 59;
constexpr int timePartSpacing = 2;

SQSpinField* makeTimePart(int id, int maximum)
{
    auto* part = new SQSpinField(id, 0, maximum, timeDigits);
    part->setZeroPad(true);
    return part;
}

QLabel* makeSeparator(int id, const char* mark)
{
    QLabel* label = makeValueLabel(id);
    label->setText(mark);
    return label;
}

// Drops what a number cannot hold from what is typed or pasted, so that "1x2-" becomes "12".
class NumberCharacters : public QValidator {
public:
    NumberCharacters(QObject* parent, std::function<bool()> signAllowed)
        : QValidator(parent), signAllowed(std::move(signAllowed))
    {
    }

    State validate(QString& input, int& position) const override
    {
        // Asked at each check, so a later setRange() takes effect without a new validator.
        const bool withSign = signAllowed();
        QString kept;
        int keptBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar character = input[i];
            if ((character >= '0' && character <= '9') || (withSign && character == '-')) {
                kept.append(character);
                // Keeps the cursor beside the same digit: with "1x2-" and the cursor at 3, two
                // kept characters lie before it, so it moves to 2.
                keptBeforeCursor += i < position ? 1 : 0;
            }
        }
        input = kept;
        position = keptBeforeCursor;
        return Acceptable;
    }

private:
    std::function<bool()> signAllowed;
};

} // namespace

SQNumberField::SQNumberField(int id, int minimum, int maximum, int digits)
    : minimum(minimum), maximum(maximum)
{
    withId(id, this);
    setMaxLength(digits);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is still empty and counts as 0, so this shows 0 or the bound nearest to it: a range
    // of 5 to 20 starts at 5.
    setValue(value());
    connect(this, &QLineEdit::textEdited, [this] { reportChange(); });
}

void SQNumberField::setRange(int newMinimum, int newMaximum)
{
    // The text stays as it is; value() clamps it to the new range from now on.
    minimum = newMinimum;
    maximum = newMaximum;
}

void SQNumberField::setValue(int value)
{
    const QString digits = QString::number(value).rightJustified(zeroPad ? 2 : 1, '0');
    // Setting equal text again would move the cursor to the end and drop the selection.
    if (digits != text())
        setText(digits);
}

int SQNumberField::value() const
{
    // Parsing stops at the first character that does not fit, and nothing usable gives 0. In a
    // range of 1 to 50, "12a" counts as 12, an empty text as 1 and "99" as 50.
    const long long typed = std::strtoll(text().toUtf8().constData(), nullptr, 10);
    // std::clamp needs its bounds in order; should the maximum lie below the minimum, the result
    // is the minimum.
    return static_cast<int>(std::clamp<long long>(typed, minimum, std::max(minimum, maximum)));
}

void SQNumberField::setChangeHandler(std::function<void()> handler)
{
    changeHandler = std::move(handler);
}

void SQNumberField::setZeroPad(bool on)
{
    zeroPad = on;
    setValue(value());
}

void SQNumberField::step(int direction)
{
    if (isReadOnly())
        return;
    const int current = value();
    // Only the sign of direction matters, so a step of 10 still moves by one. In 0 to 59, up from
    // 59 shows 0 and down from 0 shows 59.
    if (direction > 0)
        setValue(current >= maximum ? minimum : current + 1);
    else
        setValue(current <= minimum ? maximum : current - 1);
    // setText() emits no textEdited, so a step has to report itself.
    reportChange();
}

void SQNumberField::acceptOnlyNumberCharacters()
{
    setValidator(new NumberCharacters(this, [this] { return minimum < 0; }));
}

QSize SQNumberField::sizeHint() const
{
    const int digitsWidth = fontMetrics().horizontalAdvance(QString(maxLength(), '0'));
    return {digitsWidth + roomAroundDigits, QLineEdit::sizeHint().height()};
}

void SQNumberField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up) {
        step(+1);
        return;
    }
    if (event->key() == Qt::Key_Down) {
        step(-1);
        return;
    }
    // Enter shows what the text counts as; the window decides what else it does.
    if (isEnterKey(*event))
        setValue(value());
    QLineEdit::keyPressEvent(event);
}

// Shows what the text counts as, once the user has moved on.
void SQNumberField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Opening a menu or switching to another window is not moving on, so half-typed text stays for
    // the user's return.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setValue(value());
}

void SQNumberField::reportChange() const
{
    if (changeHandler)
        changeHandler();
}

SQSpinField::SQSpinField(int id, int minimum, int maximum, int digits)
    : field(new SQNumberField(id + numberFieldIdOffset, minimum, maximum, digits))
{
    withId(id, this);
    // The spin box becomes the field's parent here and deletes it.
    setLineEdit(field);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repeatTimer.callOnTimeout([this] { repeatStep(); });
}

void SQSpinField::setRange(int minimum, int maximum)
{
    field->setRange(minimum, maximum);
}

void SQSpinField::setValue(int value)
{
    field->setValue(value);
}

int SQSpinField::value() const
{
    return field->value();
}

void SQSpinField::setChangeHandler(std::function<void()> handler)
{
    field->setChangeHandler(std::move(handler));
}

void SQSpinField::setZeroPad(bool on)
{
    field->setZeroPad(on);
}

void SQSpinField::disable()
{
    setReadOnly(true);
    // Replaces half-typed text by what it counts as, since the user can no longer finish it.
    setValue(value());
}

void SQSpinField::stepBy(int steps)
{
    // mousePressEvent() reads this after the base class returns, to learn whether an arrow was hit
    // and which way to repeat.
    lastDirection = steps;
    if (steps != 0)
        field->step(steps);
}

QSize SQSpinField::sizeHint() const
{
    ensurePolished();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    // The style adds room for the frame and arrows to what the digits need.
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, field->sizeHint(), this);
}

QAbstractSpinBox::StepEnabled SQSpinField::stepEnabled() const
{
    // Both arrows stay live at the bounds because step() wraps around.
    return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled;
}

// The spin box takes Enter before its entry field sees it.
void SQSpinField::keyPressEvent(QKeyEvent* event)
{
    if (isEnterKey(*event))
        setValue(value()); // as the entry field does
    QAbstractSpinBox::keyPressEvent(event);
}

void SQSpinField::mousePressEvent(QMouseEvent* event)
{
    repeatTimer.stop();
    lastDirection = repeatedSteps = 0;
    QAbstractSpinBox::mousePressEvent(event); // steps once if an arrow was hit
    if (lastDirection != 0)
        repeatTimer.start(firstRepeatDelay);
}

void SQSpinField::mouseReleaseEvent(QMouseEvent* event)
{
    repeatTimer.stop();
    QAbstractSpinBox::mouseReleaseEvent(event);
}

void SQSpinField::hideEvent(QHideEvent* event)
{
    // A field hidden while an arrow is held might not get the release that ends the repeat.
    repeatTimer.stop();
    QAbstractSpinBox::hideEvent(event);
}

void SQSpinField::repeatStep()
{
    // A field that was disabled meanwhile never hears of the release.
    if (!isEnabled()) {
        repeatTimer.stop();
        return;
    }
    // The first repeat comes 500 ms after the press, the second to twentieth 70 ms apart and later
    // ones 10 ms apart. Starting the timer before the step lets a change handler that hides the
    // field still stop it.
    repeatTimer.start(++repeatedSteps < slowRepeats ? slowRepeatDelay : fastRepeatDelay);
    field->step(lastDirection);
}

SQTimecodeField::SQTimecodeField(int id)
    : hours(makeTimePart(id + hoursPart, highestTwoDigits)),
      minutes(makeTimePart(id + minutesPart, lastOfSixty)),
      seconds(makeTimePart(id + secondsPart, lastOfSixty)),
      frames(makeTimePart(id + framesPart, highestTwoDigits))
{
    withId(id, this);
    // The parts were made without a parent; adding them to this widget's layout gives them one.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(timePartSpacing);
    row->addWidget(hours);
    row->addWidget(makeSeparator(id + firstColon, ":"));
    row->addWidget(minutes);
    row->addWidget(makeSeparator(id + secondColon, ":"));
    row->addWidget(seconds);
    row->addWidget(makeSeparator(id + point, "."));
    row->addWidget(frames);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SQTimecodeField::setValue(SQTimecode time)
{
    frameRate = time.frameRate;
    // A whole rate of 25 allows frames 0 to 24; a rate of 0 allows only frame 0.
    frames->setRange(0, std::max(time.wholeRate() - 1, 0));
    hours->setValue(time.hours);
    minutes->setValue(time.minutes);
    seconds->setValue(time.seconds);
    frames->setValue(time.frames);
}

SQTimecode SQTimecodeField::value() const
{
    SQTimecode time(hours->value(), minutes->value(), seconds->value(), frames->value(),
                    static_cast<int>(frameRate));
    // The constructor got the rate cut to a whole number, 29 for 29.97, so the exact one is put
    // back.
    time.frameRate = frameRate;
    return time;
}

void SQTimecodeField::setChangeHandler(std::function<void()> handler)
{
    for (SQSpinField* part : {hours, minutes, seconds, frames})
        part->setChangeHandler(handler);
}
