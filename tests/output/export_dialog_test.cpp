/*
 * Works the export dialog like a user and checks what comes out of it. run opens the dialog and
 * hands it to the steps, pressStart gets past the file chooser, and the export then goes to a real
 * plug-in, whose file is decoded again, or to the scripted one, which records its calls. The
 * timeline, the export parameters and the profile come from the fixture: tests fill them before
 * run and read them afterwards, since the dialog stores its state there when it closes. The film's
 * contents are recognisable by design, with frames that carry their own number.
 */
#include "output/export_dialog.h"

#include "controls/buttons.h"
#include "controls/fields.h"
#include "controls/file_dialog.h"
#include "core/globals.h"
#include "core/texts.h"
#include "output/export_progress_window.h"
#include "output_fixture.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "support/file_size_limit.h"
#include "support/media.h"
#include "support/memory_shortage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include <filesystem>

namespace {

using Dialog = SQExportDialog;
using Progress = SQExportProgressWindow;

// The values serve as tab indexes, so they must follow the order of the notebook's pages.
enum Page { videoPage, audioPage, rangePage, cropPage };

void turnTo(QWidget& dialog, Page page)
{
    control<QTabWidget>(dialog, Dialog::notebook).setCurrentIndex(page);
    settle();
}

// Presses the dialog's OK button and answers the file chooser it opens. The watcher has to be in
// place before the click, because the chooser is handled while the click is still being processed.
// The export itself can still be running when this returns.
void pressStart(QWidget& dialog, const std::string& file)
{
    const WhenShown chooser(SQFileDialog::id, [&](QWidget& window) {
        auto& name = *window.findChild<QLineEdit*>("fileNameEdit");
        // Only in the focus does the name win over the file that the list has selected.
        window.activateWindow();
        name.setFocus();
        ASSERT_TRUE(waitUntil([&] { return name.hasFocus(); }));
        name.setText(QString::fromStdString(absolutePath(file)));
        // An optional lets the watcher outlive the if block: the question about replacing the file
        // appears during the key press below. It is set up only for a file that exists under the
        // name as given, without an added ending.
        std::optional<WhenShown> replace;
        if (std::filesystem::exists(file)) {
            replace.emplace(Text::messageTitle, [](QWidget& box) {
                dynamic_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click();
            });
        }
        pressKey(name, Qt::Key_Return);
    });
    click(dialog, SQButtonBar::ok);
}

int valueOf(QWidget& dialog, int field)
{
    return control<SQSpinField>(dialog, field).value();
}

class ExportDialog : public OutputTest {
protected:
    void run(const std::function<void(QWidget&)>& steps) { runDialog<Dialog>(steps); }

    // The source runs five seconds at 30 frames, so length can be up to 150.
    void addNumbers(int length)
    {
        timeline.addVideo(0, makeNumberedVideo("numbers.mkv", {.seconds = 5, .sound = true}), 0,
                          length);
    }
};

} // namespace

TEST_F(ExportDialog, WritesEveryFrameAndSampleOfTheProject)
{
    addNumbers(123);
    run([](QWidget& dialog) {
        chooseByName(dialog, Dialog::pluginList, "Matroska");
        pressStart(dialog, "film");
    });
    // The name was typed without an ending; the plug-in's own is added, and the full path is
    // stored.
    EXPECT_EQ(fieldText(params.outputFile), absolutePath("film.mkv"));
    EXPECT_EQ(frameNumbersIn("film.mkv", {64, 40}), countThen(0, 122, 123));
    auto samples = decodeSamples("numbers.mkv");
    // One frame of 1/30 second holds 44100 / 30 = 1470 samples in each of two channels. The source
    // is longer than the 123 frames, so its samples are cut to that length.
    samples.resize(123 * 1470 * 2);
    EXPECT_TRUE(decodeSamples("film.mkv") == samples);
}

