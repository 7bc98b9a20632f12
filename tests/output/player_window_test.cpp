/*
 * Plays a scripted clip in the player window and checks that buttons, slider and menu reach the
 * plug-in as the right calls. The fixture is the plug-in's script as well: its calls set a state
 * text under the mutex, and the tests wait for that text with reaches. Positions go the other way,
 * from playsUpTo through an atomic into the play loop, which reports them to the window.
 * showPlayer has to come first, since it makes the module and the player.
 */
#include "output/player_window.h"

#include "output/time_display.h"
#include "plugins/plugin_scan.h"
#include "scripted_plugin.h"
#include "support/gui.h"

#include <QAction>
#include <QScreen>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using Player = SQPlayerWindow;

// A clip whose play goes on until it is stopped or the test lets it end.
class PlayerWindow : public testing::Test, PlayerScript {
protected:
    // Length and size are stored before the module is opened, because open() answers with them; an
    // empty size makes a clip of sound alone.
    void showPlayer(std::uint32_t ms, QSize size = {160, 120})
    {
        lengthMs = ms;
        pictureSize = size;
        installScript<PlayerScript>("imports/ImpScripted.dll", this);
        scanPlugins();
        writeTestFile("clip.any", "x");
        module.emplace("imports\\ImpScripted.dll");
        ASSERT_TRUE(module->open("clip.any") && module->initialize() && module->canPlay());
        module->setProjectFormat(newProjectSettings());
        player.emplace(nullptr, *module, "A clip");
        player->show();
        ASSERT_TRUE(reaches("playing from 0"));
    }

    // What the plug-in does, or what it did last.
    bool reaches(const std::string& wanted)
    {
        return waitUntil([&] {
            const std::scoped_lock lock(mutex);
            return state == wanted;
        });
    }

    bool playsUpTo(int ms)
    {
        // The play loop takes this value and puts back -1, so a request is taken once. The display
        // counts whole seconds: 61000 becomes 61.
        reportedMs = ms;
        return waitUntil([&] { return elapsed() == ms / 1000; });
    }

    int elapsed() { return control<SQTimeDisplay>(*player, Player::timeDisplay).elapsed(); }
    QSlider& slider() { return control<QSlider>(*player, Player::positionSlider); }

    void choose(int menuItem)
    {
        control<QAction>(*player, menuItem).trigger();
        settle();
    }

    std::atomic<bool> playsToTheEnd = false;
    std::atomic<int> reportedMs = -1;

private:
    void open(SQImportInfo& info) override
    {
        info.hasVideo = !pictureSize.isEmpty();
        info.hasAudio = pictureSize.isEmpty();
        info.width = pictureSize.width();
        info.height = pictureSize.height();
        info.lengthMs = lengthMs;
        info.flags = info.hasVideo ? SQ_MEDIA_MOVIE : SQ_MEDIA_SOUND;
    }

    void note(const char* call, int ms) override
    {
        const std::scoped_lock lock(mutex);
        EXPECT_FALSE(insidePlay) << call << " while playing";
        // A blit carries no time, so the position is still that of the last seek: a seek to 25000
        // and then a blit give "showing 25000".
        if (ms >= 0)
            position = std::to_string(ms);
        state = call == std::string("blit") ? "showing " + position : call;
    }

