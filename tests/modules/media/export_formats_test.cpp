// What the three export plug-ins write, as ffmpeg and ffprobe read it.

#include "modules/media/exporter.h"
#include "support/gui.h"
#include "support/media.h"

#include <QApplication>
#include <QDialog>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The corners of what the export dialog offers, and the fractional rate that a preview can have.
const struct Settings {
    int width, height;
    double frameRate;
    int sampleRate, bits, channels;
} extremes[] = {{131, 129, 30, 44100, 16, 2},
                {2, 2, 1, 10, 8, 1},
                {5000, 10, 60, 99000, 16, 1},
                {11, 5000, 7, 12345, 8, 2},
                {64, 48, 29.97, 48000, 16, 2}};

void apply(const Settings& settings, SQExportParams& params)
{
    params.outputWidth = settings.width;
    params.outputHeight = settings.height;
    params.outputFrameRate = settings.frameRate;
    params.sampleRate = settings.sampleRate;
    params.bitsPerSample = settings.bits;
    params.channels = settings.channels;
}

// Neighbouring pixels and successive frames differ, so a shifted row or a swapped frame shows. The
// sums wrap at 256: frame 5 at (1, 1) gives red 12, green 14 and blue 156.
SQColor restless(int frame, int x, int y)
{
    return {std::uint8_t(x * 7 + frame), std::uint8_t(y * 13 + x), std::uint8_t(frame * 31 + y)};
}

std::string listed(int width, int height, int frames)
{
    return std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(frames);
}

// The answer has the form that listed() builds, such as "64,48,7".
std::string sizeAndFrames(const std::string& file)
{
    return probe(file, "v", "stream=width,height,nb_read_frames");
}

// The section is "stream" for the stream's own duration or "format" for that of the whole file. An
// answer that is no number becomes 0, which fails the comparison instead of throwing.
double seconds(const std::string& file, const std::string& stream, const std::string& section)
{
    return QString::fromStdString(probe(file, stream, section + "=duration")).toDouble();
}

// The index counts pixels, not bytes, through all frames in a row. Each pixel is blue, green, red
// and a fourth byte, so pixel 1000 is read from bytes 4000 to 4002. Too few decoded frames make
// at() throw.
SQColor pixelOf(const Bytes& frames, std::size_t index)
{
    return {frames.at(4 * index + 2), frames.at(4 * index + 1), frames.at(4 * index)};
}

// x264 notes its settings in the stream.
bool mentions(const std::string& file, std::string_view words)
{
    const Bytes bytes = readFile(file).value();
    return !std::ranges::search(bytes, words).empty();
}

void configure(Exporter& exporter, int crf, QDialog::DialogCode answer)
{
    // exportConfig returns only when its dialog is closed, so the answer must be queued before the
    // call. The timer fires once the dialog's own event loop runs, and then finds it as the active
    // modal window.
    QTimer::singleShot(0, [=] {
        auto& dialog = dynamic_cast<QDialog&>(*QApplication::activeModalWidget());
        // The value is set even where the dialog is then cancelled, so that a cancelled dialog has
        // something to discard.
        dialog.findChild<QSpinBox*>()->setValue(crf);
        pressKey(dialog, answer == QDialog::Accepted ? Qt::Key_Return : Qt::Key_Escape);
    });
    QWidget owner;
    ENTRY(exporter.library, exportConfig)(&owner, &exporter.params);
}

} // namespace

