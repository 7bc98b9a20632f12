#include "desktop/desktop.h"
#include "support/editor/editor.h"
#include "support/media.h"

#include <gtest/gtest.h>

TEST(RealProgram, EditsSavesAndReopensAFilm)
{
    constexpr QRgb red = 0xFFFF0000;
    constexpr QRgb outline = 0xFF808080;
    makeVideo("clip.mkv", {.seconds = 2, .sound = true, .width = 64, .height = 36});
    Desktop desktop;
    const auto at = [&](int row, double seconds) { return desktop.pointOn(row, seconds); };
    const QPoint belowTimes(0, 10);

    desktop.startNewProject();
    desktop.insertMedia("clip.mkv", at(Row::va, 1));
    desktop.waitForColor(at(Row::va, 1.2), red);

    // Into the other pane with the button held. The move begins with the sixth pixel.
    desktop.press(at(Row::va, 1) + QPoint(20, 0));
    desktop.moveTo(at(Row::va, 1) + QPoint(26, 0));
    desktop.waitForColor(at(Row::va, 1.5) + belowTimes, outline);
    desktop.moveTo(at(Row::ab, 0.5) + QPoint(25, 0));
    desktop.waitForColor(at(Row::vb, 0.7) + belowTimes, outline);
    desktop.release();
    desktop.waitForColor(at(Row::vb, 0.7), red);
    desktop.waitForColor(at(Row::va, 1.2), trackBackground);

    for (const auto& [from, to] : {std::pair(2.5, 2.0), std::pair(2.0, 1.0)}) {
        desktop.press(at(Row::vb, from) + QPoint(1, 0));
        desktop.moveTo(at(Row::vb, to));
        desktop.release();
        desktop.waitForColor(at(Row::vb, to + 0.2), trackBackground);
    }
    desktop.key("ctrl+z");
    desktop.waitForColor(at(Row::vb, 1.3), red);
    desktop.saveAs("film");
    desktop.quit();

    desktop.startWithProject("film");
    desktop.waitForColor(at(Row::vb, 1.3), red);
    desktop.click(at(Row::va, 1) - QPoint(0, 30)); // the ruler
    desktop.waitForColor(desktop.waitForWindow("^0:00:01.00$").topLeft() + QPoint(20, 20), red);
    desktop.quit();

    EXPECT_EQ(SavedProject("film.kpf").timeline(), "Vb 15-60 | Ab 15-60");
}
