// ImpKorva.dll: what a frame looks like, and what the host is told about a file.

#include "modules/media/clip.h"
#include "support/home.h"
#include "support/media.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The same colour as 0xC86428 in flat(), which is 200, 100, 40 in decimal, so the two must change
// together.
constexpr SQColor orange{200, 100, 40};
constexpr SQColor red{255, 0, 0};
constexpr SQColor green{0, 255, 0};
constexpr SQColor blue{0, 0, 255};
constexpr SQColor black{0, 0, 0};
constexpr SQColor white{255, 255, 255};

// Gives ffmpeg a fifth of a second of plain orange as input. The trailing space lets callers
// append output options directly, and rgb24 makes the source RGB, so that any conversion to YUV
// happens in the options that follow.
std::string flat(const std::string& size)
{
    return "-f lavfi -i color=0xC86428:d=0.2:s=" + size + ",format=rgb24 ";
}

// Puts another display matrix into the track header of an MP4 file.
void setMatrix(const std::string& file, int a, int b, int c, int d)
{
    // Edits the file in place, so the file must already hold a track header, and only the first
    // one found is changed. As all four values are overwritten, the same file can be given one
    // matrix after another.
    Bytes bytes = readFile(file).value();
    // Counted from the letters "tkhd": the type, version and flags, 32-bit times, track number,
    // duration, layer and volume come to 44 bytes before the matrix. A header with 64-bit times
    // would put it further on.
    constexpr int matrixOffset = 44;
    const auto matrix = std::ranges::search(bytes, std::string_view("tkhd")).begin() + matrixOffset;
    // The matrix has three values to a row, so c and d are entries 3 and 4; entry 2 ends the first
    // row and stays as it is.
    for (const auto& [index, value] : {std::pair{0, a}, {1, b}, {3, c}, {4, d}}) {
        // Entries are big-endian 16.16 fixed point, and only the whole part is written: 1 becomes
        // 00 01 and -1 becomes FF FF. The fraction bytes keep the zeros of the identity matrix.
        matrix[4 * index] = value < 0 ? 0xFF : 0;
        matrix[4 * index + 1] = static_cast<std::uint8_t>(value);
    }
    writeTestFile(file, bytes);
}

} // namespace

TEST(ImportPicture, HasItsColoursWhateverTheMatrixRangeAndDepth)
{
    const auto coded = [](const std::string& matrix, const std::string& range) {
        // The scale filter converts the pixels and the other options only label the stream, so
        // both must name the same matrix and range. The two spell BT.2020 differently.
        return "-vf scale=out_color_matrix=" + matrix + ":out_range=" + range + " -colorspace " +
               (matrix == "bt2020" ? "bt2020nc" : matrix) + " -color_range " + range + " ";
    };
    // A mixed-up matrix shows: the orange has a luma of about 123 by BT.601 but 117 by BT.709. The
    // 35x21 film has chroma for half a pixel at its edges, 70x42 is no multiple of the 16-pixel
    // blocks of H.264, and the untagged film leaves the matrix to be inferred.
    const std::pair<std::string, std::string> cases[] = {
        {"601.mp4", flat("64x48") + coded("smpte170m", "tv") + "-pix_fmt yuv420p -qp 1"},
        {"709.mp4", flat("64x48") + coded("bt709", "tv") + "-pix_fmt yuv420p -qp 1"},
        {"full.mkv", flat("64x48") + coded("bt709", "pc") + "-pix_fmt yuv420p -c:v ffv1"},
        {"deep.mkv", flat("64x48") + coded("bt2020", "tv") + "-pix_fmt yuv420p10le -c:v ffv1"},
        {"odd.mkv", flat("64x48") + "-s 35x21 -pix_fmt yuv420p -c:v ffv1"},
        {"ragged.mp4", flat("70x42") + "-pix_fmt yuv420p -qp 1"},
        {"untaggedHd.mp4", flat("1280x720") + "-vf scale=out_color_matrix=bt709 -pix_fmt yuv420p"},
        {"rgb.mkv", flat("64x48") + "-pix_fmt bgr0 -c:v ffv1"},
        {"photo.jpg", flat("64x48") + "-frames:v 1 -q 1"}};
    for (const auto& [file, arguments] : cases) {
        ffmpeg(arguments + " " + file);
        Clip clip(file);
        // Both the plain and the enlarging path are checked, at the first and the last pixel,
        // where padding or a wrong row length would show up.
        for (const SQImageBuffer& image :
             {clip.picture(), clip.picture(0, 2 * clip.info.width, 2 * clip.info.height)}) {
            EXPECT_LE(distance(colorAt(image, 0, 0), orange), 3) << file;
            EXPECT_LE(distance(colorAt(image, image.width - 1, image.height - 1), orange), 3)
                << file;
        }
    }
}

