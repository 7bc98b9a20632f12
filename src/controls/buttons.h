#pragma once

#include "platform/command_target.h"

#include <QToolButton>

#include <map>
#include <optional>

class QHBoxLayout;
class QPushButton;

// OK, Cancel and Help in a row; each posts its Id to the target. OK is the default button.
class SQButtonBar : public QWidget {
public:
    enum Id : int { bar = 19000, ok = 19001, cancel = 19002, help = 19003 };

    // For a dialog whose buttons have numbers of their own. They post the same commands.
    struct Numbers {
        int bar;
        int ok;
        std::optional<int> cancel = {};
        std::optional<int> help = {};
    };

    explicit SQButtonBar(SQCommandTarget& target);
    SQButtonBar(SQCommandTarget& target, const Numbers& numbers);

    QPushButton& button(Id id) const;

    // A further button, at the other end of the row.
    void addButton(QPushButton* further);

private:
    QHBoxLayout* furtherButtons;
    std::map<Id, QPushButton*> buttons;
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

private:
    void showFace();

    int normalFace = 0;
    int pressedFace = 0;
};
