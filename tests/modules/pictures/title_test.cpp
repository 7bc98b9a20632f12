/*
 * Drives the title generator through its entry points and judges it by the pixels it draws.
 * stampOn runs the full cycle of settings, handle, drawing and release for one frame; stamped does
 * so on a plain background, and smoothed then runs the antialiasing pass on a copy. The options
 * record links the two passes: stamping writes the picture size and frame count into it, and
 * smoothing must get the same record afterwards. finished joins both steps on a private copy of
 * the options, and inkOf reduces the result to the rectangle that differs from the background.
 */
#include "plugins.h"

#include "core/clip_records.h"
#include "plugins/title_module.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <future>

namespace {

constexpr QSize projectSize(320, 240);

SQTitleOptions newTitle(const char* text = "Grüße\naus Ελλάδα")
{
    SQTitleOptions options = defaultTitle(projectSize.width(), projectSize.height()).options;
    options.textAddress = text;
    return options;
}

// Pixels of the overlay that equal backgroundRgb count as transparent. The overlay must be at
// least as large as the video, as it is read at the video's coordinates. The video comes by value,
// so setPixel detaches it and the caller's picture keeps its pixels.
QImage keyedOver(QImage video, const QImage& overlay)
{
    for (int y = 0; y < video.height(); ++y)
        for (int x = 0; x < video.width(); ++x)
            if (overlay.pixel(x, y) != backgroundRgb)
                video.setPixel(x, y, overlay.pixel(x, y));
    return video;
}

class Title : public testing::Test {
protected:
    // Draws into the pixels of image itself, although it is const: the view refers to them
    // directly. The size must be in the options before setFontOptions, and the handle from
    // initGenerateFont must be released with the same options.
    void stampOn(const QImage& image, SQTitleOptions& options, int32_t frame) const
    {
        SQImage view = viewOf(image);
        options.pictureWidth = image.width();
        options.pictureHeight = image.height();
        generator.ENTRY(setFontOptions)(&options);
        void* handle = generator.ENTRY(initGenerateFont)(&options);
        generator.ENTRY(generateFont)(handle, &options, &view, &view, frame);
        generator.ENTRY(freeGenerateFont)(handle, &options);
    }

    // Takes the options by reference so that the size and frame count written while stamping are
    // still there for a later smoothed.
    QImage stamped(SQTitleOptions& options, int32_t frame = 0, QSize size = projectSize) const
    {
        const QImage image = plainPicture(size, backgroundRgb);
        stampOn(image, options, frame);
        return image;
    }

    QImage smoothed(SQTitleOptions& options, const QImage& image) const
    {
        // QImage shares its pixels between plain copies, so without copy() the smoothing would
        // also alter the caller's picture.
        const QImage result = image.copy();
        SQImage view = viewOf(result);
        generator.ENTRY(generateAntiAlias)(&options, &view);
        return result;
    }

    QImage finished(SQTitleOptions options, int32_t frame = 0, QSize size = projectSize) const
    {
        return smoothed(options, stamped(options, frame, size));
    }

    QRect inkOf(const SQTitleOptions& options, int32_t frame = 0, QSize size = projectSize) const
    {
        return boundsOfAllBut(backgroundRgb, finished(options, frame, size));
    }

    // setFontOptions alone works out frameCount; nothing is drawn. The record is a copy, so the
    // caller's stays as it was.
    int32_t lastFrameOf(SQTitleOptions options) const
    {
        generator.ENTRY(setFontOptions)(&options);
        return options.frameCount;
    }

