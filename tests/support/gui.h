#pragma once

#include <QEvent>
#include <QWidget>

#include <functional>
#include <stdexcept>

// Handles events until the condition holds; false after a minute without it.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

// Handles what has been posted so far, and what that posts in turn.
void settle();

// The window's descendant of that number and type; throws when there is none.
template <typename Control = QWidget>
Control& control(const QObject& window, int id)
{
    for (QObject* child : window.findChildren<QObject*>(QString::number(id))) {
        if (auto* found = dynamic_cast<Control*>(child))
            return *found;
    }
    throw std::runtime_error("No such control: " + std::to_string(id));
}

// The visible top-level window of that number, or null.
QWidget* shownWindow(int id);

// Runs the steps, which must close the window, as soon as a modal run shows it. The test fails if
// that has not happened by the time this object goes.
class WhenShown {
public:
    WhenShown(int id, std::function<void(QWidget&)> steps);
    ~WhenShown();

    bool hasRun() const { return done; }

private:
    int id;
    bool done = false;
    QObject context;
};

// These send real input events and settle().
void click(const QWidget& window, int id);
void doubleClick(QWidget& widget, QPoint position = {});
void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

// Replaces the text of an entry field, or of the first one inside the control.
void typeInto(const QWidget& window, int id, const QString& text);

// Moves through a drop-down list with the arrow keys.
void chooseEntry(const QWidget& window, int id, int index);

// One mouse event, for the steps of a drag. As in Qt, it goes to the widget that was pressed even
// when the position lies outside it; held are the buttons that are down afterwards.
void sendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = {});