TEST_F(ExportDialog, WritesARangeAtAnotherRate)
{
    addNumbers(150);
    run([](QWidget& dialog) {
        chooseByName(dialog, Dialog::pluginList, "Matroska");
        typeInto(dialog, Dialog::rateField, "10");
        turnTo(dialog, rangePage);
        typeTime(dialog, Dialog::startField, 1, 0);
        typeTime(dialog, Dialog::endField, 3, 0);
        pressStart(dialog, "film.mkv");
    });
    // At 10 pictures a second, each step is 3 source frames. The range starts at 1 s, which is
    // frame 30.
    EXPECT_EQ(frameNumbersIn("film.mkv", {64, 40}), countThen(30, 87, 90, 3));
    const auto source = decodeSamples("numbers.mkv");
    constexpr int second = 44100 * 2;
    // The picture rate must not touch the sound: seconds 1 to 3 come out sample for sample.
    EXPECT_TRUE(decodeSamples("film.mkv") == std::vector(&source[second], &source[3 * second]));
}

TEST_F(ExportDialog, CropsAFrameOfTheFieldsSize)
{
    ffmpeg("-f lavfi -i testsrc=s=128x80:r=30 -t 1 -c:v ffv1 -pix_fmt bgr0 card.mkv");
    timeline.addVideo(0, absolutePath("card.mkv"), 0, 4);
    run([](QWidget& dialog) {
        chooseByName(dialog, Dialog::pluginList, "Matroska");
        // The frame size is typed before the crop edges, since the edges are held inside the
        // frame.
        typeInto(dialog, Dialog::widthField, "128");
        typeInto(dialog, Dialog::heightField, "80");
        turnTo(dialog, cropPage); // its picture is still being composed at Start
        typeInto(dialog, Dialog::leftField, "71");
        typeInto(dialog, Dialog::topField, "50");
        typeInto(dialog, Dialog::rightField, "121");
        // Both edges belong to the crop: 121 - 71 + 1 = 51. The bottom was not typed and has
        // followed the new height to 79, so 79 - 50 + 1 = 30.
        EXPECT_EQ(labelText(dialog, Dialog::cropSize), "(51, 30)");
        pressStart(dialog, "film.mkv");
    });
    // The four pictures are source frames 0, 1, 2 and 4: the last is taken at the end of the range
    // and not at frame 3.
    EXPECT_TRUE(decodeFrames("film.mkv") ==
                ffmpeg("-i card.mkv -vf \"select='lte(n,2)+eq(n,4)',crop=51:30:71:50\" "
                       "-fps_mode passthrough -f rawvideo -pix_fmt bgra -"));
    EXPECT_EQ(int{params.outputWidth}, 128);
    // Composing at the export's size must not outlast it; the project's pane is back to 64 pixels.
    EXPECT_EQ(timeline.videoPane.composeFrame(timeline.time(0)).width, 64u);
}

TEST_F(ExportDialog, ShowsEachPaletteInAGif)
{
    timeline.addVideo(0, makeVideo("teal.mkv", {.color = "0x30a0c8"}), 0, 2);
    const auto colorWith = [&](int paletteMode) {
        const std::string file = std::to_string(paletteMode) + ".gif";
        run([&](QWidget& dialog) {
            chooseByName(dialog, Dialog::pluginList, "GIF");
            chooseEntry(dialog, Dialog::paletteList, paletteMode);
            pressStart(dialog, file);
        });
        const Bytes pixels = decodeFrames(file);
        // Decoded pixels lie in the order blue, green, red, so red is the third byte.
        return SQColor{pixels.at(2), pixels.at(1), pixels.at(0)};
    };
    // The teal is 48, 160, 200. The expected colour fits steps of 255 / 7 for red and green and of
    // 255 / 3 for blue: 1, 4 and 2 steps give 36, 145 and 170.
    EXPECT_EQ(colorWith(SQ_PALETTE_FIXED), (SQColor{36, 145, 170}));
    const SQColor grey = colorWith(SQ_PALETTE_GREY);
    EXPECT_EQ(grey, (SQColor{grey.red, grey.red, grey.red}));
    // The plain average of the three channels is 136. The tolerance also admits a weighted grey,
    // about 131.
    EXPECT_NEAR(grey.red, 136, 10);
    EXPECT_EQ(colorWith(SQ_PALETTE_OPTIMISED), (SQColor{0x30, 0xa0, 0xc8}));
}