TEST(ImportPicture, OfALosslessStillIsExact)
{
    // At 37 pixels a 24-bit row takes 111 bytes, which BMP pads to 112, so a reader that overlooks
    // the padding shears the picture.
    for (const auto& [file, format] : {std::pair<std::string, std::string>{"true.bmp", "bgr24"},
                                       {"indexed.bmp", "pal8"},
                                       {"grey.png", "gray"},
                                       {"true.tif", "rgb24"},
                                       {"true.tga", "bgr24"}}) {
        ffmpeg("-f lavfi -i testsrc=s=37x23 -frames:v 1 -pix_fmt " + format + " " + file);
        Clip clip(file);
        // A still has the same picture at any time, even seven seconds in.
        const SQImageBuffer image = clip.picture(7000);
        EXPECT_EQ(Bytes(image.pixels, image.pixels + byteCount(image)), decodeFrames(file)) << file;
    }
}

TEST(ImportPicture, IsTurnedAndMirroredAsTheFileSays)
{
    // Stored as red, green over blue, black.
    ffmpeg("-f lavfi -i \"color=s=64x32:d=0.2,format=rgb24,geq=r='255*lt(X,32)*lt(Y,16)':"
           "g='255*gte(X,32)*lt(Y,16)':b='255*lt(X,32)*gte(Y,16)'\" -qp 1 turned.mp4");
    // New x is a*x + c*y and new y is b*x + d*y, with y pointing down. For 0, 1, -1, 0 the stored
    // bottom left lands at the top left and the stored top left at the top right: blue, then red,
    // on a picture 32 wide.
    const struct {
        int a, b, c, d;
        int width;
        SQColor topLeft, topRight;
    } cases[] = {{1, 0, 0, 1, 64, red, green},    {0, 1, -1, 0, 32, blue, red},
                 {-1, 0, 0, -1, 64, black, blue}, {0, -1, 1, 0, 32, green, black},
                 {-1, 0, 0, 1, 64, green, red},   {1, 0, 0, -1, 64, blue, black},
                 {0, 1, 1, 0, 32, red, blue},     {0, -1, -1, 0, 32, black, green}};
    // Must be a reference, since the trace gets the case number from the element's address.
    for (const auto& turn : cases) {
        SCOPED_TRACE(&turn - cases);
        setMatrix("turned.mp4", turn.a, turn.b, turn.c, turn.d);
        Clip clip("turned.mp4");
        ASSERT_EQ(clip.info.width, turn.width);
        // A turn keeps the area, so a width of 32 goes with a height of 64.
        ASSERT_EQ(clip.info.height, 64 * 32 / turn.width);
        const SQImageBuffer image = clip.picture();
        EXPECT_LE(distance(colorAt(image, 0, 0), turn.topLeft), 8);
        EXPECT_LE(distance(colorAt(image, turn.width - 1, 0), turn.topRight), 8);
    }
}

TEST(ImportPicture, OfAPhotoTakenUprightStandsUpright)
{
    ffmpeg(flat("64x32") + "-frames:v 1 photo.jpg");
    Bytes bytes = readFile("photo.jpg").value();
    // An APP1 segment whose length of 34 counts itself but not the marker. It holds a big-endian
    // TIFF header and one directory entry: tag 0x0112, a single 16-bit value, 6, which asks for a
    // quarter turn clockwise.
    const Bytes exifOrientation6{0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0,    'M', 'M',
                                 0,    42,   0, 0,  0,   8,   0,   1,   1, 0x12, 0,   3,
                                 0,    0,    0, 1,  0,   6,   0,   0,   0, 0,    0,   0};
    // Goes right behind the two-byte start-of-image marker, ahead of all other segments.
    bytes.insert(bytes.begin() + 2, exifOrientation6.begin(), exifOrientation6.end());
    writeTestFile("photo.jpg", bytes);
    Clip clip("photo.jpg");
    EXPECT_EQ(clip.info.width, 32);
    EXPECT_EQ(clip.info.height, 64);
    EXPECT_LE(distance(colorAt(clip.picture(), 0, 0), orange), 8);
}

TEST(ImportPicture, KeepsItsShapeOnTheHostsBackground)
{
    // Twice as wide as high, once the pixels are square.
    ffmpeg(flat("50x50") + "-vf setsar=2 -c:v ffv1 wide.mkv");
    Clip clip("wide.mkv");
    EXPECT_EQ(clip.info.width, 100);
    // The film shows as 100x50. At 40x40 the width limits it to 40x20, centred with 10 rows above;
    // at 100x20 the height does. Three spare columns at 203 are filled by stretching, while six at
    // 206 become bars of three. At 1x1 the half pixel of height must still give a pixel.
    const std::pair<QSize, QRect> cases[] = {{{40, 40}, {0, 10, 40, 20}},
                                             {{100, 20}, {30, 0, 40, 20}},
                                             {{203, 100}, {0, 0, 203, 100}},
                                             {{206, 100}, {3, 0, 200, 100}},
                                             {{1, 1}, {0, 0, 1, 1}}};
    for (const auto& [size, expected] : cases) {
        const SQImageBuffer image = clip.picture(0, size.width(), size.height());
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                ASSERT_LE(distance(colorAt(image, x, y), expected.contains(x, y) ? orange : white),
                          3)
                    << size.width() << ": " << x << ", " << y;
        }
    }
}

