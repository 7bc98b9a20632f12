#pragma once

#include "core/color.h"

#include <QWidget>

#include <functional>

// A sunken 20 x 20 field of one colour that opens the colour picker, also from the keyboard.
class SQColorSwatch : public QWidget {
public:
    enum class Opens { onClick, onDoubleClick };

    // onPicked is called when the user has accepted a colour.
    SQColorSwatch(int id, Opens opens, std::function<void(SQColor)> onPicked);

    void setColor(SQColor color);
    SQColor color() const;
};
