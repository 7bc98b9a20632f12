#pragma once

#include <QButtonGroup>
#include <QWidget>

#include <functional>

// Eight radio buttons in a ring, for the directions 1 (up) and then clockwise to 8 (up-left).
class SQDirectionPad : public QWidget {
public:
    // onChosen is called for the user's choice only.
    SQDirectionPad(int id, std::function<void(int)> onChosen);

    // A number that is no direction changes nothing.
    void setDirection(int direction);

private:
    QButtonGroup buttons;
};
