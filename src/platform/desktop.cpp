/*
 * Works out where windows go on the screens and which folders serve as drives. placeOf and
 * restorePlace are a pair that measures from the bottom left of the primary screen, and both
 * restorePlace and centreOver leave the final fitting to placeOnScreen.
 */
#include "platform/desktop.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStorageInfo>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int titleBarRoom = 30;
constexpr int farthestCoordinate = 1 << 20;

bool isUserVolume(const QStorageInfo& volume)
{
    const QString root = volume.rootPath();
    // Removable media are commonly mounted below /run/media/, so that part of /run is let through.
    const bool system = root.startsWith("/boot") || root.startsWith("/snap/") ||
                        (root.startsWith("/run") && !root.startsWith("/run/media/"));
    return volume.isReady() && !system && volume.fileSystemType() != "tmpfs" &&
           QFileInfo(root).isDir();
}

} // namespace

QRect desktopArea(const QWidget* window)
{
    if (window && window->parentWidget())
        window = window->parentWidget();
    return (window ? window->screen() : QGuiApplication::primaryScreen())->geometry();
}

SQWindowPlace placeOf(const QWidget& window)
{
    const QRect desktop = desktopArea();
    const QRect own = window.isMaximized() ? window.normalGeometry() : window.geometry();
    // On a 1920x1080 desktop, an 800x600 window at 100, 200 gives x 100 and y 1079 - 799 = 280;
    // restorePlace turns this back into the same rectangle.
    return {own.left() - desktop.left(), desktop.bottom() - own.bottom(), own.width(),
            own.height()};
}

void restorePlace(QWidget& window, const SQWindowPlace& place)
{
    // Keeps wild stored numbers from overflowing the sums below.
    const auto near = [](int v) { return std::clamp(v, -farthestCoordinate, farthestCoordinate); };
    const QRect desktop = desktopArea();
    QRect wanted(0, 0, std::max(near(place.width), 1), std::max(near(place.height), 1));
    wanted.moveBottomLeft({desktop.left() + near(place.x), desktop.bottom() - near(place.y)});
    placeOnScreen(window, wanted);
}

void placeOnScreen(QWidget& window, QRect wanted)
{
    const QScreen* screen = QGuiApplication::screenAt(wanted.center());
    // A centre that lies on no screen, perhaps because a monitor is gone, falls back to the
    // primary one. The top is lowered since setGeometry places the window without its title bar.
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())
                           ->availableGeometry()
                           .adjusted(0, titleBarRoom, 0, 0);
    // The screen's limit is applied after the minimum size and wins. This also keeps the upper
    // bounds below from falling under the lower ones, which std::clamp does not allow.
    wanted.setSize(wanted.size().expandedTo(window.minimumSize()).boundedTo(area.size()));
    wanted.moveTo(std::clamp(wanted.x(), area.x(), area.x() + area.width() - wanted.width()),
                  std::clamp(wanted.y(), area.y(), area.y() + area.height() - wanted.height()));
    window.setGeometry(wanted);
}

void centreOver(QWidget& window, const QRect& area)
{
    placeOnScreen(window, {area.x() + (area.width() - window.width()) / 2,
                           area.y() + (area.height() - window.height()) / 2, window.width(),
                           window.height()});
}

std::vector<std::string> presentDrives()
{
    QStringList roots{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (isUserVolume(volume))
            roots.append(volume.rootPath());
    }
    // The root volume is usually among the mounted ones too. The first of equal entries stays, so
    // root and home keep their places at the front.
    roots.removeDuplicates();
    std::vector<std::string> drives;
    for (const QString& root : roots)
        drives.push_back(root.toStdString());
    return drives;
}
