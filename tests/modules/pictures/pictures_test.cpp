/*
 * The bundled pictures are loaded twice, by Qt and by decodeFrames, and must agree byte for byte
 * after Qt's copy is brought to 32 bits. Sizes, colour depth and a least number of colours are
 * checked on the way, and the palette picture is searched for pure colours.
 */
#include "plugins.h"

#include "support/media.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The program reads them through FFmpeg, so that is who must understand them.
TEST(Pictures, HaveTheSizesThatTheirWindowsExpect)
{
    const std::pair<QSize, std::vector<const char*>> groups[] = {
        {{200, 200},
         {"trnprv_a.bmp", "trnprv_b.bmp", "vfxprv.bmp", "vptprv.bmp", "8va.bmp", "8vb.bmp",
          "8fx.bmp", "8pt.bmp"}},
        {{60, 52},
         {"trnsml_a.bmp", "trnsml_b.bmp", "vfxsml.bmp", "vptsml.bmp", "8vasml.bmp", "8vbsml.bmp",
          "8fxsml.bmp", "8ptsml.bmp", "prvmovie.bmp", "prvanim.bmp", "prvsound.bmp"}},
        {{360, 200}, {"vxpal.bmp"}},
        {{485, 315}, {"splash.png"}},
        {{400, 1095}, {"about.tif"}}};
    for (const auto& [size, files] : groups)
        for (const char* file : files) {
            SCOPED_TRACE(file);
            const QImage picture(file);
            ASSERT_EQ(picture.size(), size);
            // A leading 8 in the name stands for 8 bits a pixel, and no other file may have that
            // depth.
            EXPECT_EQ(picture.depth() == 8, file[0] == '8');
            const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
            // A blank or nearly blank picture would fail here.
            EXPECT_GT(colorsOf(pixels).size(), 20u);
            const Bytes decoded = decodeFrames(file);
            // Must stay ahead of the comparison, which would otherwise read past the shorter
            // buffer. A picture of 200 by 200 takes 160000 bytes.
            ASSERT_EQ(std::ssize(decoded), pixels.sizeInBytes());
            EXPECT_EQ(std::memcmp(decoded.data(), pixels.constBits(), decoded.size()), 0);
        }
}

TEST(Pictures, ThePaletteOffersThePureColours)
{
    const auto colors = colorsOf(QImage("vxpal.bmp"));
    for (const auto pure : {Qt::black, Qt::white, Qt::red, Qt::green, Qt::blue, Qt::magenta})
        EXPECT_TRUE(colors.contains(QColor(pure).rgb())) << pure;
}

} // namespace
