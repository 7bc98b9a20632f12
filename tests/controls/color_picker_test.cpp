/*
 * Checks which colour the picker previews and which one it returns. Typing a channel or clicking
 * the palette changes the preview at once, but color() takes the new value over only when OK is
 * clicked. The palette shows vxpal.bmp from the current directory, so the tests make or remove
 * that file before they create the picker.
 */
#include "controls/color_patch.h"
#include "controls/color_picker.h"
#include "support/gui.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

enum { redField = 18405, ok = 18410, cancel = 18411, paletteCanvas = 18413, preview = 18414 };

constexpr SQColor orange{255, 128, 0};

void clickPalette(SQColorPicker& picker, QPoint position)
{
    QWidget& canvas = control(picker, paletteCanvas);
    sendMouse(canvas, QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, position, Qt::LeftButton, {});
}

std::int32_t previewed(const SQColorPicker& picker)
{
    return control<SQColorPatch>(picker, preview).color().rgb();
}

} // namespace

TEST(ColorPicker, TypedChannelsCountOnlyAfterOk)
{
    for (const int button : {ok, cancel}) {
        SQColorPicker picker(nullptr, {1, 128, 3});
        picker.show();
        // 300 is cut to 255, so red becomes FF, while green 128 and blue 3 stay: 0xFF8003.
        typeInto(picker, redField, "300");
        EXPECT_EQ(previewed(picker), 0xFF8003);
        click(picker, button);
        EXPECT_EQ(picker.color().rgb(), button == ok ? 0xFF8003 : 0x018003);
    }
}

TEST(ColorPicker, ClickTakesThePixelUnderThePointerButNotTheFrame)
{
    std::filesystem::remove("vxpal.bmp");
    // Each pixel tells its own place: red is half of x, green is y and blue is always 7.
    ffmpeg("-f lavfi -i 'color=s=360x200,format=gbrp,geq=r=X/2:g=Y:b=7' -frames:v 1 vxpal.bmp");
    SQColorPicker picker(nullptr, orange);
    picker.show();
    // The canvas has a frame one pixel wide around the 360 by 200 picture, so columns 0 and 361
    // and rows 0 and 201 belong to the frame.
    for (const QPoint frame : {QPoint(0, 50), QPoint(361, 50), QPoint(50, 0), QPoint(50, 201)})
        clickPalette(picker, frame);
    EXPECT_EQ(previewed(picker), orange.rgb());
    clickPalette(picker, {1, 1});
    EXPECT_EQ(previewed(picker), 0x000007);
    // Less the frame this is pixel (359, 199): red is 359 / 2, cut to 179, and green is 199.
    clickPalette(picker, {360, 200});
    click(picker, ok);
    EXPECT_EQ(picker.color().rgb(), (SQColor{179, 199, 7}).rgb());
}

TEST(ColorPicker, PaletteIsWhiteWithoutItsPicture)
{
    std::filesystem::remove("vxpal.bmp");
    SQColorPicker picker(nullptr, orange);
    picker.show();
    clickPalette(picker, {100, 100});
    EXPECT_EQ(previewed(picker), 0xFFFFFF);
}
