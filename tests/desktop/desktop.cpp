/*
 * Runs an X server, a window manager and the program as child processes, and drives the program
 * with command line tools that move the pointer, press keys and take screenshots. The processes
 * share one environment, which must hold the server's display number before the others start. The
 * steps learn how far the program is by polling window titles, the focus and pixels, and throw
 * when a wait fails. Row positions are read off the screen by findTracks(), which has to come
 * before pointOn().
 */
#include "desktop/desktop.h"

#include "support/gui.h"
#include "support/home.h"
#include "support/memory_shortage.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds patience(60'000);
constexpr int labelColumn = 80;
constexpr int pixelsPerSecond = 80;
constexpr std::size_t rowsOfANewProject = 11;

const QString mainWindowTitle = "^Korvanite/2 .*\\]$";
const QString fileDialogTitle = "^Choose a file$";

// A row lies between two black lines, and is higher than a tool bar's icons are.
std::vector<int> middlesOfRows(const QImage& screen)
{
    std::vector<int> middles;
    int lastLine = 0;
    for (int y = 0; y < screen.height(); ++y) {
        if (screen.pixel(screen.width() - 30, y) != qRgb(0, 0, 0))
            continue;
        // Black lines at 100 and 150 give a row with its middle at 125. Lines inside a solid black
        // area are 1 apart and give none, and the first line found only opens a row.
        if (lastLine > 0 && y - lastLine > 35 && y - lastLine < 70)
            middles.push_back((lastLine + y) / 2);
        lastLine = y;
    }
    return middles;
}

// While the main window is paused for a dialog or a load, its tool bars and their icons are grey; a
// key or a click then does nothing. Some icons have colour whenever it takes input.
bool toolBarsInColor(const QImage& screen, const QRect& window)
{
    constexpr int toolBarsHeight = 100;
    const QRect toolBars =
        QRect(window.topLeft(), QSize(window.width(), toolBarsHeight)) & screen.rect();
    for (int y = toolBars.top(); y <= toolBars.bottom(); ++y) {
        for (int x = toolBars.left(); x <= toolBars.right(); ++x) {
            const QColor color = screen.pixelColor(x, y);
            // Grey has saturation 0. A nearly black pixel can have a high one, as 20, 0, 0 has
            // 255, so the brightness counts too.
            if (color.hsvSaturation() > 150 && color.value() > 100)
                return true;
        }
    }
    return false;
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (isRunning())
        stop(patience);
    if (output >= 0)
        close(output);
}