TEST_F(ExportDialog, ShowsProgressInItsPlaceUntilCancelled)
{
    addNumbers(120);
    // Halts the plug-in inside frame 31, counted from 0, so the figures in the window stand still
    // while they are read.
    plugin.blocksAt = "frame 31";
    run([&](QWidget& dialog) {
        chooseByName(dialog, Dialog::pluginList, "Scripted");
        pressStart(dialog, "film");
        ASSERT_TRUE(waitUntil([&] { return plugin.isBlocked.load(); }));
        // Lets the window catch up with the progress reported before the halt.
        settle();
        EXPECT_FALSE(dialog.isVisible());
        QWidget& progress = *shownWindow(Progress::frame);
        // Frames 0 to 30 are done, which makes 31. The time and the picture belong to frame 30: 1
        // second of 4, or 25 percent.
        EXPECT_EQ(labelText(progress, Progress::counter), "31");
        EXPECT_EQ(labelText(progress, Progress::currentTime), "0:00:01.00");
        EXPECT_EQ(labelText(progress, Progress::remainingTime), "0:00:03.00");
        EXPECT_EQ(labelText(progress, Progress::endTime), "0:00:04.00");
        EXPECT_EQ(control<QProgressBar>(progress, Progress::bar).value(), 25);
        EXPECT_EQ(control<SQSurface>(progress, Progress::picture).shownImage().pixel(50, 50),
                  qRgb(30, 0, 0));

        progress.showMinimized();
        EXPECT_TRUE(timeline.window.isMinimized());
        click(progress, Progress::cancelButton);
        // Closing the window must not hide it while the plug-in is still inside a frame.
        progress.close();
        EXPECT_TRUE(progress.isVisible());
        // Released only after the cancel, so the export stops once frame 31 is finished. That
        // gives the 32 frames below and a single end call.
        plugin.goOn.post();
    });
    EXPECT_EQ(plugin.frames.size(), 32u);
    EXPECT_EQ(plugin.ends, 1);
    EXPECT_EQ(shownWindow(Progress::frame), nullptr);
    EXPECT_FALSE(timeline.window.isMinimized());
}

TEST_F(ExportDialog, ComesBackWithItsSettingsWhenTheDiskIsFull)
{
    addNumbers(120);
    writeTestFile("out/film.mkv", "the earlier film");
    run([](QWidget& dialog) {
        chooseByName(dialog, Dialog::pluginList, "Matroska");
        turnTo(dialog, cropPage);
        typeInto(dialog, Dialog::rightField, "31");
        const std::string message = noticeAfter([&] {
            // Limits file sizes to 100,000 bytes to imitate a full disk. The limit must last until
            // the dialog is visible again, because the export goes on after pressStart returns; it
            // ends with this block, so the second attempt can succeed.
            const FileSizeLimit fullDisk(100'000);
            pressStart(dialog, "out/new.mkv");
            ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); }));
        });
        EXPECT_NE(message.find("File too large"), std::string::npos) << message;
        EXPECT_EQ(shownWindow(Progress::frame), nullptr);
        // Only the earlier film is left: the unfinished new.mkv has been removed.
        EXPECT_EQ(searchFolder("out", "*").size(), 1u);
        EXPECT_EQ(valueOf(dialog, Dialog::widthField), 64);
        pressStart(dialog, "out/film.mkv");
    });
    // The crop typed before the failure still holds in the second export: columns 0 to 31 are 32
    // pixels.
    EXPECT_EQ(frameNumbersIn("out/film.mkv", {32, 40}), countThen(0, 119, 120));
}

