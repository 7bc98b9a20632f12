/*
 * Paints into small images and compares them as rows of letters, one for each colour, so that a
 * failure prints both pictures. The ground is red, and SQPainter draws straight into the caller's
 * image, which can be read back at once. The last test sends the same four-coloured buffer through
 * a SQPictureCanvas that is filled from a second thread, and there settle() has to come before the
 * picture is read.
 */
#include "controls/painter.h"
#include "controls/picture_canvas.h"
#include "core/image.h"
#include "support/gui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

using Rows = std::vector<std::string>;

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// One letter a pixel.
Rows rowsOf(const QImage& image)
{
    // The look-up compares all 32 bits, so a pixel with the right colour but another fourth byte
    // comes out as '?' too.
    const std::map<QRgb, char> letters = {
        {Colors::red.pixel(), '.'},      {Colors::black.pixel(), 'K'},
        {Colors::white.pixel(), 'W'},    {Colors::darkGrey.pixel(), 'D'},
        {Colors::paleGrey.pixel(), 'P'}, {Colors::cyan.pixel(), 'C'}};
    Rows rows(image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto letter = letters.find(reinterpret_cast<const QRgb*>(image.scanLine(y))[x]);
            rows[y] += letter == letters.end() ? '?' : letter->second;
        }
    }
    return rows;
}

// Black and white above dark grey and cyan, each 2 x 2, with a fourth byte of zero.
SQImageBuffer quarters()
{
    const SQColor colors[2][2] = {{Colors::black, Colors::white}, {Colors::darkGrey, Colors::cyan}};
    SQImageBuffer image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::int32_t rgb = colors[y / 2][x / 2].rgb();
            std::memcpy(rowOf(image, y) + 4 * x, &rgb, 4);
        }
    }
    return image;
}

} // namespace

TEST(Painter, LinesLeaveOutTheirLastPixelAndStayInsideTheImage)
{
    QImage image = blank(5, 5);
    SQPainter painter(image);
    painter.drawLine({0, 0}, {3, 0});
    painter.drawLine({4, 0}, {4, 2});
    painter.drawLine({0, 1}, {2, 3});
    // This line is cut to the width of the image and fills the last row. The next one lies wholly
    // to the right and must leave no trace.
    painter.drawLine({-1000000, 4}, {1000000, 4});
    painter.drawLine({9, 0}, {9, 4});
    EXPECT_EQ(rowsOf(image), (Rows{"KKK.K", "K...K", ".K...", "..K..", "KKKKK"}));
}

TEST(Painter, ExclusiveOrIsUndoneByDrawingAgainAndSparesFills)
{
    QImage image = blank(3, 3);
    SQPainter painter(image);
    painter.setMix(Mix::exclusiveOr);
    // White over red gives cyan, since 0xFFFFFF xor 0xFF0000 is 0x00FFFF.
    painter.setColor(Colors::white);
    painter.drawLine({1, 0}, {1, 3});
    EXPECT_EQ(rowsOf(image), (Rows{".C.", ".C.", ".C."}));
    painter.drawLine({1, 0}, {1, 3});
    // The mix is still exclusiveOr here. A fill that obeyed it would leave cyan instead of white.
    painter.fillRect({0, 0, 2, 2}, Colors::white);
    EXPECT_EQ(rowsOf(image), (Rows{"WW.", "WW.", "..."}));
}

TEST(Painter, RectanglesOfOneRowOrNoSizeFillNothing)
{
    QImage image = blank(4, 4);
    SQPainter painter(image);
    painter.fillRect({0, 0, 4, 1}, Colors::black);
    // The corners are swapped, so this QRect has a width of 0 - 3 + 1 = -2.
    painter.fillRect({QPoint(3, 0), QPoint(0, 3)}, Colors::black);
    painter.fillRect({2, 2, 50, 50}, Colors::white);
    EXPECT_EQ(rowsOf(image), (Rows{"....", "....", "..WW", "..WW"}));
}

