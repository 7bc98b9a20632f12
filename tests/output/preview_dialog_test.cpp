/*
 * Runs the preview dialog modally with the scripted export and with one that writes files, and
 * checks what is generated, played, stopped and reported. The steps of a test run in a callback
 * once the dialog shows, after run has picked the export by name. Generation goes on beside the
 * dialog, so the steps wait until it is idle, or until the plug-in holds the job at a chosen
 * frame. TMPDIR points to a folder of the test's own, which has to be empty again at the end.
 */
#include "output/preview_dialog.h"

#include "controls/buttons.h"
#include "controls/fields.h"
#include "core/globals.h"
#include "output/player_window.h"
#include "output_fixture.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "support/media.h"
#include "support/memory_shortage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest/qtestmouse.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Dialog = SQPreviewDialog;

constexpr int closeButton = SQButtonBar::ok;
constexpr int stopButton = SQButtonBar::cancel;

bool becomesIdle(QWidget& dialog)
{
    return waitUntil(
        [&] { return control<QPushButton>(dialog, Dialog::generateButton).isEnabled(); });
}

class PreviewDialog : public OutputTest {
protected:
    PreviewDialog()
    {
        // Five seconds at thirty pictures each are numbered 0 to 149 in their red.
        timeline.addVideo(0, makeNumberedVideo("numbers.mkv", {.seconds = 5, .sound = true}), 0);
        fs::create_directory("temp");
        setenv("TMPDIR", absolutePath("temp").c_str(), 1);
    }

    ~PreviewDialog() override
    {
        // runDialog has destroyed its dialog by now, so the preview's folder must be gone as well.
        EXPECT_TRUE(fs::is_empty("temp"));
        setenv("TMPDIR", usualTemp.c_str(), 1);
    }

    void run(const QString& format, const std::function<void(QWidget&)>& steps)
    {
        runDialog<Dialog>([&](QWidget& dialog) {
            chooseByName(dialog, Dialog::exportList, format);
            steps(dialog);
        });
    }

    bool blocks()
    {
        return waitUntil([&] { return plugin.isBlocked.load(); });
    }

private:
    // Read before the constructor's body changes TMPDIR, which temp_directory_path looks at.
    const std::string usualTemp = fs::temp_directory_path();
};

} // namespace

TEST_F(PreviewDialog, GeneratesTheRangeInTheProjectsFormatWhateverTheExportIsSetTo)
{
    // None of the next four may show in the preview: its frames keep the project's 64 by 40, its
    // rate and its sound.
    params.outputWidth = 200;
    params.cropLeft = 20;
    params.outputFrameRate = 10;
    params.audioEnabled = 0;
    params.pluginArea[0] = 41;
    run("Scripted", [](QWidget& dialog) {
        typeTime(dialog, Dialog::fromField, 0, 7);
        click(dialog, Dialog::configureButton);
        click(dialog, Dialog::generateButton);
        ASSERT_TRUE(becomesIdle(dialog));
        EXPECT_EQ(labelText(dialog, Dialog::statusText), "0:00:05.00");
        click(dialog, closeButton);
    });
    EXPECT_EQ(plugin.frameNumbers(), countThen(7, 149, 149)) << "the clip's last picture lasts";
    EXPECT_EQ(plugin.frames[0].size, QSize(64, 40));
    // A thirtieth of a second at 44100 Hz is 1470 samples, here of four bytes.
    EXPECT_EQ(plugin.frames[0].audioBytes, 1470 * 4);
    // The configure button added one to the 41, and the job was given the result.
    EXPECT_EQ(plugin.paramsAtStart.pluginArea[0], 42);
    EXPECT_EQ(appProfile.value(ProfileKey::previewGenModule), "Scripted");
    EXPECT_EQ(appProfile.value(ProfileKey::previewPlayModule), "Video, sound and pictures");
}

