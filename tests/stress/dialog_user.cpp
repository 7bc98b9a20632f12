/*
 * Plays a user who meets modal windows without knowing them. A timer looks about every millisecond
 * for the active modal window and gives it one turn, which operates a random control or, once its
 * turns are used up, accepts or cancels it. A turn may open a further window and then does not
 * return until that one is closed, so the windows in the middle of a turn are remembered and left
 * alone. operate() also works without the timer, for a single control.
 */
#include "dialog_user.h"

#include "controls/fields.h"
#include "platform/window_id.h"
#include "support/editor/editor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/qtestkeyboard.h>

#include <iostream>

namespace {

// The count is kept on the window itself, so it goes away with the window and a new one starts
// afresh.
constexpr auto turnsProperty = "turnsLeft";
constexpr int mostTurns = 12;
constexpr int listRowsHeight = 80; // the rest of a list is mostly empty

QPoint pointIn(const QWidget& widget, Dice& dice)
{
    const bool list = dynamic_cast<QAbstractItemView*>(widget.parent());
    const int height = list ? std::min(widget.height(), listRowsHeight) : widget.height();
    // The lower limit of 0 matters for a widget without size, because between(0, -1) would divide
    // by zero.
    return {dice.between(0, std::max(widget.width() - 1, 0)),
            dice.between(0, std::max(height - 1, 0))};
}

void drag(QWidget& widget, QPoint from, QPoint to)
{
    // A press or a move may close the window that the widget is in.
    const QPointer<QWidget> alive(&widget);
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Equal points make a plain click, without a move in between.
    if (alive && to != from)
        sendMouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    if (alive)
        sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, {});
}

// Small ones, so that pictures stay quick to compose.
QString randomNumber(Dice& dice)
{
    // The limit is drawn before the number, so small numbers come up far more often than an even
    // draw up to 120 would give.
    return QString::number(dice.between(0, dice.pick({2, 9, 30, 120})));
}

bool isOperable(const QWidget& widget, const QWidget& window)
{
    // Combo boxes and tab bars have child widgets of their own, so the leaf test would drop them,
    // and they are let in by class name below. The default button is kept out because pressing it
    // is up to leave().
    const bool isLeaf = !widget.findChild<QWidget*>() && !dynamic_cast<const QLabel*>(&widget);
    const auto* button = dynamic_cast<const QPushButton*>(&widget);
    return widget.isVisible() && widget.isEnabled() && widget.window() == &window &&
           (isLeaf || widget.inherits("QComboBox") || widget.inherits("QTabBar")) &&
           !(button && (button->isDefault() || button->text().contains("Help")));
}

std::vector<QWidget*> operableControls(const QWidget& window)
{
    std::vector<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (isOperable(*widget, window))
            controls.push_back(widget);
    }
    return controls;
}

} // namespace

// The control must have a parent unless it is a line edit, since the later tests look at it. For
// text edits the leaf that is found is the viewport, so the keys go to the parent, which is the
// editor.
void operate(QWidget& control, Dice& dice)
{
    if (auto* field = dynamic_cast<QLineEdit*>(&control)) {
        field->selectAll();
        QTest::keyClicks(field, randomNumber(dice));
    } else if (control.parent()->inherits("QPlainTextEdit") ||
               control.parent()->inherits("QTextEdit")) {
        QTest::keyClicks(control.parentWidget(), "Word " + randomNumber(dice));
    } else if (auto* list = dynamic_cast<QComboBox*>(&control)) {
        pressKey(*list, dice.pick({Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End}));
    } else if (auto* button = dynamic_cast<QAbstractButton*>(&control)) {
        button->click();
    } else if (const QPoint from = pointIn(control, dice); dice.oneIn(4)) {
        doubleClick(control, from);
    } else {
        // The point from the condition above is still in scope. On a list it is used for both
        // ends, which makes a click on an item and not a drag.
        const bool list = dynamic_cast<QAbstractItemView*>(control.parent());
        drag(control, from, list || dice.oneIn(2) ? from : pointIn(control, dice));
    }
    settle();
}

DialogUser::DialogUser(unsigned seed, std::string file) : dice(seed), file(std::move(file))
{
    lookSoon();
}

// A new timer each time: one that is still in its handler does not fire in a nested modal run.
void DialogUser::lookSoon()
{
    // The context object ties the timer to this DialogUser: when it is destroyed, a pending shot
    // is dropped and cannot reach a dead object.
    QTimer::singleShot(1, &context, [this] {
        lookSoon();
        look();
    });
}

void DialogUser::look()
{
    QWidget* window = QApplication::activeModalWidget();
    // A failed insertion means that a turn on this window is still running further up the stack.
    if (!window || !inUse.insert(window).second)
        return;
    // Any button of a message box will do. The file is handed out once and then emptied, so a
    // second file dialog is closed without a choice.
    if (auto* box = dynamic_cast<QMessageBox*>(window))
        dice.pick(box->buttons())->click();
    else if (!dynamic_cast<QFileDialog*>(window))
        takeTurn(*window);
    else if (file.empty())
        window->close();
    else
        chooseFile(std::exchange(file, {}))(*window);
    // Uses just the address, as the window may have been deleted during its turn.
    inUse.erase(window);
}

void DialogUser::takeTurn(QWidget& window)
{
    const QVariant noted = window.property(turnsProperty);
    const int turns = noted.isValid() ? noted.toInt() : dice.between(0, mostTurns);
    // Stored before the control is operated, which may close the window. A first draw of 2 gives
    // two turns of operating, then leave() at 0, and Escape at each later look.
    window.setProperty(turnsProperty, turns - 1);
    if (!noted.isValid())
        std::cout << "    window " << idOf(window) << std::endl;

    const std::vector<QWidget*> controls = operableControls(window);
    if (turns > 0 && !controls.empty())
        operate(*dice.pick(controls), dice);
    else if (turns >= 0)
        leave(window);
    else
        pressEscape(window); // it has refused, or is waiting for its workers
}

void DialogUser::leave(QWidget& window)
{
    const auto buttons = window.findChildren<QPushButton*>();
    // Without a default button, and in a quarter of the cases with one, the window is cancelled.
    const auto ok = std::ranges::find_if(buttons, &QPushButton::isDefault);
    if (ok != buttons.end() && !dice.oneIn(4))
        (*ok)->click();
    else
        pressEscape(window);
}