TEST(ExportMatroska, GivesBackTheVeryPixelsAndSamples)
{
    for (const Settings& settings : extremes) {
        SCOPED_TRACE(settings.width);
        Exporter exporter(matroskaPlugin, "film.mkv");
        apply(settings, exporter.params);
        exporter.paint = restless;
        // The pitch rises with time, so sound from a wrong place does not match.
        exporter.signal = [](double time) { return std::sin(2000 * time * time); };
        ASSERT_EQ(exporter.run(7), "");

        EXPECT_EQ(sizeAndFrames("film.mkv"), listed(settings.width, settings.height, 7));
        EXPECT_NEAR(seconds("film.mkv", "v", "format"), 7 / settings.frameRate, 0.002);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print the pixel buffers on failure.
        EXPECT_TRUE(decodeFrames("film.mkv") == exporter.sentPixels);
        EXPECT_EQ(probe("film.mkv", "a", "stream=sample_rate,channels"),
                  std::to_string(settings.sampleRate) + "," + std::to_string(settings.channels));
        // Samples of 8 bits are unsigned and those of 16 bits signed, low byte first, just as
        // nextSound() makes them.
        const std::string coding = settings.bits == 8 ? "u8" : "s16le";
        EXPECT_TRUE(ffmpeg("-i film.mkv -f " + coding + " -") == exporter.sentSound);

        // And so does the import plug-in, which plays the previews.
        Clip clip("film.mkv");
        // Whole milliseconds fall a little before the frame: at 30 frames a second, frame 5 begins
        // at 166.67 ms and is asked for at 166. The plug-in must still give frame 5.
        const SQImageBuffer image = clip.picture(int(5000 / settings.frameRate));
        EXPECT_EQ(colorAt(image, 1, 1), restless(5, 1, 1));
        // Sound is read from the start of frame 3 for as long again, which ends at frame 6 and so
        // within the seven frames sent.
        const int ms = int(3000 / settings.frameRate);
        clip.seekSound(ms);
        const Bytes sound =
            clip.soundBytes(ms, settings.sampleRate, settings.bits, settings.channels);
        // Dividing by 1000 before multiplying by the channels keeps the offset on a whole sample.
        // At 30 frames a second, 100 ms of 44100 Hz are 4410 samples, and in 16-bit stereo 17640
        // bytes.
        const int offset = ms * settings.sampleRate / 1000 * settings.channels * settings.bits / 8;
        EXPECT_TRUE(std::equal(sound.begin(), sound.end(), exporter.sentSound.begin() + offset));
    }
}

TEST(ExportMp4, TakesEverySizeRateAndSoundFormat)
{
    for (const Settings& settings : extremes) {
        SCOPED_TRACE(settings.width);
        Exporter exporter(mp4Plugin, "film.mp4");
        apply(settings, exporter.params);
        ASSERT_EQ(exporter.run(7), "");

        // The picture is stored as yuv420p, which halves the colour planes, so odd sizes are
        // rounded up to even ones: 131 x 129 becomes 132 x 130, while 64 x 48 stays.
        const int width = (settings.width + 1) / 2 * 2;
        const int height = (settings.height + 1) / 2 * 2;
        EXPECT_EQ(sizeAndFrames("film.mp4"), listed(width, height, 7));
        EXPECT_NEAR(seconds("film.mp4", "v", "stream"), 7 / settings.frameRate, 0.002);
        EXPECT_NEAR(seconds("film.mp4", "a", "stream"), 7 / settings.frameRate, 0.002);
        // The host's spare columns are white, and must not be what fills an odd size up.
        EXPECT_LE(distance(pixelOf(decodeFrames("film.mp4"), width * height - 1), {}), 4);
    }
}

TEST(ExportMp4, KeepsColoursAndTheTimeOfTheSound)
{
    static constexpr SQColor colors[] = {{255, 0, 0},    {0, 255, 0},     {0, 0, 255},
                                         {200, 100, 40}, {255, 255, 255}, {0, 0, 0},
                                         {128, 128, 128}};
    Exporter exporter(mp4Plugin, "film.mp4");
    // Each of the seven colours lasts three frames, which makes the 21 frames of the run; a longer
    // run would read past the end of the array.
    exporter.paint = [](int frame, int, int) { return colors[frame / 3]; };
    // A single click. The exact comparison holds because sample 22050 of 44100 a second is exactly
    // 0.5, and the 0.84 seconds of the film reach that far.
    exporter.signal = [](double time) { return time == 0.5 ? 0.9 : 0; };
    ASSERT_EQ(exporter.run(21), "");

    EXPECT_EQ(probe("film.mp4", "v", "stream=codec_name,pix_fmt,color_range,color_space"),
              "h264,yuv420p,tv,bt709");
    const Bytes frames = decodeFrames("film.mp4");
    // A frame has 64 * 48 = 3072 pixels; pixel 1000 of it is column 40 of row 15, well inside the
    // picture.
    for (int frame = 0; frame < 21; ++frame)
        EXPECT_LE(distance(pixelOf(frames, frame * 64 * 48 + 1000), colors[frame / 3]), 4) << frame;
    const Samples sound = decodeSamples("film.mp4");
    // The samples of the two channels alternate, so halving the index gives the sample's number
    // whichever channel peaks first. The click must be back at 22050, with no delay left over from
    // the AAC encoder.
    EXPECT_EQ((std::ranges::max_element(sound) - sound.begin()) / 2, 22050);
}

