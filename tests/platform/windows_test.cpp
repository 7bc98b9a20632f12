/*
 * Exercises the window layer with real widgets: drawing from a worker, commands between threads,
 * closing with work still running, overtaken jobs, mouse reports and window places. Input is sent
 * by the test itself, and settle() stands between an action and the checks on what it brought
 * about. Where threads meet, events or a join fix the order, so the expected lists are exact and
 * do not depend on timing.
 */
#include "platform/desktop.h"
#include "platform/frame.h"
#include "platform/mouse.h"
#include "platform/surface.h"
#include "support/gui.h"

#include <gtest/gtest.h>

namespace {

// Writes into a list owned by the test, so what arrived can still be read after the recorder
// itself has been destroyed.
struct Recorder : SQCommandTarget {
    explicit Recorder(std::vector<int>& commands) : commands(commands) {}

    bool handleCommand(int command) override
    {
        commands.push_back(command);
        return true;
    }

    std::vector<int>& commands;
};

// A frame with a worker that is still busy: closing goes through the two-pass close, whose work
// waits until the test posts workDone.
struct BusyFrame : SQFrame {
    BusyFrame() : SQFrame(1, nullptr) {}

    bool handleClose() override
    {
        return twoPassClose.request(*this, [this] { workDone.waitAndReset(); });
    }

    // Declared before twoPassClose and therefore destroyed after it, since the close's callback
    // waits on this event.
    SQEvent workDone;
    SQTwoPassClose twoPassClose;
};

} // namespace

