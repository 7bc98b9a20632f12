#include "platform/mouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int clickTolerance = 5;

bool travelled(QPoint distance)
{
    return std::abs(distance.x()) > clickTolerance || std::abs(distance.y()) > clickTolerance;
}

} // namespace

SQMouseHandler::SQMouseHandler(std::function<void(const SQMouseEvent&)> handler)
    : handler(std::move(handler))
{
}

void SQMouseHandler::handleEventsFor(QWidget& window)
{
    windows.push_back(&window);
    window.setMouseTracking(true);
    window.installEventFilter(this);
}

void SQMouseHandler::reportDragsOver(QWidget& window)
{
    passedOver.push_back(&window);
}

bool SQMouseHandler::eventFilter(QObject* watched, QEvent* event)
{
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    auto* receiver = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Leave && QApplication::mouseButtons() == Qt::NoButton)
        handler({nullptr,
                 MouseAction::move,
                 Qt::NoButton,
                 receiver->mapFromGlobal(QCursor::pos()),
                 {}});
    if (!mouse || !receiver->isEnabled())
        return false;

    const QPoint pointer = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseMove:
        buttonHeld = mouse->buttons() != Qt::NoButton;
        clickPossible = clickPossible && !travelled(pointer - pressedAt);
        report(receiver, MouseAction::move, *mouse);
        return true;
    case QEvent::MouseButtonPress:
        buttonHeld = false;
        pressedAt = pointer;
        clickPossible = true;
        report(receiver, MouseAction::down, *mouse);
        return true;
    case QEvent::MouseButtonDblClick:
        buttonHeld = clickPossible = false;
        report(receiver, MouseAction::doubleClick, *mouse);
        return true;
    case QEvent::MouseButtonRelease:
        buttonHeld = true;
        report(receiver, MouseAction::up, *mouse);
        if (std::exchange(clickPossible, false))
            report(receiver, MouseAction::click, *mouse);
        return true;
    default: return false;
    }
}

void SQMouseHandler::report(QWidget* receiver, MouseAction action, const QMouseEvent& event) const
{
    QWidget* window = buttonHeld ? windowUnderPointer(event) : receiver;
    const QPoint position =
        (window ? window : receiver)->mapFromGlobal(event.globalPosition().toPoint());
    handler({window, action, event.button(), position, event.modifiers()});
}

// Among all top-level windows, in the order in which they stand on the desktop.
QWidget* SQMouseHandler::windowUnderPointer(const QMouseEvent& event) const
{
    const auto isKnown = [this](QWidget* window) {
        return std::ranges::find(windows, window) != windows.end() ||
               std::ranges::find(passedOver, window) != passedOver.end();
    };
    QWidget* window = QApplication::widgetAt(event.globalPosition().toPoint());
    while (window && !isKnown(window))
        window = window->isWindow() ? nullptr : window->parentWidget();
    return window;
}