TEST(ExportMp4, HasCrf20UnlessItsDialogSetAnother)
{
    Exporter exporter(mp4Plugin, "film.mp4");
    exporter.params.audioEnabled = 0;
    ASSERT_EQ(exporter.run(1), "");
    EXPECT_TRUE(mentions("film.mp4", "crf=20.0"));
    // With audio disabled there must be no sound stream at all, not a silent one.
    EXPECT_EQ(probe("film.mp4", "a", "stream=codec_name"), "");

    // Bytes that no dialog has stored must count as no setting, and cancelling the dialog must not
    // turn them or the 40 into one.
    std::memset(exporter.params.pluginArea, 33, sizeof exporter.params.pluginArea);
    configure(exporter, 40, QDialog::Rejected);
    ASSERT_EQ(exporter.run(1), "");
    EXPECT_TRUE(mentions("film.mp4", "crf=20.0"));

    configure(exporter, 28, QDialog::Accepted);
    ASSERT_EQ(exporter.run(1), "");
    EXPECT_TRUE(mentions("film.mp4", "crf=28.0"));
}

TEST(ExportGif, ShowsThePalettesColoursExactlyAtEverySizeAndRate)
{
    for (const Settings& settings : extremes) {
        SCOPED_TRACE(settings.width);
        Exporter exporter(gifPlugin, "film.gif");
        apply(settings, exporter.params);
        // All 256 entries differ, since their green is 39 + index, modulo 256.
        exporter.paletteEntry = [](int index) { return restless(index, index, 3); };
        // Only colours of the palette are painted, so nothing has to be approximated and the
        // decoded pixels can be compared exactly. One frame on, the pattern has moved by one
        // entry, so successive frames differ.
        exporter.paint = [&](int frame, int x, int y) {
            return exporter.paletteEntry((frame + x + 5 * y) % 256);
        };
        ASSERT_EQ(exporter.run(6), "");

        // A GIF cannot show more than 50 frames a second.
        const int frames = settings.frameRate > 50 ? 5 : 6;
        EXPECT_EQ(sizeAndFrames("film.gif"), listed(settings.width, settings.height, frames));
        // GIF counts its delays in hundredths of a second, hence the wide tolerance.
        EXPECT_NEAR(seconds("film.gif", "v", "format"), 6 / settings.frameRate, 0.011);
        // Where a frame was left out, the sent pixels cannot match one to one, so only the full
        // films are compared.
        EXPECT_TRUE(frames != 6 || decodeFrames("film.gif") == exporter.sentPixels);
    }
}

TEST(ExportGif, TakesTheNearestColourOrDithers)
{
    constexpr SQColor between{50, 100, 200};
    // Exports one frame of a single colour and returns its average, which shows the chosen entry
    // without dithering and the mixture with it.
    const auto exported = [&](bool grey, std::uint32_t flags) {
        Exporter exporter(gifPlugin, "film.gif");
        exporter.params.exportFlags = flags;
        exporter.paint = [&](int, int, int) { return between; };
        if (grey)
            exporter.paletteEntry = [](int index) {
                return SQColor{std::uint8_t(index), std::uint8_t(index), std::uint8_t(index)};
            };
        EXPECT_EQ(exporter.run(1), "");
        // The mean of the whole picture.
        return pixelOf(
            ffmpeg("-i film.gif -vf scale=1:1:flags=area+accurate_rnd -f rawvideo -pix_fmt bgra -"),
            0);
    };
    // The fixed palette has red and green in steps of about 36 and blue in steps of 85. The
    // nearest levels to 50, 100 and 200 are 36, 109 and 170, which is entry 46.
    EXPECT_LE(distance(exported(false, 0), {36, 109, 170}), 1);
    EXPECT_LE(distance(exported(false, SQ_EXPORT_DITHER), between), 2);
    // With equal weights for the three components the nearest grey to 50, 100 and 200 would be
    // about 117. The expected 96 follows their brightness, in which green counts most, and
    // dithering must arrive at the same grey.
    EXPECT_LE(distance(exported(true, 0), {96, 96, 96}), 1);
    EXPECT_LE(distance(exported(true, SQ_EXPORT_DITHER), {96, 96, 96}), 1);
}