TEST(Painter, Bevels)
{
    const auto drawn = [](auto draw, Bevel bevel) {
        // The painter below is a temporary and is gone before the rows are read.
        QImage image = blank(4, 3);
        (SQPainter(image).*draw)(image.rect(), bevel);
        return rowsOf(image);
    };
    EXPECT_EQ(drawn(&SQPainter::drawOuterBevel, Bevel::sunken), (Rows{"KKKP", "K..P", "PPPP"}));
    EXPECT_EQ(drawn(&SQPainter::drawOuterBevel, Bevel::raised), (Rows{"PPPK", "P..K", "KKKK"}));
    EXPECT_EQ(drawn(&SQPainter::drawInnerBevel, Bevel::sunken), (Rows{"DDDW", "D..W", "WWWW"}));
    EXPECT_EQ(drawn(&SQPainter::drawInnerBevel, Bevel::raised), (Rows{"WWWW", "W..D", "DDDD"}));
}

TEST(Painter, TimeCodeFitsARulerUnitAndStaysInsideItsBox)
{
    const QString time = "0:00:00.00";
    const QRect box({10, 10}, SQPainter::textSize(time));
    EXPECT_LE(box.width(), 66);
    EXPECT_LE(box.height(), 14);

    QImage image = blank(100, 40);
    SQPainter painter(image);
    painter.drawText(time, box.topLeft());
    EXPECT_NE(image, blank(100, 40));
    // Wiping just the measured box must bring back the blank image. Ink left over would mean that
    // textSize() is too small.
    painter.fillRect(box, Colors::red);
    EXPECT_EQ(image, blank(100, 40));
}

TEST(Painter, ImagesAreStretchedUprightAndOpaque)
{
    // The third target enlarges each source pixel to 50 x 50. The quarters then meet 100 pixels
    // in, at x = -97 + 100 = 3 and y = -99 + 100 = 1, so one column of the right quarters and one
    // row of the upper ones remain in view. The last two targets lie beyond the edge or have a
    // negative size, and nothing is drawn.
    const std::pair<QRect, Rows> cases[] = {
        {{1, 1, 2, 2}, {"....", ".KW.", ".DC.", "...."}},
        {{0, 0, 4, 2}, {"KKWW", "DDCC", "....", "...."}},
        {{-97, -99, 200, 200}, {"KKKW", "DDDC", "DDDC", "DDDC"}},
        {{4, 0, 4, 4}, {"....", "....", "....", "...."}},
        {{3, 3, -2, -2}, {"....", "....", "....", "...."}}};
    for (const auto& [target, expected] : cases) {
        QImage image = blank(4, 4);
        SQPainter painter(image);
        painter.drawImage(target, quarters());
        // An empty buffer must leave the picture just drawn as it is.
        painter.drawImage(target, SQImageBuffer());
        EXPECT_EQ(rowsOf(image), expected) << "at x = " << target.x();
    }
}

TEST(PictureCanvas, KeepsAWorkersPictureThroughShowingAndResizing)
{
    SQPictureCanvas canvas(1, {4, 4});
    // join() waits for the worker, so the picture arrives before the canvas is shown and has to be
    // kept until then.
    std::jthread([&] { canvas.showImage(quarters()); }).join();
    canvas.show();
    settle();
    // The outer ring is a sunken inner bevel, which leaves 2 x 2 pixels for the picture. After the
    // resize it is 4 x 2, and the kept picture is stretched anew without another showImage().
    EXPECT_EQ(rowsOf(canvas.shownImage()), (Rows{"DDDW", "DKWW", "DDCW", "WWWW"}));
    canvas.resize(6, 4);
    settle();
    EXPECT_EQ(rowsOf(canvas.shownImage()), (Rows{"DDDDDW", "DKKWWW", "DDDCCW", "WWWWWW"}));
}
