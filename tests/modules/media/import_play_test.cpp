// ImpKorva.dll: the play entries.

#include "modules/media/clip.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Stands in for the host's player.
class ImportPlay : public testing::Test {
protected:
    // Makes two seconds of film: 50 numbered frames of 40 ms, and mono sound whose sample n is
    // about 1 + n/4. That ramp is never zero and stays below 32767, so a sample's value tells its
    // place. The driver is chosen before the library opens its sound.
    void open(const std::string& soundDriver)
    {
        setenv("SDL_AUDIODRIVER", soundDriver.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", "heard.raw", 1);
        ffmpeg(numberedFrames("25", 2) + "-f lavfi -i \"aevalsrc=(1+n/4)/32768:s=48000:d=2\" "
                                         "-c:a pcm_s16le film.mov");
        // The callbacks capture nothing and find the running test through this pointer, so it is
        // set before any of them can be called.
        active = this;
        clip.emplace("film.mov");
        clip->info.playerWindow = &canvas;
        clip->info.positionCallback = [](std::int32_t ms) {
            // Relies on a picture having been drawn before the first position is reported.
            active->positions.push_back({ms, active->shown.back()});
            active->onPosition();
        };
        ENTRY(clip->library, importPlayOpen)(&clip->info);
    }

    void TearDown() override
    {
        // Closes while the clip, and with it the library, still exists.
        ENTRY(clip->library, importPlayClose)(&clip->info);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void seek(int ms) { ENTRY(clip->library, importPlaySeek)(&clip->info, nullptr, nullptr, ms); }
    void play() { ENTRY(clip->library, importPlay)(&clip->info); }
    void blit() { ENTRY(clip->library, importPlayBlit)(&clip->info); }

    // A frame covers 40 ms, so positions 1200 to 1239 belong to frame 30. Frames may repeat or be
    // skipped, but never go back.
    void expectPicturesInStepFrom(int ms)
    {
        EXPECT_EQ(shown.front(), ms / 40);
        EXPECT_TRUE(std::ranges::is_sorted(shown));
        for (const auto& [position, frame] : positions)
            ASSERT_EQ(frame, position / 40);
    }

    static inline ImportPlay* active = nullptr;
    std::optional<Clip> clip;
    std::vector<int> shown;
    // Each reported position with the frame that showed then.
    std::vector<std::pair<int, int>> positions;
    std::function<void()> onPosition = [] {};
    SQPlayerCanvas canvas{nullptr, [](void*, const SQImage* picture) {
                              active->shown.push_back(numberShownIn(*picture));
                          }};
};

} // namespace

TEST_F(ImportPlay, PlaysPicturesAndSoundFromTheSeekToTheEnd)
{
    open("disk");
    seek(1200);
    play();
    expectPicturesInStepFrom(1200);

    // The device writes silence whenever it has to wait; the film has none.
    const Bytes bytes = readFile("heard.raw").value();
    const auto* first = reinterpret_cast<const std::int16_t*>(bytes.data());
    Samples heard(first, first + bytes.size() / 2);
    // Dropping zeros removes just the waiting, as no sample of the film is zero.
    std::erase(heard, 0);
    const Samples film = decodeSamples("film.mov");
    // Two channels, 800 ms from 1200 to the end, 48 samples per millisecond. Both channels carry
    // the mono film, hence index / 2 below.
    ASSERT_EQ(heard.size(), 2u * 800 * 48);
    for (std::size_t index = 0; index < heard.size(); ++index)
        ASSERT_EQ(heard[index], film[1200 * 48 + index / 2]) << index;
}

TEST_F(ImportPlay, PlaysSilentlyAtTheRightPaceWithoutADevice)
{
    // SDL has no driver of this name, so opening the sound fails and the pace must come from
    // elsewhere.
    open("nothing");
    seek(1000);
    const auto start = std::chrono::steady_clock::now();
    play();
    // The second that remains after the seek must take at least a second, as play() returns only
    // when playing is over.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    expectPicturesInStepFrom(1000);
}

TEST_F(ImportPlay, StopsAtTheStopWordAndShowsAnyPositionOnRequest)
{
    open("dummy");
    // Raised from inside the first position report, so a second report would mean that playing
    // went on.
    onPosition = [this] { sqStoreWord(&clip->info.stopWord, 1); };
    play();
    ASSERT_EQ(positions.size(), 1u);

    shown.clear();
    blit();
    seek(1500);
    blit();
    seek(2000);
    blit();
    // Three entries for three blits, so seeking alone draws nothing. The first repeats the frame
    // at the stop, 1500 / 40 gives 37, and 2000 is the very end, where the last frame, 49, stays.
    EXPECT_EQ(shown, (std::vector{positions[0].second, 37, 49}));
}
