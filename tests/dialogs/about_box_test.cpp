/*
 * Runs the about box on a picture drawn by ffmpeg in which the colour of a row is its number, so
 * that one pixel tells how far the picture has scrolled.
 */
#include "core/globals.h"
#include "dialogs/about_box.h"
#include "platform/surface.h"
#include "support/gui.h"
#include "support/media.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

enum { canvas = 3172, product = 3173, closeButton = 3174, scrollButton = 3175 };

// For a picture whose rows are numbered in red and green.
int topRowShown(const SQAboutBox& box)
{
    // Row 300, for example, is drawn with red 300 - 256 = 44 and green 1, and 44 + 256 * 1 gives
    // 300 again.
    const QColor color = control<SQSurface>(box, canvas).shownImage().pixelColor(1, 1);
    return color.red() + 256 * color.green();
}

} // namespace

TEST(AboutBox, ScrollsItsPictureUntilItIsClosed)
{
    std::filesystem::remove("about.tif");
    ffmpeg("-f lavfi -i 'color=s=400x1100,format=gbrp,geq=r=mod(Y\\,256):g=Y/256:b=0' "
           "-frames:v 1 -pix_fmt rgb24 about.tif");
    SQAboutBox box(nullptr);
    box.show();
    settle();
    EXPECT_EQ(control<QLabel>(box, product).text().toStdString(),
              "Korvanite/2 v" + std::string(versionText()));
    EXPECT_EQ(topRowShown(box), 5);

    click(box, scrollButton);
    EXPECT_FALSE(control(box, scrollButton).isEnabled());
    // Scrolling takes time, so the row is awaited and not read at once. A row beyond 8, after 5 at
    // the start, means that the picture has moved.
    EXPECT_TRUE(waitUntil([&] { return topRowShown(box) > 8; }));
    click(box, closeButton);
    EXPECT_FALSE(box.isVisible());
}

TEST(AboutBox, WorksWithoutItsPicture)
{
    std::filesystem::remove("about.tif");
    SQAboutBox box(nullptr);
    box.show();
    click(box, scrollButton);
    pressKey(box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
}
