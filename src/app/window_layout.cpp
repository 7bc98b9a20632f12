/*
 * Chooses the places of a new project's windows from the size of the desktop and writes them into
 * the settings. The frame is placed first, because the viewer and the browser are positioned
 * relative to it, with sizes and offsets from the class that classOf() picks. The setters only
 * fill in settings fields; no window is moved here.
 */
#include "app/window_layout.h"

namespace {

struct DesktopClass {
    // Both dimensions must be larger than this. A desktop of exactly this size falls through to a
    // later class.
    QSize exceeds;
    QSize viewer;
    QPoint viewerOffset; // from the frame's corner, besides half the viewer's width
    QSize browser;
    QPoint browserOffset; // leftward from the frame's right edge, upward from its bottom
    int splitPercent;
};

// Ordered from large to small, because classOf() takes the first match and a large desktop exceeds
// the smaller entries too.
constexpr DesktopClass desktopClasses[] = {
    {{1024, 768}, {320, 240}, {-50, 330}, {510, 300}, {100, 280}, 72},
    {{800, 600}, {160, 120}, {0, 190}, {450, 260}, {100, 65}, 60},
    {{640, 480}, {160, 120}, {0, 100}, {380, 180}, {100, 45}, 80},
};

// The fallback, so that a desktop of any size gets a layout. Its empty size is not compared with
// anything.
constexpr DesktopClass smallestDesktop{{}, {160, 120}, {0, 50}, {380, 180}, {20, 15}, 99};

const DesktopClass& classOf(QSize desktop)
{
    for (const DesktopClass& each : desktopClasses) {
        // A desktop of 1920 by 600 is wide enough for the first entry, but its height exceeds only
        // 480, so it gets the third.
        if (desktop.width() > each.exceeds.width() && desktop.height() > each.exceeds.height())
            return each;
    }
    return smallestDesktop;
}

} // namespace

void layOutWindows(SQProjectSettings& settings, QSize desktop)
{
    const SQWindowPlace frame = standardFramePlace(desktop);
    const DesktopClass& layout = classOf(desktop);
    setFramePlace(settings, frame);
    // On a desktop of 1280 by 1024 the frame's corner is at 213, 171. The viewer's x is then 213 +
    // 160 - 50 = 323 and its y is 171 + 330 = 501.
    setViewerPlace(settings, {frame.x + layout.viewer.width() / 2 + layout.viewerOffset.x(),
                              frame.y + layout.viewerOffset.y(), layout.viewer.width(),
                              layout.viewer.height()});
    setBrowserPlace(settings,
                    {frame.x + frame.width - layout.browser.width() - layout.browserOffset.x(),
                     frame.y + layout.browserOffset.y(), layout.browser.width(),
                     layout.browser.height()});
    settings.splitPercent = layout.splitPercent;
}

SQWindowPlace standardFramePlace(QSize desktop)
{
    // Multiplies before it divides, since 2 / 3 alone is 0 in integers. A width of 1280 gives 853.
    const int width = desktop.width() * 2 / 3;
    const int height = desktop.height() * 2 / 3;
    // Half of what is left goes before the frame. An odd pixel ends up on the right or at the
    // bottom.
    return {(desktop.width() - width) / 2, (desktop.height() - height) / 2, width, height};
}

void setFramePlace(SQProjectSettings& settings, const SQWindowPlace& place)
{
    settings.frameX = place.x;
    settings.frameY = place.y;
    settings.frameWidth = place.width;
    settings.frameHeight = place.height;
}

void setViewerPlace(SQProjectSettings& settings, const SQWindowPlace& place)
{
    settings.viewerX = place.x;
    settings.viewerY = place.y;
    settings.viewerWidth = place.width;
    settings.viewerHeight = place.height;
}

void setBrowserPlace(SQProjectSettings& settings, const SQWindowPlace& place)
{
    settings.browserX = place.x;
    settings.browserY = place.y;
    settings.browserWidth = place.width;
    settings.browserHeight = place.height;
}