    const Plugin generator{"tyvorn.dll"};
};

TEST_F(Title, ANewOneStandsLegiblyInTheMiddleAndLeavesToTheLeft)
{
    const SQTitleOptions options = newTitle();
    const QRect ink = inkOf(options);
    EXPECT_LT((ink.center() - QPoint(160, 120)).manhattanLength(), 6);
    EXPECT_NEAR(ink.height(), 60, 8);
    EXPECT_TRUE(colorsOf(finished(options)).contains(qRgb(0, 0, 0)));
    // The umlaut must show, yet be about as wide as a plain u. Its two UTF-8 bytes read as two
    // letters would fail the width check.
    EXPECT_NE(finished(newTitle("ü")), finished(newTitle("u")));
    EXPECT_NEAR(inkOf(newTitle("ü")).width(), inkOf(newTitle("u")).width(), 2);
    EXPECT_NEAR(inkOf(newTitle("שלום")).center().x(), 160, 6);
    EXPECT_EQ(finished(newTitle("a\r\nb")), finished(newTitle("a\nb")));

    const int32_t last = lastFrameOf(options);
    EXPECT_NEAR(last, 4 * 25, 25);
    // The title must have moved more than 40 pixels to the left after a quarter of its frames, and
    // have left the picture at the last one. More lines take more frames.
    EXPECT_LT(inkOf(options, last / 4).right(), ink.right() - 40);
    EXPECT_EQ(inkOf(options, last), QRect());
    EXPECT_GT(lastFrameOf(newTitle("1\n2\n3\n4\n5\n6\n7\n8\n9")), last);
}

TEST_F(Title, EveryFieldOfTheEditorShows)
{
    constexpr int32_t frame = 10;
    SQTitleOptions options = newTitle();
    QImage before = finished(options, frame);
    // std::exchange stores the new picture in before and returns the old one, so each change is
    // compared with the result of the one before it. The changes add up, and their order is part
    // of the test.
    const auto expectChange = [&](const char* what) {
        const QImage after = finished(options, frame);
        EXPECT_NE(std::exchange(before, after), after) << what;
    };
// Applies the assignment to options and hands its text to expectChange as the failure message.
#define EXPECT_SHOWS(change) (options.change, expectChange(#change))
    EXPECT_SHOWS(pointSize = 36);
    for (const uint32_t style :
         {SQ_FONT_BOLD, SQ_FONT_ITALIC, SQ_FONT_UNDERLINE, SQ_FONT_STRIKE_OUT})
        EXPECT_SHOWS(fontStyle ^= style);
    EXPECT_SHOWS(alignment = SQ_ALIGN_LEFT);
    EXPECT_SHOWS(alignment = SQ_ALIGN_RIGHT);
    EXPECT_SHOWS(angle = 20);
    EXPECT_SHOWS(modeA = 1);
    EXPECT_SHOWS(levelA = 1);
    EXPECT_SHOWS(colorA.green = 200);
    EXPECT_SHOWS(switchC = 1);
    EXPECT_SHOWS(modeB = 1);
    EXPECT_SHOWS(colorB.red = 0);
    EXPECT_SHOWS(fromListA = SQ_PLACE_END);
    EXPECT_SHOWS(fromListB = SQ_PLACE_START);
    EXPECT_SHOWS(fromOffsetA = -50);
    EXPECT_SHOWS(fromOffsetB = 50);
    EXPECT_SHOWS(toListA = SQ_PLACE_BEYOND);
    EXPECT_SHOWS(toListB = SQ_PLACE_BEYOND);
    EXPECT_SHOWS(toOffsetA = 100);
    EXPECT_SHOWS(toOffsetB = 100);
    EXPECT_SHOWS(animated = 0);
#undef EXPECT_SHOWS
    std::strcpy(options.fontName, "Liberation Mono");
    expectChange("fontName");
    // before holds frame 10 in the new font, and animated is 0 by now, so frame 77 must look the
    // same.
    EXPECT_EQ(finished(options, 77), before) << "it is not animated";
}

TEST_F(Title, TakesItsPlaceAndTurnsCounterClockwise)
{
    SQTitleOptions options = newTitle("Left ...");
    options.modeB = 1;
    options.fromListA = SQ_PLACE_START;
    options.fromListB = SQ_PLACE_END;
    const QRect corner = inkOf(options);
    EXPECT_NEAR(corner.left(), 10, 10);
    EXPECT_NEAR(corner.bottom(), 230, 9);
    options.fromOffsetA = 250;
    options.fromOffsetB = -500;
    // Offsets are thousandths of the picture: 250 of 320 pixels is 80 to the right, and -500 of
    // 240 is 120 up.
    EXPECT_EQ(inkOf(options), corner.translated(80, -120));

    options = newTitle("WWWWW");
    options.angle = 45;
    const QImage turned = finished(options);
    // A line turned counter-clockwise by 45 degrees rises to the right: the upper left stays plain
    // background while the upper right holds ink.
    EXPECT_EQ(colorsOf(turned.copy(0, 0, 140, 100)).size(), 1u);
    EXPECT_GT(colorsOf(turned.copy(180, 0, 140, 100)).size(), 1u);
    options.fromListB = SQ_PLACE_BEYOND;
    EXPECT_EQ(inkOf(options), QRect());
}

TEST_F(Title, LooksAlikeAtEverySize)
{
    SQTitleOptions small = newTitle();
    SQTitleOptions large = newTitle();
    // Frame 20 is drawn at 1280 by 960 and scaled down to 320 by 240. It must match the frame
    // drawn small, and the animation must have the same length at both sizes.
    const QImage shrunk = smoothed(large, stamped(large, 20, projectSize * 4))
                              .scaled(projectSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(smoothed(small, stamped(small, 20)), shrunk), 0.5);
    EXPECT_EQ(small.frameCount, large.frameCount);
}

TEST_F(Title, HasAsManyShadesAtItsEdgesAsAskedFor)
{
    for (const int levels : {1, 4, 8, 16, 32}) {
        SQTitleOptions options = newTitle();
        options.antiAlias = levels;
        // The background counts as one colour besides the levels: 1 level gives 2 colours and no
        // shade between, 4 levels give 5.
        EXPECT_EQ(colorsOf(finished(options)).size(), size_t(levels) + 1);
    }
}

TEST_F(Title, KeyedOverVideoItIsAsIfDrawnThere)
{
    SQTitleOptions options = newTitle();
    options.colorA = {0, 0, 255};
    options.switchC = 1;
    const QImage video = rampPicture(projectSize, 0);
    const QImage keyed = keyedOver(video, stamped(options, 7));
    SQTitleOptions another = newTitle("in between");
    // Another title is stamped between the two passes of the first, so smoothing must go by the
    // options it gets and not by what was stamped last.
    stamped(another, 3);
    const QImage result = smoothed(options, keyed);

    const QImage direct = video.copy();
    stampOn(direct, options, 7);
    EXPECT_EQ(result, smoothed(options, direct)) << "a fringe of the background";
    // Both sides of the comparison above were smoothed, so it would also hold if smoothing did
    // nothing. This rules that out.
    EXPECT_NE(result, keyed);
    const QImage alone = finished(options, 7);
    // Where the title alone leaves plain background, the video must come through unchanged.
    for (int y = 0; y < video.height(); ++y)
        for (int x = 0; x < video.width(); ++x)
            ASSERT_TRUE(alone.pixel(x, y) != backgroundRgb ||
                        result.pixel(x, y) == video.pixel(x, y))
                << x << ", " << y;
}

TEST_F(Title, IsSmoothedWhileItsKeyFadesIt)
{
    SQTitleOptions options = newTitle();
    const QImage video = QImage("vfxprv.bmp").scaled(projectSize);
    const QImage keyed = keyedOver(video, stamped(options));
    const Plugin dissolve("vidtrans/trnDissolve.dll");
    for (const double opacity : {0.3, 0.6, 0.9}) {
        const QImage faint = dissolve.drawn(video, keyed, opacity);
        const QImage ideal = dissolve.drawn(video, smoothed(options, keyed), opacity);
        // The ideal is the smoothed title faded by the same opacity. Smoothing after the fade must
        // bring the picture to within a third of the distance it had before.
        EXPECT_LT(meanDifference(smoothed(options, faint), ideal), meanDifference(faint, ideal) / 3)
            << opacity;
    }
}

TEST_F(Title, IsSmoothInAnOutputFrameThatIsPadded)
{
    SQProjectSettings project = newProjectSettings();
    project.pictureWidth = 322;
    project.pictureHeight = 240;
    SQTitle title = defaultTitle(project.pictureWidth, project.pictureHeight);
    title.text = "Padded";
    SQTitleModule module;
    ASSERT_TRUE(module.open("Title"));
    module.setProjectFormat(project);
    module.setSettings(makeTitleBlock(title));

    // The frame is 324 pixels wide and the project 322, so the module has to cope with two extra
    // columns. More than two colours prove that shades lie between letter and background.
    const QImage frame = plainPicture({324, 240}, backgroundRgb);
    SQImage view = viewOf(frame);
    SQScratch scratch;
    module.getFrame(0, view, scratch);
    module.postProcessFrame(view);
    EXPECT_GT(colorsOf(frame).size(), 2u);
}

TEST_F(Title, IsDrawnAlikeOnAWorkerThread)
{
    const auto draw = [this] { return finished(newTitle()); };
    // get() waits for the worker, so the two drawings follow each other and do not overlap.
    EXPECT_EQ(std::async(std::launch::async, draw).get(), draw());
}

TEST_F(Title, SmoothingLeavesMovedOrChangedLettersAlone)
{
    SQTitleOptions options = newTitle();
    const QImage title = stamped(options);
    const QImage video = rampPicture(projectSize, 90);
    // None of these holds the title's letters as the options would stamp them: they are absent,
    // shifted by one pixel, moved, flipped and faded, blurred, or in a picture of another size.
    // Smoothing must recognise its own letters first and otherwise change nothing.
    const QImage changed[] = {video,
                              keyedOver(video, title.copy(title.rect().translated(1, 0))),
                              keyedOver(video, title.copy(title.rect().translated(0, 1))),
                              keyedOver(video, Plugin("vidpath/vptMove.dll").drawn(title, 0.95)),
                              Plugin("videofx/vfxFade.dll").drawn(title.mirrored(), 0.5),
                              Plugin("videofx/vfxBlur.dll").drawn(title, 0),
                              title.scaled(48, 36)};
    for (const QImage& image : changed)
        EXPECT_EQ(smoothed(options, image), image) << &image - changed;
}

TEST_F(Title, FindsAFontByItsCutName)
{
    SQTitleOptions cut = newTitle();
    std::strcpy(cut.fontName, "Liberation Sans Nar");
    SQTitleOptions wide = newTitle();
    std::strcpy(wide.fontName, "Liberation Sans");
    if (!QFontDatabase::hasFamily("Liberation Sans Narrow"))
        GTEST_SKIP() << "Liberation Sans Narrow is not installed";
    // The shortened name must lead to the narrow family and not to plain Liberation Sans, which is
    // the beginning of the same name.
    EXPECT_LT(inkOf(cut).width(), inkOf(wide).width() * 0.9);
}

TEST_F(Title, TakesAnyRecordAtAnySizeAndKeepsToItsPixels)
{
    const std::string endless(10'000, 'W');
    const std::string credits = QByteArray("line\n").repeated(2000).toStdString();
    const char* texts[] = {
        nullptr, "", " ", "\xFF\xC3", "Ag\n\nI", "Ag", "Ag", endless.c_str(), credits.c_str()};
    constexpr QSize sizes[] = {{4, 1}, {4, 30}, {37, 23}, {120, 90}};
    std::mt19937 random;
    // Nine texts and four sizes share no factor, so 36 rounds meet each pairing once and the 72
    // rounds twice. The repeated "Ag" counts here: with eight texts, each would meet one size
    // only.
    for (size_t round = 0; round < 2 * std::size(texts) * std::size(sizes); ++round) {
        std::array<int32_t, SQ_TITLE_STORED_SIZE / sizeof(int32_t)> words;
        std::ranges::generate(words, [&] { return wildValue(random); });
        SQTitleOptions options = newTitle(texts[round % std::size(texts)]);
        // Wild values replace the stored part of the record. The generator starts from its default
        // seed, so a failing round can be repeated.
        std::memcpy(&options, words.data(), sizeof words);
        const QSize size = sizes[round % std::size(sizes)];
        const int32_t frame = wildValue(random);

        const QImage expected = finished(options, frame, size);
        const QImage whole = plainPicture(size + QSize(3, 0), backgroundRgb);
        // Covers all but the last three columns of whole and borrows its memory, so whole must
        // outlive it. At width 4 a row uses 16 of its 28 bytes; a drawing that ignores
        // bytesPerLine would spill into the spare columns checked below.
        const QImage padded(whole.constBits(), size.width(), size.height(), whole.bytesPerLine(),
                            QImage::Format_RGB32);
        SQImage view = viewOf(padded);
        stampOn(padded, options, frame);
        generator.ENTRY(generateAntiAlias)(&options, &view);
        ASSERT_EQ(padded, expected) << round;
        ASSERT_EQ(colorsOf(whole.copy(size.width(), 0, 3, size.height())).size(), 1u) << round;
        ASSERT_GE(options.frameCount, 0);
    }
}

} // namespace
