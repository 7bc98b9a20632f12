#pragma once

#include "platform/command_target.h"

#include <QToolButton>

class QPushButton;

// OK, Cancel and Help in a row; each posts its id to the target. OK is the default button.
class SQButtonBar : public QWidget {
public:
    enum Id : int { bar = 19000, ok = 19001, cancel = 19002, help = 19003 };

    explicit SQButtonBar(SQCommandTarget& target);

    QPushButton& button(Id id) const;
};

// A latching button of a fixed size that shows a picture.
class SQCustomButton : public QToolButton {
public:
    SQCustomButton(int id, QSize size, const QImage& face);
};

// A button that shows the bitmap of its own number, or its pressed bitmap while it is held, has the
// text of that number as its fly-over help, and posts the number to the target.
class SQBitmapButton : public QToolButton {
public:
    SQBitmapButton(SQCommandTarget& target, int id);

    // Other bitmaps than the button's own.
    void setFaces(int normalBitmap, int pressedBitmap);
};
