/*
 * Builds a ring of radio buttons whose group ids are the directions, so a toggle hands its
 * direction straight to onChosen, while setDirection() checks a button with the group's signals
 * blocked.
 */
#include "controls/direction_pad.h"

#include "platform/window_id.h"

#include <QRadioButton>

namespace {

struct RingButton {
    int id;
    QPoint topLeft;
};

// The place in this list sets the direction, not the id: 507 comes seventh and reports 7, 506
// reports 8.
constexpr RingButton ring[] = {{500, {33, 6}},  {501, {48, 16}}, {502, {58, 30}}, {503, {48, 42}},
                               {504, {33, 52}}, {505, {18, 42}}, {507, {8, 30}},  {506, {18, 16}}};
constexpr QSize padSize{80, 70};
constexpr QSize buttonSize{14, 14};

} // namespace

SQDirectionPad::SQDirectionPad(int id, std::function<void(int)> onChosen)
{
    withId(id, this);
    setFixedSize(padSize);
    int direction = 0;
    for (const RingButton& place : ring) {
        auto* button = withId(place.id, new QRadioButton(this));
        button->setGeometry({place.topLeft, buttonSize});
        buttons.addButton(button, ++direction);
    }
    connect(&buttons, &QButtonGroup::idToggled,
            [onChosen = std::move(onChosen)](int toggled, bool on) {
                // A choice also toggles the previous button off, which must not be reported.
                if (on)
                    onChosen(toggled);
            });
}

void SQDirectionPad::setDirection(int direction)
{
    const QSignalBlocker notTheUser(buttons);
    if (QAbstractButton* button = buttons.button(direction))
        button->setChecked(true);
}