TEST_F(ExportDialog, ComesBackWithANoticeWhenMemoryIsShortForItsPictures)
{
    // The rest runs only where this reports a shortage.
    if (!runsUnderMemoryShortage())
        return;
    addNumbers(30);
    run([](QWidget& dialog) {
        chooseByName(dialog, Dialog::pluginList, "Scripted");
        typeInto(dialog, Dialog::widthField, "4000");
        typeInto(dialog, Dialog::heightField, "4000");
        const std::string message = noticeAfter([&] {
            pressStart(dialog, "film");
            ASSERT_TRUE(waitUntil([&] { return dialog.isVisible(); }));
        });
        EXPECT_EQ(message, "The film could not be made.\n\nThere is not enough memory for "
                           "pictures of 4000 × 4000 pixels.");
        EXPECT_EQ(shownWindow(Progress::frame), nullptr);
        EXPECT_EQ(valueOf(dialog, Dialog::widthField), 4000);
        // A quarter of the pixels, 4 million in place of 16 million, has to fit within the same
        // shortage.
        typeInto(dialog, Dialog::widthField, "2000");
        typeInto(dialog, Dialog::heightField, "2000");
        pressStart(dialog, "film");
    });
    // The failed attempt never reached the plug-in's start, so only the second one counts.
    EXPECT_EQ(plugin.starts, 1);
    EXPECT_EQ(plugin.frames.size(), 30u);
    EXPECT_EQ(plugin.frames.at(0).size, QSize(2000, 2000));
    EXPECT_EQ(timeline.videoPane.composeFrame(timeline.time(0)).width, 64u);
}

TEST_F(ExportDialog, SaysWhyItCannotStart)
{
    // The project is empty: its range ends where it starts, which is said before a file is asked.
    bool askedForFile = false;
    QTimer watch;
    // A file chooser here would wait for an answer and block the test, so a timer looks for one
    // every 20 ms, notes it and closes it.
    watch.callOnTimeout([&] {
        if (QWidget* fileDialog = shownWindow(SQFileDialog::id)) {
            askedForFile = true;
            fileDialog->close();
        }
    });
    watch.start(20);
    // English comes last on purpose of order: the messages checked further down are expected in
    // that language.
    for (const auto& [library, message] :
         {std::pair("gerres", "Der Bereich endet, wo er beginnt: Er enthält kein Bild."),
          std::pair("engres", "The range ends where it starts: it holds no frame.")}) {
        setLanguageLibrary(library);
        run([&](QWidget& dialog) {
            EXPECT_EQ(noticeAfter([&] { click(dialog, SQButtonBar::ok); }), message);
            EXPECT_EQ(control<QTabWidget>(dialog, Dialog::notebook).currentIndex(), rangePage);
            click(dialog, SQButtonBar::cancel);
        });
    }
    watch.stop();
    EXPECT_FALSE(askedForFile);

    run([](QWidget& dialog) {
        // The project is still empty, so a start at 1 s lies behind the end at 0.
        typeTime(dialog, Dialog::startField, 1, 0);
        EXPECT_EQ(noticeAfter([&] { click(dialog, SQButtonBar::ok); }),
                  "The range ends before it starts.");
        EXPECT_EQ(control<QTabWidget>(dialog, Dialog::notebook).currentIndex(), rangePage);
        click(dialog, SQButtonBar::cancel);
    });

    addNumbers(30);
    // Leaves the broken library as the sole candidate, so the dialog finds no plug-in to list.
    std::filesystem::remove_all("exports");
    writeTestFile("exports/ExpBroken.dll", "no library");
    run([](QWidget& dialog) {
        for (const int button : {int{SQButtonBar::ok}, int{Dialog::configureButton}})
            EXPECT_EQ(noticeAfter([&] { click(dialog, button); }),
                      "No export plug-in is installed.");
        dialog.close();
    });
}

TEST_F(ExportDialog, KeepsTheCropInsideTheFrame)
{
    params.cropRight = 900;
    run([](QWidget& dialog) {
        // The stored 900 lies outside the 64 pixel frame and is brought back to its last column,
        // 63.
        EXPECT_EQ(valueOf(dialog, Dialog::rightField), 63);
        typeInto(dialog, Dialog::leftField, "20");
        typeInto(dialog, Dialog::rightField, "5");
        // A crop is at least two pixels wide: with the left edge at 20, the right one stops at 21.
        EXPECT_EQ(valueOf(dialog, Dialog::rightField), 21);
        typeInto(dialog, Dialog::bottomField, "30");
        typeInto(dialog, Dialog::topField, "35");
        EXPECT_EQ(labelText(dialog, Dialog::cropSize), "(2, 2)");

        typeInto(dialog, Dialog::widthField, "800");
        // A new width resets the crop to the full width but leaves the rows at 2.
        EXPECT_EQ(labelText(dialog, Dialog::cropSize), "(800, 2)");
        typeInto(dialog, Dialog::heightField, "3");
        // The height has a lower limit of 10, so the typed 3 becomes 10 and the crop takes all of
        // it.
        EXPECT_EQ(labelText(dialog, Dialog::cropSize), "(800, 10)");
        dialog.close();
    });
    EXPECT_EQ(cropRectangle(params), QRect(0, 0, 800, 10));
}

