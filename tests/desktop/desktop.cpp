#include "desktop/desktop.h"

#include "support/gui.h"
#include "support/home.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int patienceMs = 60'000;
constexpr int labelColumn = 80;
constexpr int pixelsPerSecond = 80;
constexpr std::size_t rowsOfANewProject = 11;

const QString mainWindowTitle = "^Korvanite/2 .*\\]$";
const QString fileDialogTitle = "^Choose a file$";

// Asks first, so that the server takes its lock file and socket away.
void stop(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(patienceMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// A row lies between two black lines, and is higher than a tool bar's icons are.
std::vector<int> middlesOfRows(const QImage& screen)
{
    std::vector<int> middles;
    int lastLine = 0;
    for (int y = 0; y < screen.height(); ++y) {
        if (screen.pixel(screen.width() - 30, y) != qRgb(0, 0, 0))
            continue;
        if (lastLine > 0 && y - lastLine > 35 && y - lastLine < 70)
            middles.push_back((lastLine + y) / 2);
        lastLine = y;
    }
    return middles;
}

} // namespace

Desktop::Desktop()
{
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-noreset"});
    require([this] { return server.canReadLine(); }, "the X server");
    environment.insert("DISPLAY", ':' + server.readLine().trimmed());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("HOME", QString::fromStdString(absolutePath(".")));
    for (const char* ofTheUser : {"WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "XDG_CONFIG_HOME",
                                  "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME"})
        environment.remove(ofTheUser);

    windowManager.setProcessEnvironment(environment);
    windowManager.start("openbox", {"--sm-disable", "--startup", "touch openbox-is-ready"});
    require([] { return std::filesystem::exists("openbox-is-ready"); }, "the window manager");
}

Desktop::~Desktop()
{
    for (QProcess* process : {&program, &windowManager, &server}) {
        if (process->state() != QProcess::NotRunning)
            stop(*process);
    }
}

void Desktop::start(const QStringList& arguments)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start("./korvanite", arguments);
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

void Desktop::findTracks()
{
    waitForFocus(mainWindowTitle);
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
    key("ctrl+q");
    require([this] { return program.state() == QProcess::NotRunning; }, "the program's end");
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        throw std::runtime_error("The program ended badly");
}

void Desktop::insertMedia(const std::string& name, QPoint place)
{
    const QPoint inMenu = place + QPoint(4, 14);
    click(place, 3);
    waitForScreen([&](const QImage& screen) { return screen.pixel(inMenu) != trackBackground; });
    key("i");
    enterFileName(name);

    const QRgb outline = qRgb(128, 128, 128);
    const QPoint inClip = place + QPoint(10, 10);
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

QPoint Desktop::pointOn(int row, double seconds) const
{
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
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.at(11).toLong() + fields.at(12).toLong();
}

QImage Desktop::screenshot()
{
    return QImage::fromData(run("import", {"-silent", "-window", "root", "-depth", "8", "ppm:-"}));
}

void Desktop::waitForScreen(const std::function<bool(const QImage&)>& condition)
{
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
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(command, arguments);
    process.waitForFinished(patienceMs);
    return process.readAllStandardOutput();
}
