/*
 * Finds windows and controls by number and drives them with synthetic input, handling the events
 * that follow before it returns. A modal run blocks the code that started it, so WhenShown works
 * from a timer, which that run's own event loop keeps firing. It therefore has to be created
 * before the action that opens the window.
 */
#include "support/gui.h"

#include "platform/frame.h"
#include "platform/window_id.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Keeps a test whose steps have failed from waiting in the modal run.
void abandon(QWidget& window)
{
    if (auto* frame = dynamic_cast<SQFrame*>(&window))
        frame->postClose();
    else
        window.close();
}

} // namespace

bool waitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Events are handled before each check, and the condition is tried once more after the last
    // sleep, before the deadline counts.
    for (settle(); !condition(); settle()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

void settle()
{
    // A handler may post an event whose handler posts another. The number of rounds is fixed
    // because a window that keeps posting would never fall idle; what is left waits for the next
    // call.
    constexpr int longestChain = 5;
    for (int round = 0; round < longestChain; ++round)
        QApplication::processEvents();
}

QWidget* shownWindow(int id)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && idOf(*window) == id)
            return window;
    }
    return nullptr;
}

WhenShown::WhenShown(int id, std::function<void(QWidget&)> steps) : id(id)
{
    // The context owns the timer, so the timer goes with this object and cannot call back into it
    // later.
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, [this, timer, steps = std::move(steps)] {
        QWidget* window = shownWindow(this->id);
        if (!window)
            return;
        // The steps handle events themselves, and a timer still running would start them a second
        // time.
        timer->stop();
        try {
            steps(*window);
        } catch (const std::exception& error) {
            // An exception must not pass through Qt's event loop, so it becomes a test failure
            // here.
            ADD_FAILURE() << error.what();
        }
        // Set even when the steps failed: the destructor complains only about a window that never
        // appeared.
        done = true;
        if (testing::Test::HasFailure() && window->isVisible())
            abandon(*window);
    });
    timer->start(2ms);
}

WhenShown::~WhenShown()
{
    EXPECT_TRUE(done) << "Window " << id << " was not shown";
}

void click(const QWidget& window, int id)
{
    auto& button = control<QAbstractButton>(window, id);
    // Only the left end of a check box or radio button is sure to be sensitive.
    QTest::mouseClick(&button, Qt::LeftButton, {}, {8, button.height() / 2});
    settle();
}

void doubleClick(QWidget& widget, QPoint position)
{
    // A position of exactly 0, 0 counts as none given and means the middle.
    const QPoint point = position.isNull() ? widget.rect().center() : position;
    // The first click may close the window that the widget is in.
    const QPointer<QWidget> alive(&widget);
    // Qt reports the second press as a double click, so the order is press, release, double click,
    // release.
    for (const auto press : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
        for (const auto type : {press, QEvent::MouseButtonRelease}) {
            if (!alive)
                return;
            const bool down = type != QEvent::MouseButtonRelease;
            sendMouse(widget, type, point, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton);
        }
    }
}

void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(&widget, key, modifiers);
    settle();
}

void typeInto(const QWidget& window, int id, const QString& text)
{
    QWidget& holder = control(window, id);
    auto* field = dynamic_cast<QLineEdit*>(&holder);
    // A control that is no entry field itself, such as an editable drop-down list, may hold one.
    if (!field && !(field = holder.findChild<QLineEdit*>()))
        throw std::runtime_error("No entry field in " + std::to_string(id));
    field->selectAll();
    // Typing replaces the selected text, but an empty text types nothing, so the selection has to
    // be deleted.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    settle();
}

void chooseEntry(const QWidget& window, int id, int index)
{
    auto& list = control<QComboBox>(window, id);
    // From entry 0 to entry 3 this presses Down three times. The limit ends the loop if the list
    // does not follow the keys, and the check below then fails.
    for (int step = 0; step < list.count() && list.currentIndex() != index; ++step)
        pressKey(list, list.currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(list.currentIndex(), index) << "in list " << id;
}

void sendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, held, modifiers);
    // Delivered before the call returns, so the event can live on the stack; settle() then handles
    // whatever the widget posted in response.
    QApplication::sendEvent(&widget, &event);
    settle();
}