TEST(Surface, ShowsAWorkersDrawingWithoutAskingForAPaint)
{
    SQSurface surface(1, nullptr, Qt::white);
    int paints = 0;
    surface.setPaintHandler([&] { ++paints; });
    // The marks go on the image being shown, not on the surface's own: pixel (1, 1) is blue in the
    // window below but still red in the image the worker filled.
    surface.setMarksHandler([](QImage& shown) { shown.setPixel(1, 1, qRgb(0, 0, 255)); });
    surface.resize(40, 30);
    surface.show();
    settle();
    EXPECT_EQ(paints, 1);

    // The access object lives until the end of the statement, and the join ends the thread before
    // the window is grabbed.
    std::jthread([&] { SQSurface::Access(surface).image().fill(Qt::red); }).join();
    settle();
    const QImage window = surface.grab().toImage();
    EXPECT_EQ(window.pixel(20, 20), qRgb(255, 0, 0));
    EXPECT_EQ(window.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(SQSurface::Access(surface).image().pixel(1, 1), qRgb(255, 0, 0));
    // Still one paint: the red came to the window from the image, without the paint handler. Only
    // the new size further down asks for a second one.
    EXPECT_EQ(paints, 1);

    surface.resize(50, 30);
    settle();
    EXPECT_EQ(paints, 2);
}

TEST(Commands, ArriveInOrderAndAreDroppedWithTheirWindow)
{
    std::vector<int> commands;
    Recorder staying(commands);
    // Optional, so that this target can be destroyed while its command is still waiting.
    std::optional<Recorder> leaving(commands);
    std::jthread([&] {
        staying.postCommand(1);
        leaving->postCommand(2);
        staying.postCommand(3);
    }).join();
    // The three posted commands are already queued, yet 0 comes first in the list because sending
    // does not wait its turn. Command 2 is lost with its target, which leaves 0, 1, 3.
    staying.sendCommand(0);
    leaving.reset();
    settle();
    EXPECT_EQ(commands, (std::vector{0, 1, 3}));
}

TEST(Frame, StaysOpenUntilItsWorkersHaveEnded)
{
    BusyFrame frame;
    // These steps have to be set up before runModal(), which does not return until the frame is
    // closed. Neither the close nor Escape may hide the window while the work is unfinished;
    // posting workDone lets the close go through.
    const WhenShown steps(1, [&](QWidget& window) {
        window.close();
        pressKey(window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        frame.workDone.post();
    });
    frame.runModal();
    EXPECT_FALSE(frame.isVisible());
}

TEST(CatchUpThread, SkipsWhatWasOvertakenAndEndsOnTheLast)
{
    std::vector<int> done;
    // Declared before the thread, so they outlive the jobs that use them.
    SQEvent started, release, last;
    SQCatchUpThread thread;
    thread.request([&] {
        started.post();
        release.waitAndReset();
    });
    // The first job must be running before the others are requested, otherwise it could be
    // overtaken itself and never post.
    started.waitAndReset();
    for (int position = 1; position <= 3; ++position) {
        // The position is captured by value, as the loop has moved on by the time the job runs.
        // Requests 1 and 2 are replaced while the first job is held, so only 3 is left to run.
        thread.request([&, position] {
            done.push_back(position);
            last.post();
        });
    }
    release.post();
    last.waitAndReset();
    // Ends the thread before the list is read here.
    thread.cancelAndWait();
    EXPECT_EQ(done, std::vector{3});
}

TEST(Mouse, EventsComeFromTheWindowUnderThePointerWhileAButtonIsHeld)
{
    QWidget frame;
    QWidget upper(&frame), lower(&frame);
    frame.resize(100, 100);
    upper.setGeometry(0, 0, 100, 50);
    lower.setGeometry(0, 50, 100, 50);
    frame.show();
    settle();

    using Seen = std::tuple<QWidget*, MouseAction, int>;
    std::vector<Seen> seen;
    SQMouseHandler handler([&](const SQMouseEvent& event) {
        seen.emplace_back(event.window, event.action, event.position.y());
    });
    handler.handleEventsFor(upper);
    handler.handleEventsFor(lower);

    using enum MouseAction;
    sendMouse(upper, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(upper, QEvent::MouseMove, {10, 300}, Qt::NoButton, Qt::LeftButton);
    sendMouse(upper, QEvent::MouseButtonRelease, {10, 70}, Qt::LeftButton, {});
    ::doubleClick(lower, {5, 5});
    // Positions are relative to the reported window: the release at y 70 of the upper one falls
    // into the lower one, which begins at 50, and so becomes 20. The move to 300 lies outside the
    // frame and has no window. The press began in the other window, so that release brings no
    // click, while the double click does report one after its first release.
    EXPECT_EQ(seen, (std::vector<Seen>{{&upper, down, 10},
                                       {nullptr, move, 300},
                                       {&lower, up, 20},
                                       {&lower, down, 5},
                                       {&lower, up, 5},
                                       {&lower, click, 5},
                                       {&lower, doubleClick, 5},
                                       {&lower, up, 5}}));
}

// A window that floats over the pressed one hides it from the pointer, whether its own events are
// reported or not.
TEST(Mouse, ADragOverAnotherTopLevelWindowIsOverThatWindow)
{
    QWidget frame;
    QWidget pane(&frame);
    frame.setGeometry(100, 100, 200, 100);
    pane.setGeometry(0, 0, 200, 100);
    // As tool windows these two have the frame as parent but are placed in screen coordinates.
    QWidget floating(&frame, Qt::Tool);
    QWidget stranger(&frame, Qt::Tool);
    floating.setGeometry(150, 100, 50, 50);
    stranger.setGeometry(150, 150, 50, 50);
    for (QWidget* window : {&frame, &floating, &stranger})
        window->show();
    settle();

    using Seen = std::tuple<QWidget*, MouseAction, QPoint>;
    std::vector<Seen> seen;
    SQMouseHandler handler([&](const SQMouseEvent& event) {
        seen.emplace_back(event.window, event.action, event.position);
    });
    handler.handleEventsFor(pane);
    handler.reportDragsOver(floating);

    using enum MouseAction;
    sendMouse(pane, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    for (const QPoint point : {QPoint(60, 10), QPoint(60, 60), QPoint(10, 60)})
        sendMouse(pane, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    sendMouse(pane, QEvent::MouseButtonRelease, {70, 20}, Qt::LeftButton, {});
    // The pane's origin is at (100, 100) on the screen. Its point (60, 10) is therefore (160,
    // 110), which is (10, 10) in the floating window at (150, 100). The point (60, 60) meets the
    // stranger, which was not registered, so there is no window and the pane's own coordinates
    // stay.
    EXPECT_EQ(seen, (std::vector<Seen>{{&pane, down, {10, 10}},
                                       {&floating, move, {10, 10}},
                                       {nullptr, move, {60, 60}},
                                       {&pane, move, {10, 60}},
                                       {&floating, up, {20, 20}}}));
}

TEST(Desktop, PlacesCountFromTheBottomAndStayOnTheScreen)
{
    QWidget window;
    restorePlace(window, {100, 24, 300, 200});
    // A distance of 24 from the bottom and a height of 200 put the top at 800 on a screen 1024
    // high.
    EXPECT_EQ(window.geometry(), QRect(100, 1024 - 24 - 200, 300, 200));
    EXPECT_EQ(placeOf(window), (SQWindowPlace{100, 24, 300, 200}));

    // Plain sums with these numbers would overflow, for example 1024 minus INT32_MIN, so a place
    // has to be limited before it is converted.
    restorePlace(window, {INT32_MAX, INT32_MIN, 300, INT32_MAX});
    EXPECT_TRUE(desktopArea().contains(window.geometry()));
}