TEST_F(PreviewDialog, KeepsOneFileInAPrivateFolder)
{
    run("Matroska", [](QWidget& dialog) {
        // The second, shorter run has to take the place of the first: thirty frames are found, not
        // sixty.
        for (const int seconds : {2, 1}) {
            typeTime(dialog, Dialog::toField, seconds, 0);
            click(dialog, Dialog::generateButton);
            ASSERT_TRUE(becomesIdle(dialog));
        }
        // Looked up while the dialog is open, since the folder goes with it.
        const auto folders = searchFolder("temp", "*");
        ASSERT_EQ(folders.size(), 1u);
        const std::string folder = "temp/" + folders[0].name;
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
        EXPECT_EQ(frameNumbersIn(folder + "/kvp.mkv", {64, 40}), countThen(0, 29, 30));
        click(dialog, closeButton);
    });
}

TEST_F(PreviewDialog, EnterInATimeFieldTakesItsValueAndKeepsThePreview)
{
    bool played = false;
    // Set up before the dialog runs, because the player opens from within the dialog's steps.
    const WhenShown playing(SQPlayerWindow::frame, [&](QWidget& player) {
        auto& picture = control<SQSurface>(player, SQPlayerWindow::picture);
        // Frame 0 has no red, so any red means that the play has moved on.
        played = waitUntil([&] { return qRed(picture.shownImage().pixel(9, 9)) > 0; });
        player.close();
    });
    run("Matroska", [](QWidget& dialog) {
        typeTime(dialog, Dialog::toField, 1, 0);
        click(dialog, Dialog::generateButton);
        ASSERT_TRUE(becomesIdle(dialog));
        EXPECT_EQ(dialog.focusWidget(), &control<QPushButton>(dialog, Dialog::generateButton));
        const auto folders = searchFolder("temp", "*");
        ASSERT_EQ(folders.size(), 1u);
        const std::string file = "temp/" + folders[0].name + "/kvp.mkv";

        for (const int field : {Dialog::toField, Dialog::fromField}) {
            const auto& timeField = control<SQTimecodeField>(dialog, field);
            // Seconds go up to 59, so 75 has to be cut down when Enter takes the text.
            typeInto(timeField, field + 3, "75");
            auto& secondsPart = control(timeField, field + 3);
            auto& seconds = *secondsPart.findChild<QLineEdit*>();
            QTest::mouseClick(&seconds, Qt::LeftButton);
            ASSERT_EQ(dialog.focusWidget(), &secondsPart);
            for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
                // In a dialog, Enter would press a default button if there were one, and that
                // could close it or replace the preview.
                pressKey(*dialog.focusWidget(), enter);
                ASSERT_TRUE(dialog.isVisible());
            }
            EXPECT_EQ(seconds.text(), "59") << "what the text counts as";
        }
        // The fields now hold other times, but the file still has its first thirty frames.
        EXPECT_EQ(frameNumbersIn(file, {64, 40}), countThen(0, 29, 30));
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            EXPECT_FALSE(button->isDefault()) << "none looks as if Enter pressed it";
        click(dialog, Dialog::playButton);
        click(dialog, closeButton);
    });
    EXPECT_TRUE(played);
}

TEST_F(PreviewDialog, PlaysPausesSeeksAndClosesWhilePlaying)
{
    using Player = SQPlayerWindow;
    const WhenShown playing(Player::frame, [](QWidget& player) {
        const auto frame = [&] {
            return qRed(control<SQSurface>(player, Player::picture).shownImage().pixel(9, 9));
        };
        auto& slider = control<QSlider>(player, Player::positionSlider);
        ASSERT_TRUE(waitUntil([&] { return frame() > 0; }));
        // Paused first, so that the sought frame stays in the picture.
        click(player, Player::playButton);
        // Step 39 is the end of the fortieth tenth of a second: 4 s, or frame 120.
        slider.setValue(39);
        ASSERT_TRUE(waitUntil([&] { return frame() == 120; }));
        pressKey(slider, Qt::Key_Home);
        ASSERT_TRUE(waitUntil([&] { return frame() == 0; }));
        click(player, Player::playButton);
        ASSERT_TRUE(waitUntil([&] { return frame() > 0; }));
        player.close();
    });
    run("Matroska", [](QWidget& dialog) {
        click(dialog, Dialog::generateButton);
        ASSERT_TRUE(becomesIdle(dialog));
        click(dialog, Dialog::playButton);
        click(dialog, closeButton);
    });
}

