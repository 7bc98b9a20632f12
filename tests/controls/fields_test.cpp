/*
 * Types, presses keys and holds arrows in number, spin and timecode fields, and checks the value,
 * the text and the number of reported changes. Shown puts a field into an active window and counts
 * the calls of its change handler. The value is kept within the range while the user types, but
 * the text may differ from it until the field is left. The text box inside a compound field has
 * the field's number plus 10000.
 */
#include "controls/fields.h"
#include "support/gui.h"

#include <QHBoxLayout>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// One field in a window that has the keyboard.
template <typename Field>
struct Shown {
    explicit Shown(Field* made) : field(*made)
    {
        (new QHBoxLayout(&window))->addWidget(made);
        // A second field gives the Tab key somewhere to go, so that the tested field can lose the
        // keyboard.
        window.layout()->addWidget(new QLineEdit);
        field.setChangeHandler([this] { ++changes; });
        window.show();
        EXPECT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    }

    QString textOf(int id) const { return control<QLineEdit>(window, id).text(); }

    int changes = 0;
    QWidget window;
    Field& field;
};

enum class Arrow { up, down };

QPoint placeOf(const SQSpinField& field, Arrow arrow)
{
    // The arrows sit one above the other at the right edge, so the point is measured from that
    // edge and from the top or bottom.
    return {field.width() - 6, arrow == Arrow::up ? 4 : field.height() - 4};
}

void hold(SQSpinField& field, Arrow arrow)
{
    sendMouse(field, QEvent::MouseButtonPress, placeOf(field, arrow), Qt::LeftButton,
              Qt::LeftButton);
}

void release(SQSpinField& field, Arrow arrow)
{
    sendMouse(field, QEvent::MouseButtonRelease, placeOf(field, arrow), Qt::LeftButton, {});
}

} // namespace

TEST(NumberField, ReadsAsMuchAsFormsANumberWithinItsRange)
{
    Shown shown(new SQNumberField(1, -40, 300, 11));
    // Reading stops at the first character that does not fit, as in "12x4", and nothing readable
    // counts as 0. "010" is decimal, and a number too large even for an int still ends at 300.
    const std::pair<QString, int> cases[] = {{"25", 25},  {"12x4", 12},        {"abc", 0},
                                             {"", 0},     {"-7", -7},          {"-99", -40},
                                             {"010", 10}, {"99999999999", 300}};
    for (const auto& [typed, value] : cases) {
        typeInto(shown.window, 1, typed);
        EXPECT_EQ(shown.field.value(), value) << typed.toStdString();
    }
    // Leaving the field writes the value back over the 99999999999 typed last.
    pressKey(shown.field, Qt::Key_Tab);
    EXPECT_EQ(shown.textOf(1), "300");
}

TEST(NumberField, ReportsTheUsersChangesOnlyAndKeepsToItsDigits)
{
    Shown shown(new SQNumberField(1, 1, 10, 2));
    shown.field.setValue(5);
    shown.field.setRange(1, 99);
    EXPECT_EQ(shown.changes, 0);
    typeInto(shown.window, 1, "42");
    // One change for each digit typed. Setting the value or the range in code reports none.
    EXPECT_EQ(shown.changes, 2);
    typeInto(shown.window, 1, "123");
    // The field takes two digits, so the 3 is dropped.
    EXPECT_EQ(shown.field.value(), 12);
}

TEST(SpinField, KeysAndArrowsStepAndWrapAround)
{
    Shown shown(new SQSpinField(1, 3, 9, 1));
    SQSpinField& field = shown.field;
    // The field starts at its lower end, 3, so one step down wraps to 9 and one step up wraps
    // back.
    pressKey(field, Qt::Key_Down);
    EXPECT_EQ(field.value(), 9);
    pressKey(field, Qt::Key_Up);
    EXPECT_EQ(field.value(), 3);
    pressKey(field, Qt::Key_Up);
    EXPECT_EQ(shown.textOf(10001), "4");

    std::vector<int> values;
    field.setChangeHandler([&] { values.push_back(field.value()); });
    hold(field, Arrow::down);
    release(field, Arrow::down);
    ASSERT_FALSE(values.empty());
    // Only the first value is certain, 4 less 1. On a slow machine the arrow may repeat before the
    // release arrives.
    EXPECT_EQ(values.front(), 3);
}

TEST(SpinField, HeldArrowRepeatsAfterAPauseUntilItIsReleased)
{
    Shown shown(new SQSpinField(1, 0, 99999, 5));
    SQSpinField& field = shown.field;
    std::vector<std::chrono::steady_clock::time_point> steps;
    field.setChangeHandler([&] { steps.push_back(std::chrono::steady_clock::now()); });
    hold(field, Arrow::up);
    // Starting at 0 in steps of one, a value above 25 means at least 26 entries, so the indexes
    // below exist.
    ASSERT_TRUE(waitUntil([&] { return field.value() > 25; }));
    release(field, Arrow::up);
    // Lower bounds only, since a busy machine is slower.
    EXPECT_GE(steps[1] - steps[0], 400ms);
    // The first step comes with the press, the next after 400 ms, and the 19 that lead to
    // steps[20] are at least 60 ms apart: 1540 ms in all.
    EXPECT_GE(steps[20] - steps[0], 400ms + 19 * 60ms);

    const int reached = field.value();
    // Longer than one repeat, so a timer that was still running would be due when settle runs the
    // events.
    std::this_thread::sleep_for(100ms);
    settle();
    EXPECT_EQ(field.value(), reached);
}

TEST(SpinField, DisabledOneShowsItsValueInRangeAndTakesNoChange)
{
    Shown shown(new SQSpinField(1, 0, 50, 2));
    shown.field.setValue(77);
    shown.field.disable();
    pressKey(shown.field, Qt::Key_Up);
    typeInto(shown.window, 1, "3");
    hold(shown.field, Arrow::down);
    release(shown.field, Arrow::down);
    // 77 was cut to 50 when it was set. The key, the typing and the arrow then changed nothing.
    EXPECT_EQ(shown.textOf(10001), "50");
    EXPECT_EQ(shown.changes, 0);
}

TEST(TimecodeField, ShowsFourPaddedPartsAndLimitsTheFramesByTheRate)
{
    Shown shown(new SQTimecodeField(100));
    // The last number is the frame rate. At 25 the frames run from 0 to 24, so the 30 typed below
    // becomes 24, just as 75 minutes become 59.
    shown.field.setValue({0, 1, 2, 3, 25});
    EXPECT_EQ(shown.textOf(10101) + shown.textOf(10102) + shown.textOf(10103) + shown.textOf(10104),
              "00010203");
    EXPECT_EQ(shown.changes, 0);

    typeInto(shown.window, 101, "7");
    typeInto(shown.window, 102, "75");
    typeInto(shown.window, 104, "30");
    EXPECT_EQ(shown.field.value().toTextWithRate(), "7:59:02.24.25");
    // One digit of hours, two of minutes and two of frames.
    EXPECT_EQ(shown.changes, 5);
}
