/*
 * Drags items out of the module browser with the real pointer onto the time line, then checks the
 * project file that the program saved. RealBrowser adds its points to a window corner that it
 * reads once, so the window must stay where it is. A page has to be opened before its first item
 * can be dragged. The film is saved before the last page is opened.
 */
#include "browser/pages.h"
#include "desktop/desktop.h"
#include "support/editor/editor.h"
#include "support/media.h"

#include <gtest/gtest.h>

namespace {

// The module browser on a real desktop. Its points count from the window's top left corner.
class RealBrowser {
public:
    explicit RealBrowser(Desktop& desktop)
        : desktop(desktop), corner(desktop.waitForWindow("^Module Browser$").topLeft())
    {
    }

    void open(BrowserPage page, int row, const QString& title)
    {
        // The difference of the enumerators counts the buttons, so the pages' values must follow
        // the buttons' order without gaps. Two pages after the first give a click at 19 + 2 * 35 =
        // 89, 18.
        const int button = static_cast<int>(page) - static_cast<int>(browserPages[0]);
        desktop.click(corner + firstButton + button * nextButton);
        desktop.waitForWindow("^Module Browser$");
        desktop.click(corner + firstRow + row * nextRow);
        desktop.waitForWindow("^Module Browser - " + title + "$");
        // The new title does not prove that the items are drawn, so a pixel on the first cell's
        // edge must also stop being white.
        desktop.waitForScreen(
            [&](const QImage& screen) { return screen.pixel(corner + cellEdge) != noCell; });
    }

    // What was dropped follows the pointer until the next click.
    void dragFirstItemTo(QPoint place)
    {
        desktop.press(corner + firstCell);
        desktop.moveTo(corner + firstCell + QPoint(0, 100));

        // The drag has begun once its picture hangs on the pointer.
        int step = 0;
        // The step alternates between 1 and 0, so each look also moves the pointer by a pixel and
        // the program keeps getting motion events. The screenshot is older than that move.
        desktop.waitForScreen([&](const QImage& screen) {
            const QPoint pointer = corner + firstCell + QPoint(++step % 2, 100);
            desktop.moveTo(pointer);
            return screen.pixel(pointer + inDragImage) != noCell;
        });
        desktop.moveTo(place + QPoint(1, 0));
        desktop.moveTo(place);
        desktop.release();
    }

    void waitUntilMoving()
    {
        const QRect cell(corner + firstCell - QPoint(25, 20), QSize(50, 40));
        const QImage before = desktop.screenshot().copy(cell);
        desktop.waitForScreen([&](const QImage& screen) { return screen.copy(cell) != before; });
    }

private:
    static constexpr QPoint firstButton{19, 18};
    static constexpr QPoint nextButton{35, 0};
    static constexpr QPoint firstRow{100, 46};
    static constexpr QPoint nextRow{0, 16};
    static constexpr QPoint firstCell{170, 70};
    static constexpr QPoint cellEdge{170, 42};
    static constexpr QPoint inDragImage{12, 12};
    static constexpr QRgb noCell = 0xFFFFFFFF;

    Desktop& desktop;
    const QPoint corner;
};

} // namespace

TEST(RealProgram, TakesAFileATransitionAndAnEffectFromTheBrowser)
{
    constexpr QRgb red = 0xFFFF0000;
    constexpr QRgb blue = 0xFF0000FF;
    makeVideo("clip.mkv", {.width = 64, .height = 36});
    makeVideo("Library/Video/take.mkv", {.color = "0x0000ff", .width = 64, .height = 36});
    Desktop desktop;
    const auto at = [&](int row, double seconds) { return desktop.pointOn(row, seconds); };
    desktop.startNewProject();
    desktop.insertMedia("clip.mkv", at(Row::va, 0.2));
    desktop.waitForColor(at(Row::va, 0.4), red);
    RealBrowser browser(desktop);

    const auto place = [&](QPoint point) {
        browser.dragFirstItemTo(point);
        int step = 0;
        // The click must wait until the grey outline of the dropped item is drawn at the pointer.
        desktop.waitForScreen([&](const QImage& screen) {
            desktop.moveTo(point + QPoint(++step % 2, 0));
            return screen.pixel(point + QPoint(10, 10)) == qRgb(128, 128, 128);
        });
        desktop.click(point);
    };

    browser.open(BrowserPage::library, 1, "Library/Video");
    place(at(Row::vb, 1));
    desktop.waitForColor(at(Row::vb, 1.2), blue);

    browser.open(BrowserPage::transitions, 0, "3D transitions");
    place(at(Row::fx, 1));

    browser.open(BrowserPage::effects, 0, "2D-Warp effects");
    // Not through place(), which would wait for a grey outline. The pointer goes 8 pixels left of
    // the target and back, so it moves before the click.
    browser.dragFirstItemTo(at(Row::va, 0.6));
    desktop.moveTo(at(Row::va, 0.5));
    desktop.click(at(Row::va, 0.6));

    desktop.saveAs("film");

    // The program ends while the browser's thumbnails move.
    browser.open(BrowserPage::transitions, 0, "3D transitions");
    browser.waitUntilMoving();
    desktop.quit();

    const SavedProject saved("film.kpf");
    // In frames, 30 to a second: the clip inserted at 0.2 seconds starts at 6, the two items
    // placed at 1 second start at 30.
    EXPECT_EQ(saved.timeline(), "Va 6-66 | Fx 30-60 | Vb 30-90");
    EXPECT_EQ(saved.clip("Vb").module->sourceFile, "Library/Video/take.mkv");
    EXPECT_EQ(saved.clip("Fx").module->sourceFile, "vidtrans\\trnCube.dll");
    ASSERT_EQ(saved.clip("Va").effects.size(), 1u);
    EXPECT_EQ(saved.clip("Va").effects[0]->sourceFile, "videofx\\vfxWave.dll");
}