TEST_F(PreviewDialog, StopsAfterTheFrameInHand)
{
    plugin.blocksAt = "frame 4";
    run("Scripted", [&](QWidget& dialog) {
        EXPECT_FALSE(control<QPushButton>(dialog, stopButton).isEnabled());
        click(dialog, Dialog::generateButton);
        ASSERT_TRUE(blocks());
        EXPECT_FALSE(control<QPushButton>(dialog, Dialog::playButton).isEnabled());
        // Stop is clicked while the job is held, so it is known before a sixth frame can begin.
        click(dialog, stopButton);
        plugin.goOn.post();
        ASSERT_TRUE(becomesIdle(dialog));
        EXPECT_TRUE(dialog.isVisible());
        click(dialog, closeButton);
    });
    // Frame 4 was noted before it blocked, which makes five.
    EXPECT_EQ(plugin.frames.size(), 5u);
    EXPECT_EQ(plugin.ends, 1);
}

TEST_F(PreviewDialog, ClosesOnlyOnceTheGenerationHasStopped)
{
    plugin.blocksAt = "frame 4";
    run("Scripted", [&](QWidget& dialog) {
        click(dialog, Dialog::generateButton);
        ASSERT_TRUE(blocks());
        // This one click must be enough: the dialog stays until the held frame is let go and then
        // closes by itself, or run would not return.
        click(dialog, closeButton);
        EXPECT_TRUE(dialog.isVisible());
        plugin.goOn.post();
    });
    EXPECT_EQ(plugin.frames.size(), 5u);
    EXPECT_EQ(plugin.ends, 1);
}

TEST_F(PreviewDialog, SaysWhatWentWrong)
{
    plugin.failsAt = "frame 4";
    run("Scripted", [](QWidget& dialog) {
        const auto noticeOf = [&](int button) {
            return noticeAfter([&] { click(dialog, button); });
        };
        EXPECT_TRUE(noticeOf(Dialog::generateButton).ends_with("on fire."));
        EXPECT_TRUE(noticeOf(Dialog::playButton).starts_with("There is no preview"));
        // The end is still that of the five-second clip, so a start at 9 s lies behind it.
        typeTime(dialog, Dialog::fromField, 9, 0);
        EXPECT_EQ(noticeOf(Dialog::generateButton), "The range ends before it starts.");
        typeTime(dialog, Dialog::toField, 9, 0);
        EXPECT_EQ(noticeOf(Dialog::generateButton),
                  "The range ends where it starts: it holds no frame.");
        setLanguageLibrary("gerres");
        EXPECT_EQ(noticeOf(Dialog::generateButton),
                  "Der Bereich endet, wo er beginnt: Er enthält kein Bild.");
        // The language is not tied to the dialog, so it is put back.
        setLanguageLibrary("engres");
        click(dialog, closeButton);
    });
    // The refused ranges never got as far as the plug-in.
    EXPECT_EQ(plugin.starts, 1);
    EXPECT_EQ(plugin.ends, 1);
}

TEST_F(PreviewDialog, EndsWithANoticeWhenMemoryIsShortForThePictures)
{
    if (!runsUnderMemoryShortage())
        return;
    // As after an undo that brought back a size for which memory has since become short.
    timeline.settings.pictureWidth = timeline.settings.pictureHeight = 4000;
    run("Scripted", [](QWidget& dialog) {
        EXPECT_EQ(noticeAfter([&] { click(dialog, Dialog::generateButton); }),
                  "The film could not be made.\n\nThere is not enough memory for pictures of "
                  "4000 × 4000 pixels.");
        ASSERT_TRUE(becomesIdle(dialog));
        click(dialog, closeButton);
    });
    // The shortage is met before the plug-in is started.
    EXPECT_EQ(plugin.starts, 0);
    // The pane still composes at its earlier width, whatever the settings say.
    EXPECT_EQ(timeline.videoPane.composeFrame(timeline.time(0)).width, 64u);
}