TEST(ImportPicture, LetsTheBackgroundThroughWhereItIsTransparent)
{
    // Three bands of 16 columns: invisible black, solid red and red at alpha 128, each sampled in
    // its middle.
    QImage logo(48, 16, QImage::Format_ARGB32);
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, x < 16 ? 0x00000000 : x < 32 ? 0xFFFF0000 : 0x80FF0000);
    }
    ASSERT_TRUE(logo.save("logo.png"));
    Clip clip("logo.png");
    const SQImageBuffer image = clip.picture();
    EXPECT_EQ(colorAt(image, 8, 8), white);
    EXPECT_EQ(colorAt(image, 24, 8), red);
    // White shows through with 255 - 128 = 127 parts, which is all that green and blue get, while
    // red is full in both layers.
    EXPECT_EQ(colorAt(image, 40, 8), (SQColor{255, 127, 127}));

    // Red on white is fully red everywhere, unless the invisible black seeps into the edge.
    const SQImageBuffer enlarged = clip.picture(0, 144, 48);
    // At three times the size, the edge in question lies around column 48.
    for (int x = 0; x < 144; ++x)
        EXPECT_GE(colorAt(enlarged, x, 24).red, 252) << x;

    // WebM keeps the transparency of its films beside the picture.
    for (const std::string codec : {"libvpx", "libvpx-vp9"}) {
        // The left half is invisible and the right half solid red. Alternate reference frames are
        // off because libvpx cannot encode transparency with them.
        ffmpeg("-f lavfi -i \"color=s=64x32:d=1,format=rgba,geq=r=255:g=0:b=0:a='255*gte(X,32)'\" "
               "-c:v " +
               codec + " -pix_fmt yuva420p -b:v 2M -auto-alt-ref 0 overlay.webm");
        Clip film("overlay.webm");
        // Going back to 0 after 600 makes the picture and its transparency both rewind on the same
        // open clip.
        for (const int ms : {600, 0}) {
            const SQImageBuffer frame = film.picture(ms);
            EXPECT_EQ(colorAt(frame, 8, 16), white) << codec << ", " << ms;
            EXPECT_LE(distance(colorAt(frame, 56, 16), red), 4) << codec << ", " << ms;
        }
    }
}

TEST(ImportInfo, DescribesFilmsSoundsAndStills)
{
    ffmpeg(numberedFrames("30000/1001", 1.001) + clicks(48000, 1) + "-ac 6 film.mp4");
    const Clip film("film.mp4");
    EXPECT_STREQ(film.info.firstText, "H264, 29.97 fps");
    EXPECT_STREQ(film.info.secondText, "AAC, 48000 Hz, 5.1");
    EXPECT_TRUE(film.info.hasVideo && film.info.hasAudio && film.info.anyFormat);
    EXPECT_EQ(film.info.depth, 24);
    // Thirty frames at 30000/1001 a second last exactly 1001 ms.
    EXPECT_EQ(film.info.lengthMs, 1001u);
    EXPECT_EQ(film.info.flags, unsigned{SQ_MEDIA_MOVIE | SQ_MEDIA_SOUND});

    ffmpeg(flat("16x16") + "-frames:v 1 -pix_fmt pal8 still.png");
    const Clip still("still.png");
    EXPECT_EQ(still.info.depth, 8);
    // A still has no duration of its own, yet must not be reported as empty.
    EXPECT_GT(still.info.lengthMs, 0u);
    EXPECT_EQ(still.info.flags, unsigned{SQ_MEDIA_STRETCHABLE | SQ_MEDIA_SINGLE_FRAME});

    // The cover is stored as a video stream marked as an attached picture, and must not turn the
    // song into a film.
    ffmpeg(clicks(22050, 1.5) + "-i still.png -map 0 -map 1 -c:v copy -disposition:v attached_pic "
                                "withCover.flac");
    const Clip song("withCover.flac");
    EXPECT_FALSE(song.info.hasVideo);
    EXPECT_STREQ(song.info.secondText, "FLAC, 22050 Hz, mono");
    EXPECT_EQ(song.info.lengthMs, 1500u);
    EXPECT_EQ(song.info.flags, unsigned{SQ_MEDIA_SOUND});

    // The host counts the whole frames that fit, and ten of these last 333.3 ms.
    ffmpeg(numberedFrames("30", 1) + "-frames:v 10 ten.mkv");
    // Rounded down to 333 ms, the length would hold 9.99 frames and the host would lose the tenth,
    // hence 334.
    EXPECT_EQ(Clip("ten.mkv").info.lengthMs, 334u);

    ffmpeg(numberedFrames("25", 1) + clicks(8000, 3) + "-c:a pcm_s16le soundGoesOn.mov");
    // The longer stream decides: one second of pictures, three of sound.
    EXPECT_EQ(Clip("soundGoesOn.mov").info.lengthMs, 3000u);
}
