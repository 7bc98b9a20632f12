#pragma once

#include <QImage>
#include <QProcessEnvironment>

#include <chrono>
#include <functional>
#include <optional>

#include <sys/types.h>

// A process started with posix_spawn. QProcess starts its children in a way that hides the test's
// own locks from ThreadSanitizer afterwards, which then reports races where there are none.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Searches the path for the program. With output, its standard output comes through a pipe;
    // otherwise it shares the test's.
    void start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment, bool withOutput = false);

    // Up to the end of a line, or of the output; empty when nothing comes in time.
    QByteArray readLine(std::chrono::milliseconds patience);
    QByteArray readAll();

    bool isRunning();
    bool waitForEnd(std::chrono::milliseconds patience);
    // The exit code of a process that ended by itself; none for one that a signal ended.
    std::optional<int> exitCode() const;
    pid_t processId() const { return id; }

    // Asks first, so that a server takes its lock file and socket away.
    void stop(std::chrono::milliseconds patience);

private:
    pid_t id = 0;
    int output = -1;
    std::optional<int> status;
};

// A screen of its own with a window manager, on which the real executable is driven by the real
// pointer and keyboard. Points are the screen's. What does not come about throws.
class Desktop {
public:
    Desktop();
    ~Desktop();

    // Both return when the time line is ready for input. A new project takes the first profile.
    void startNewProject();
    void startWithProject(const QString& file);
    // Returns at once.
    void start(const QStringList& arguments);
    // Once the program started so has shown its main window: returns when its time line is ready.
    void findTracks();

    // The programs started from now on get no block of memory larger than
    // MemoryShortage::largestAllocation.
    void shortenMemory();

    // Once the main window takes input again, which it does not while a dialog that it opened is
    // still closing, or while it loads or saves.
    void waitForInput();

    // Through the menu's shortcuts. The project must have no name yet, and no unsaved changes.
    void saveAs(const std::string& name);
    void quit();

    // Through the pop-up menu and the file dialog. Picked up, the clip follows the pointer until a
    // click; inserted, it has been placed at the menu's place.
    void pickUpMedia(const std::string& name, QPoint place);
    void insertMedia(const std::string& name, QPoint place);

    // The inside of the window whose title matches, once it is shown, and once it has the focus.
    QRect waitForWindow(const QString& titlePattern);
    void waitForFocus(const QString& titlePattern);
    void moveWindow(const QString& titlePattern, QPoint topLeft);

    // The middle of a row of the time line, counted from "Va" through both panes, at the zoom of
    // one second and from time zero.
    QPoint pointOn(int row, double seconds) const;

    void moveTo(QPoint point);
    void click(QPoint point, int button = 1);
    void press(QPoint point);
    void release();
    void key(const QString& keys);
    void type(const QString& text);

    // Processor time that the program has used so far, in clock ticks.
    long processorTicks() const;

    QImage screenshot();
    void waitForScreen(const std::function<bool(const QImage&)>& condition);
    void waitForColor(QPoint point, QRgb color);

private:
    void enterFileName(const std::string& name);
    void require(const std::function<bool()>& condition, const QString& what);
    QByteArray run(const QString& command, const QStringList& arguments);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    ChildProcess server;
    ChildProcess windowManager;
    ChildProcess program;
    std::vector<int> rowMiddles;
};

namespace Row {
enum : int { va = 0, fx, vb, v1, v2, v3, aa, ab, a1, a2, a3 };
}

constexpr QRgb trackBackground = 0xFFFFFFEE;