    void play(SQImportInfo& info) override
    {
        setPlaying(true);
        // The stop word is looked at first, so a stop leaves playsToTheEnd as it is; the exchange
        // uses the flag up, or the next play would end at once.
        while (!sqLoadWord(&info.stopWord) && !playsToTheEnd.exchange(false)) {
            if (const int ms = reportedMs.exchange(-1); ms >= 0) {
                lastReportedMs = ms;
                info.positionCallback(ms);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // As a real plug-in may, it reports once more after it was told to stop.
        if (lastReportedMs >= 0)
            info.positionCallback(std::exchange(lastReportedMs, -1));
        // The late report comes before this, so a test that has seen "paused" can rely on its
        // having been made.
        setPlaying(false);
    }

    void setPlaying(bool playing)
    {
        const std::scoped_lock lock(mutex);
        insidePlay = playing;
        state = playing ? "playing from " + position : "paused";
    }

    std::uint32_t lengthMs = 0;
    QSize pictureSize;
    int lastReportedMs = -1;
    std::mutex mutex;
    std::string state;
    std::string position;
    bool insidePlay = false;

protected:
    // Destroyed in reverse order: the player before the module it was made with, and both before
    // the mutex and texts that the plug-in's calls use.
    std::optional<SQImportModule> module;
    std::optional<Player> player;
};

} // namespace

TEST_F(PlayerWindow, PausesResumesStopsAndRewindsAtTheEnd)
{
    showPlayer(125000);
    EXPECT_EQ(player->windowTitle(), "A clip");
    ASSERT_TRUE(playsUpTo(61000));
    // The slider's steps are 2500 ms here, and 61000 / 2500 is 24.4.
    EXPECT_EQ(slider().value(), 24);

    click(*player, Player::playButton);
    ASSERT_TRUE(reaches("paused"));
    EXPECT_EQ(elapsed(), 61);
    choose(Player::playOrPause);
    ASSERT_TRUE(reaches("playing from 61000"));

    ASSERT_TRUE(playsUpTo(70000));
    click(*player, Player::stopButton);
    ASSERT_TRUE(reaches("showing 0"));
    EXPECT_EQ(elapsed(), 0);
    EXPECT_EQ(slider().value(), 0);

    click(*player, Player::playButton);
    // This also proves that the new play has begun; otherwise the wait below could be met by the
    // "showing 0" left from the stop.
    ASSERT_TRUE(playsUpTo(124000));
    playsToTheEnd = true;
    ASSERT_TRUE(reaches("showing 0"));
    EXPECT_TRUE(waitUntil([&] { return elapsed() == 0 && slider().value() == 0; }));
}

TEST_F(PlayerWindow, ShowsThePictureUnderAHeldSliderAndPlaysOnFromItsRelease)
{
    showPlayer(125000);
    ASSERT_TRUE(playsUpTo(5000));
    slider().setSliderDown(true);
    slider().setSliderPosition(9);
    // Step 9 stands for the end of the tenth 2500 ms, and step 19 for that of the twentieth.
    ASSERT_TRUE(reaches("showing 25000"));
    slider().setSliderPosition(19);
    ASSERT_TRUE(reaches("showing 50000"));
    EXPECT_EQ(elapsed(), 50);
    slider().setSliderDown(false);
    EXPECT_TRUE(reaches("playing from 50000"));
}

TEST_F(PlayerWindow, SeeksToBothEndsWhilePaused)
{
    showPlayer(125000);
    click(*player, Player::playButton);
    pressKey(slider(), Qt::Key_End);
    ASSERT_TRUE(reaches("showing 125000"));
    pressKey(slider(), Qt::Key_Left);
    ASSERT_TRUE(reaches("showing 122500"));
    EXPECT_EQ(slider().value(), 48) << "the slider stays where the user put it";
    pressKey(slider(), Qt::Key_Home);
    ASSERT_TRUE(reaches("showing 0"));
    EXPECT_EQ(elapsed(), 0);
}

TEST_F(PlayerWindow, TakesAClipOfZeroLength)
{
    showPlayer(0);
    // A zero length must not be divided by.
    EXPECT_EQ(Player::tickOfPosition(40, 0), 0);
    click(*player, Player::playButton);
    pressKey(slider(), Qt::Key_End);
    EXPECT_TRUE(reaches("showing 0"));
}

TEST_F(PlayerWindow, ClosesThePluginOnlyAfterItsPlayHasReturned)
{
    showPlayer(125000);
    // note() fails the test if the close comes while play is still running.
    choose(Player::closePlayer);
    EXPECT_TRUE(reaches("close"));
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(module->info.playerWindow, nullptr);
}

TEST_F(PlayerWindow, ZoomsThePicture)
{
    showPlayer(1000);
    EXPECT_EQ(control(*player, Player::picture).size(), QSize(160, 120));
    choose(Player::zoomThrice);
    EXPECT_EQ(control(*player, Player::picture).size(), QSize(480, 360));
    // This pauses the clip, so the next zoom has no running play to redraw the picture.
    click(*player, Player::playButton);
    ASSERT_TRUE(reaches("paused"));
    choose(Player::zoomTwice);
    EXPECT_EQ(control(*player, Player::picture).size(), QSize(320, 240));
    EXPECT_TRUE(reaches("showing 0")) << "a paused picture is drawn again";
}

TEST_F(PlayerWindow, KeepsALargePictureOnTheScreenAndInShape)
{
    showPlayer(1000, {1920, 1080});
    choose(Player::zoomTwice);
    // Twice the size would be 3840 by 2160; on a smaller screen the picture has to shrink and
    // still keep 16:9, but for rounding.
    const QSize shown = control(*player, Player::picture).size();
    EXPECT_TRUE(player->screen()->availableGeometry().contains(player->frameGeometry()));
    EXPECT_GT(shown.width(), 1000);
    EXPECT_NEAR(shown.height(), shown.width() * 9 / 16, 1);
}

TEST_F(PlayerWindow, HasNoPictureForSoundAlone)
{
    showPlayer(1000, {0, 0});
    EXPECT_FALSE(control(*player, Player::picture).isVisible());
}

TEST(TimeDisplay, ShowsMinutesAndSecondsWithoutTheHours)
{
    EXPECT_EQ(SQTimeDisplay::digitsOf(125), (SQTimeDisplay::Digits{0, 2, 0, 5}));
    // This is 1:59:48, and the hour is dropped.
    EXPECT_EQ(SQTimeDisplay::digitsOf(3600 + 59 * 60 + 48), (SQTimeDisplay::Digits{5, 9, 4, 8}));
}

TEST(TimeDisplay, ShowsNoDigitsForZero)
{
    // "00:10" lights fewer segments than "00:00" would, and more than no digits at all.
    const auto litPixels = [](int totalSeconds, int elapsedSeconds) {
        SQTimeDisplay display(Player::timeDisplay, totalSeconds);
        display.setElapsed(elapsedSeconds);
        const QImage picture = display.grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += qGreen(picture.pixel(x, y)) > 0x80;
        }
        return count;
    };
    // The two sides differ in the elapsed time alone here, and in the total alone below, so each
    // zero is tested by itself.
    EXPECT_LT(litPixels(10, 0), litPixels(10, 10));
    EXPECT_LT(litPixels(0, 10), litPixels(10, 10));
}