TEST_F(ExportDialog, PreviewsFromZeroToTheRangesEnd)
{
    addNumbers(150);
    run([](QWidget& dialog) {
        // The picture is composed in the background, so this waits until both the picture and the
        // time label agree. The red value of a numbered frame is its number.
        const auto shows = [&](int frame, const std::string& time) {
            auto& canvas = control<SQSurface>(dialog, Dialog::previewPicture);
            return waitUntil([&] {
                const int red = qRed(canvas.shownImage().pixel(50, 50)); // scaling may round it
                return std::abs(red - frame) <= 2 && labelText(dialog, Dialog::previewTime) == time;
            });
        };
        typeInto(dialog, Dialog::widthField, "320");
        typeInto(dialog, Dialog::heightField, "200");
        typeTime(dialog, Dialog::startField, 1, 0);
        typeTime(dialog, Dialog::endField, 4, 3);
        turnTo(dialog, cropPage);
        // The slider starts at zero although the range starts at 1 s. Its end is the range's end:
        // 4 s and 3 frames are 4 * 30 + 3 = 123.
        EXPECT_TRUE(shows(0, "0:00:00.00"));
        auto& slider = control<QSlider>(dialog, Dialog::previewSlider);
        pressKey(slider, Qt::Key_End);
        EXPECT_TRUE(shows(123, "0:00:04.03"));
        // The dialog closes without waiting for this last picture, and the project's pane must
        // still return to its own size.
        pressKey(slider, Qt::Key_Home);
        dialog.close();
    });
    EXPECT_EQ(timeline.videoPane.composeFrame(timeline.time(0)).width, 64u);
}

TEST_F(ExportDialog, StoresItsControlsAndItsPluginAtTheClose)
{
    // The stored name must find its plug-in whatever the case of its letters.
    appProfile.setValue(ProfileKey::exportModule, "sCRIPTED");
    params.exportFlags = 0x10;
    run([](QWidget& dialog) {
        // Comes before the change to GIF, because the button configures the plug-in chosen at that
        // moment; the scripted one leaves its mark in pluginArea.
        click(dialog, Dialog::configureButton);
        chooseByName(dialog, Dialog::pluginList, "GIF");
        click(dialog, Dialog::ditherBox);
        typeInto(dialog, Dialog::rateField, "99");
        turnTo(dialog, audioPage);
        typeInto(dialog, Dialog::sampleRateField, "22050");
        for (const int button : {Dialog::monoButton, Dialog::eightBitButton, Dialog::audioBox})
            click(dialog, button);
        click(dialog, SQButtonBar::cancel);
    });
    EXPECT_EQ(params.pluginArea[0], 1);
    // Dithering sets the lowest bit and must keep the 0x10 that was there before.
    EXPECT_EQ(std::uint32_t{params.exportFlags}, 0x11u);
    // The typed 99 is held to the highest rate, 60.
    EXPECT_EQ(double{params.outputFrameRate}, 60.0);
    EXPECT_EQ((std::array<int, 4>{params.sampleRate, params.channels, params.bitsPerSample,
                                  params.audioEnabled}),
              (std::array{22050, 1, 8, 0}));
    EXPECT_EQ(appProfile.value(ProfileKey::exportModule), "GIF");

    // Opening and closing without a change must give back the same bytes, so loading and storing
    // the controls loses nothing.
    const SQExportParams stored = params;
    run([](QWidget& dialog) { dialog.close(); });
    EXPECT_TRUE(sameBytes(params, stored));
}
