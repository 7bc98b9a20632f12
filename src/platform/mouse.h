#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QMouseEvent;
class QWidget;

// A press gives down, up and, unless the pointer travelled meanwhile, click. A second press in
// quick succession gives doubleClick and up.
enum class MouseAction { move, down, up, click, doubleClick };

struct SQMouseEvent {
    QWidget* window; // the window under the pointer; null while a drag is outside all of them
    MouseAction action;
    Qt::MouseButton button;
    QPoint position; // from the window's top left corner
    Qt::KeyboardModifiers modifiers;
};

// Reports the mouse events of some windows. They come from the window under the pointer even while
// a button is held, when Qt would keep them with the window that was pressed.
class SQMouseHandler : public QObject {
public:
    explicit SQMouseHandler(std::function<void(const SQMouseEvent&)> handler);

    void handleEventsFor(QWidget& window);
    // A window whose events stay its own. A drag from the others that comes over it is reported as
    // being over it, even where it hides one of them.
    void reportDragsOver(QWidget& window);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void report(QWidget* receiver, MouseAction action, const QMouseEvent& event) const;
    QWidget* windowUnderPointer(const QMouseEvent& event) const;

    std::function<void(const SQMouseEvent&)> handler;
    std::vector<QWidget*> windows;
    std::vector<QWidget*> passedOver;
    QPoint pressedAt;
    bool clickPossible = false;
    bool buttonHeld = false;
};