void ChildProcess::start(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, bool withOutput)
{
    const auto listOf = [](const QStringList& texts) {
        std::vector<QByteArray> list;
        for (const QString& text : texts)
            list.push_back(text.toLocal8Bit());
        return list;
    };
    std::vector<QByteArray> argumentTexts = listOf(QStringList{program} + arguments);
    std::vector<QByteArray> environmentTexts = listOf(environment.toStringList());
    // With a null pointer at the end.
    const auto pointersTo = [](std::vector<QByteArray>& texts) {
        std::vector<char*> pointers;
        for (QByteArray& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    };
    // These point into the two lists above, which must stay unchanged until the spawn call has
    // returned.
    const std::vector<char*> argv = pointersTo(argumentTexts);
    const std::vector<char*> envp = pointersTo(environmentTexts);

    // An object can be started again once its process has ended. The member becomes -1 at once, so
    // that a throw below leaves no closed descriptor for the destructor to close again.
    if (output >= 0)
        close(std::exchange(output, -1));
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withOutput) {
        // The child loses both ends at exec and keeps just the copy on its standard output, since
        // dup2 does not pass the flag on. A write end left open elsewhere would keep readAll()
        // from seeing the end, which is why the test closes its own below.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            throw std::runtime_error("No pipe for " + program.toStdString());
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    }
    const int failure = posix_spawnp(&id, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (withOutput) {
        close(pipeEnds[1]);
        output = pipeEnds[0];
    }
    status.reset();
    if (failure != 0) {
        // With 0, isRunning() says no and stop() sends no signal; kill() with 0 would reach the
        // test's own process group.
        id = 0;
        throw std::runtime_error("Cannot start " + program.toStdString());
    }
}

QByteArray ChildProcess::readLine(std::chrono::milliseconds patience)
{
    QByteArray line;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    char character = 0;
    while (output >= 0 && !line.endsWith('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{output, POLLIN, 0};
        // One deadline covers the whole line, and a timeout below zero would make poll wait
        // without end. Single bytes are read so that nothing after the line is lost to a later
        // read.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0 ||
            read(output, &character, 1) != 1)
            break;
        line += character;
    }
    return line;
}

QByteArray ChildProcess::readAll()
{
    QByteArray all;
    char block[65536];
    for (ssize_t size; output >= 0 && (size = read(output, block, sizeof block)) != 0;) {
        if (size > 0)
            all.append(block, size);
        else if (errno != EINTR)
            break;
    }
    return all;
}

bool ChildProcess::isRunning()
{
    // waitpid reports an end once. Asking again would fail, which would look like a running
    // process below, so the kept status answers from then on.
    if (id == 0 || status)
        return false;
    int result = 0;
    if (waitpid(id, &result, WNOHANG) != id)
        return true;
    status = result;
    return false;
}

std::optional<int> ChildProcess::exitCode() const
{
    if (!status || !WIFEXITED(*status))
        return std::nullopt;
    return WEXITSTATUS(*status);
}

bool ChildProcess::waitForEnd(std::chrono::milliseconds patience)
{
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (isRunning()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void ChildProcess::stop(std::chrono::milliseconds patience)
{
    if (!isRunning())
        return;
    kill(id, SIGTERM);
    if (!waitForEnd(patience)) {
        kill(id, SIGKILL);
        waitForEnd(patience);
    }
}

Desktop::Desktop()
{
    // The server picks a free display number and writes it to descriptor 1, here the pipe, once it
    // is ready for clients. Without -noreset it would reset whenever its last client leaves, and
    // the tools run here come and go.
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-noreset"},
                 environment, true);
    const QByteArray display = server.readLine(patience).trimmed();
    if (display.isEmpty())
        throw std::runtime_error("Waited in vain for the X server");
    environment.insert("DISPLAY", ':' + display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("HOME", QString::fromStdString(absolutePath(".")));
    // XDG_CONFIG_HOME would outrank the HOME set above, and a scale factor would shift the points
    // that the tests click.
    for (const char* ofTheUser : {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "XDG_CONFIG_HOME",
                                  "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME"})
        environment.remove(ofTheUser);
    // No message bus: Qt would otherwise have libdbus launch one for the screen, and libdbus keeps
    // what it read from that to the end, which AddressSanitizer takes for a leak of the program.
    environment.insert("DBUS_SESSION_BUS_ADDRESS",
                       "unix:path=" + QString::fromStdString(absolutePath("no-message-bus")));

    windowManager.start("openbox", {"--sm-disable", "--startup", "touch openbox-is-ready"},
                        environment);
    require([] { return std::filesystem::exists("openbox-is-ready"); }, "the window manager");
}

Desktop::~Desktop()
{
    // The server goes last, as its clients would otherwise lose their connection and end with an
    // error.
    for (ChildProcess* process : {&program, &windowManager, &server})
        process->stop(patience);
}

void Desktop::start(const QStringList& arguments)
{
    program.start("./korvanite", arguments, environment);
}

void Desktop::shortenMemory()
{
    MemoryShortage::addTo(environment);
}

void Desktop::startNewProject()
{
    start({});
    waitForFocus("^Format of the New Project$");
    key("Return");
    findTracks();
}

void Desktop::startWithProject(const QString& file)
{
    start({file});
    findTracks();
}

void Desktop::waitForInput()
{
    const QRect window = waitForWindow(mainWindowTitle);
    waitForScreen([&](const QImage& screen) { return toolBarsInColor(screen, window); });
}

void Desktop::findTracks()
{
    waitForFocus(mainWindowTitle);
    waitForInput();
    // Each look fills rowMiddles anew, so what stays is taken from the screen that showed all 11
    // rows. A half drawn time line is passed over.
    waitForScreen([this](const QImage& screen) {
        rowMiddles = middlesOfRows(screen);
        return rowMiddles.size() == rowsOfANewProject;
    });
}

void Desktop::enterFileName(const std::string& name)
{
    waitForFocus(fileDialogTitle);
    key("ctrl+a");
    type(QString::fromStdString(absolutePath(name)));
    key("Return");
    waitForFocus(mainWindowTitle);
}

void Desktop::saveAs(const std::string& name)
{
    key("ctrl+s");
    enterFileName(name);
    waitForWindow("\\[" + QString::fromStdString(name) + "\\]$");
}

void Desktop::quit()
{
    waitForInput();
    key("ctrl+q");
    require([this] { return !program.isRunning(); }, "the program's end");
    // An end by a signal has no code, and an empty optional differs from 0, so it counts as bad
    // too.
    if (program.exitCode() != 0)
        throw std::runtime_error("The program ended badly");
}

void Desktop::pickUpMedia(const std::string& name, QPoint place)
{
    const QPoint inMenu = place + QPoint(4, 14);
    click(place, 3);
    // The menu shows by covering this pixel, so the place must be on bare track.
    waitForScreen([&](const QImage& screen) { return screen.pixel(inMenu) != trackBackground; });
    key("i");
    enterFileName(name);
}

void Desktop::insertMedia(const std::string& name, QPoint place)
{
    pickUpMedia(name, place);
    const QRgb outline = qRgb(128, 128, 128);
    const QPoint inClip = place + QPoint(10, 10);
    // The step aside makes sure that the pointer moves on to the place. The outline must be seen
    // there before the click, and its going tells that the clip has been placed.
    moveTo(place + QPoint(1, 0));
    moveTo(place);
    waitForColor(inClip, outline);
    click(place);
    waitForScreen([&](const QImage& screen) { return screen.pixel(inClip) != outline; });
}

QRect Desktop::waitForWindow(const QString& titlePattern)
{
    QByteArray id;
    require(
        [&] {
            id = run("xdotool", {"search", "--onlyvisible", "--name", titlePattern}).trimmed();
            return !id.isEmpty();
        },
        "the window " + titlePattern);
    const QString facts = run("xwininfo", {"-id", id.split('\n').front()});
    // Reads the number after a name, as 64 from "Width: 64"; no match gives 0. The match heeds
    // case, so "Border width" is not taken for "Width".
    const auto fact = [&](const QString& name) {
        return QRegularExpression(name + ": +(-?\\d+)").match(facts).captured(1).toInt();
    };
    return {fact("Absolute upper-left X"), fact("Absolute upper-left Y"), fact("Width"),
            fact("Height")};
}

void Desktop::waitForFocus(const QString& titlePattern)
{
    require(
        [&] {
            const QString title = run("xdotool", {"getwindowfocus", "getwindowname"}).trimmed();
            return title.contains(QRegularExpression(titlePattern));
        },
        "the focus in " + titlePattern);
}

void Desktop::moveWindow(const QString& titlePattern, QPoint topLeft)
{
    const QRect inside = waitForWindow(titlePattern);
    const QByteArray id =
        run("xdotool", {"search", "--onlyvisible", "--name", titlePattern}).split('\n').front();
    run("xdotool", {"windowmove", id, QString::number(topLeft.x()), QString::number(topLeft.y())});
    // Compared with the old corner, not with topLeft, since the inside starts below the title bar.
    // A move to where the window already stands would therefore wait in vain.
    require([&] { return waitForWindow(titlePattern).topLeft() != inside.topLeft(); },
            "the window " + titlePattern + " in its new place");
}

QPoint Desktop::pointOn(int row, double seconds) const
{
    // One second gives x = 80 + 80 = 160. The row lookup throws when findTracks() has not filled
    // the list.
    return {labelColumn + qRound(seconds * pixelsPerSecond), rowMiddles.at(row)};
}

void Desktop::moveTo(QPoint point)
{
    run("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
}

void Desktop::click(QPoint point, int button)
{
    moveTo(point);
    run("xdotool", {"click", QString::number(button)});
}

void Desktop::press(QPoint point)
{
    moveTo(point);
    run("xdotool", {"mousedown", "1"});
}

void Desktop::release()
{
    run("xdotool", {"mouseup", "1"});
}

void Desktop::key(const QString& keys)
{
    run("xdotool", {"key", keys});
}

void Desktop::type(const QString& text)
{
    run("xdotool", {"type", text});
}

long Desktop::processorTicks() const
{
    QFile stat(QString("/proc/%1/stat").arg(program.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        throw std::runtime_error("The program has gone");
    // The name in brackets may hold blanks; user and system time are the 12th and 13th fields
    // after it.
    const QByteArray line = stat.readAll();
    // Starts from the last bracket, as the name may hold brackets too; the 2 skips that bracket
    // and the blank.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.at(11).toLong() + fields.at(12).toLong();
}

QImage Desktop::screenshot()
{
    return QImage::fromData(run("import", {"-silent", "-window", "root", "-depth", "8", "ppm:-"}));
}

void Desktop::waitForScreen(const std::function<bool(const QImage&)>& condition)
{
    // Each try gets a new screenshot. The condition runs many times, so it may move the pointer or
    // keep state between tries, as findTracks() does.
    require([&] { return condition(screenshot()); }, "a change on the screen");
}

void Desktop::waitForColor(QPoint point, QRgb color)
{
    require([&] { return screenshot().pixel(point) == color; },
            QString("%1 at %2, %3").arg(QColor(color).name()).arg(point.x()).arg(point.y()));
}

void Desktop::require(const std::function<bool()>& condition, const QString& what)
{
    if (!waitUntil(condition))
        throw std::runtime_error("Waited in vain for " + what.toStdString());
}

QByteArray Desktop::run(const QString& command, const QStringList& arguments)
{
    ChildProcess process;
    process.start(command, arguments, environment, true);
    // Read before waiting: a screenshot has 1280 * 1024 * 3 = 3932160 bytes, more than a pipe
    // holds by default, so the tool cannot end until they are taken. The exit code is not looked
    // at; a window search without a match shows as empty output.
    const QByteArray output = process.readAll();
    process.waitForEnd(patience);
    return output;
}
