#pragma once

#include <QRect>

#include <string>
#include <vector>

class QWidget;

// A window's place as projects store it: x and y count from the desktop's bottom left corner to the
// window's. Everywhere else y grows downward.
struct SQWindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const SQWindowPlace&) const = default;
};

// The screen that shows the window or its owner; the primary one for none.
QRect desktopArea(const QWidget* window = nullptr);

SQWindowPlace placeOf(const QWidget& window);

// These keep the window on a screen, title bar included.
void restorePlace(QWidget& window, const SQWindowPlace& place);
void centreOver(QWidget& window, const QRect& area);
void placeOnScreen(QWidget& window, QRect wanted);

// The root, the home folder and the mounted volumes.
std::vector<std::string> presentDrives();
