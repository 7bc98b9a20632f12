// ImpKorva.dll: which frame a time gives.

#include "modules/media/clip.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <random>

namespace {

struct Encoding {
    const char* file;
    const char* arguments;
};

class FramesOf : public testing::TestWithParam<Encoding> {};

// The fixed seed gives the same order on every run, so a failure can be repeated.
std::vector<int> shuffled(std::vector<int> numbers)
{
    std::ranges::shuffle(numbers, std::mt19937(1));
    return numbers;
}

std::vector<int> upTo(int count)
{
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// The listing itself holds a descriptor, which is counted too. That cancels out as long as only
// differences between two counts are used.
std::ptrdiff_t openDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

} // namespace

TEST_P(FramesOf, AreTheSameWhetherPlayedOrSought)
{
    constexpr int frames = 120;
    ffmpeg(numberedFrames("30", 4) + GetParam().arguments + " " + GetParam().file);
    Clip clip(GetParam().file);
    ASSERT_TRUE(clip.opened);
    EXPECT_EQ(clip.info.lengthMs, 4000u);

    const std::vector<int> forward = upTo(frames);
    const std::vector<int> backward(forward.rbegin(), forward.rend());
    // One clip goes through all three orders, so each starts from wherever the last left the
    // decoder. Backwards, every request lies before the one just served.
    for (const std::vector<int>& order : {forward, shuffled(forward), backward}) {
        // The division cuts off: frame 1 begins at 33.3 ms and is asked for at 33. The plug-in
        // must allow for times rounded to milliseconds.
        for (const int frame : order)
            ASSERT_EQ(clip.numberAt(frame * 1000 / 30), frame);
    }
    // 31 ms is more than 2 ms short of frame 1, too much to be rounding, so it still belongs to
    // frame 0.
    EXPECT_EQ(clip.numberAt(31), 0);
    EXPECT_EQ(clip.numberAt(3'600'000), frames - 1);
    // A fresh clip whose very first request is for the end has no earlier picture to fall back on,
    // and must find the last frame by itself.
    EXPECT_EQ(Clip(GetParam().file).numberAt(4000), frames - 1);
}

// Each file makes finding a frame hard in its own way, by far key frames, groups that lean on
// their neighbours, or times that are rounded, shifted or absent. The 33-bit clock of a transport
// stream, at 90 kHz, starts anew after about 95443.7 seconds, so the offset of 95440 puts that
// moment inside the film. The file names without extension become test names, so they must be
// distinct and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Import, FramesOf,
    testing::Values(
        Encoding{"longGroups.mp4", "-x264-params keyint=90:scenecut=0:bframes=3:b-adapt=0"},
        Encoding{"openGroups.mp4", "-x264-params open-gop=1:keyint=25:scenecut=0:b-adapt=0"},
        Encoding{"fragments.mp4", "-g 40 -movflags frag_keyframe+empty_moov"},
        Encoding{"roundedTimes.mkv", "-c:v libx264 -g 50"},
        Encoding{"noLength.mkv", "-c:v libx264 -g 50 -live 1"},
        Encoding{"lateStart.ts", "-c:v libx264 -g 50 -output_ts_offset 1000.37"},
        Encoding{"clockWraps.ts", "-c:v mpeg2video -bf 2 -q 2 -output_ts_offset 95440"},
        Encoding{"sparseTimes.mpg", "-bf 2 -q 2"},
        Encoding{"noShowingTimes.avi", "-c:v libx264 -g 50"},
        Encoding{"lastFrameUntimed.avi", "-c:v mpeg4 -bf 2 -g 7 -q 2"},
        Encoding{"bare.h264", "-g 50"}),
    [](const auto& test) { return std::filesystem::path(test.param.file).stem().string(); });

TEST(ImportFrames, LastUntilTheNextWhereTheRateVaries)
{
    // Every frame of the first second, then each tenth, of a film at 25 a second.
    const auto shownAt = [](int frame) {
        // Frames 25 to 29 are dropped, so 27 shows 24, the last of the first second; the plain
        // tens would give 20. Later on, 37 shows 30.
        return frame < 25 ? frame : std::max(24, frame / 10 * 10);
    };
    for (const std::string file : {"varying.mp4", "varying.mkv"}) {
        // The vfr mode keeps the gaps that select leaves, where a constant rate would fill them
        // with repeated frames.
        ffmpeg(numberedFrames("25", 4) +
               "-vf \"select='lt(n,25)+not(mod(n,10))'\" -fps_mode vfr -g 12 -c:v libx264 " + file);
        Clip clip(file);
        for (const std::vector<int>& order : {upTo(100), shuffled(upTo(100))}) {
            for (const int frame : order)
                ASSERT_EQ(clip.numberAt(frame * 40), shownAt(frame)) << file;
        }
    }
}

TEST(ImportFrames, BeginWhereTheFileWasCut)
{
    ffmpeg(numberedFrames("30", 3) + "-g 90 whole.mp4");
    // Copying can begin only at a key frame, and with groups of 90 the only one is frame 0. The
    // cut file therefore carries the 30 frames before its start, which the plug-in must decode but
    // not show.
    ffmpeg("-ss 1 -i whole.mp4 -c copy cut.mp4");
    Clip clip("cut.mp4");
    EXPECT_EQ(clip.info.lengthMs, 2000u);
    // The clip's frame 0 is number 30 of the whole film. Asking for 40 first means that the start
    // is reached by a jump back as well.
    for (const int frame : {40, 0, 1, 59})
        EXPECT_EQ(clip.numberAt(frame * 1000 / 30), 30 + frame);
}

TEST(ImportFrames, ComeFromFewDecodersHoweverManyClipsAreOpen)
{
    ffmpeg(numberedFrames("25", 2) + clicks(8000, 2) + "film.mp4");
    // A deque does not move its elements when it grows at the end, so references to clips stay
    // valid.
    std::deque<Clip> clips;
    const std::ptrdiff_t before = openDescriptors();
    for (int count = 0; count < 100; ++count) {
        Clip& clip = clips.emplace_back("film.mp4");
        // Pictures and sound are both asked for, so that each clip has needed a decoder for
        // either.
        for (const int frame : {10, 11, 12}) {
            ASSERT_EQ(clip.numberAt(frame * 40), frame);
            clip.sound(40, 8000);
        }
    }
    // If every clip kept even one file open, this would be at least 100.
    EXPECT_LT(openDescriptors() - before, 30);

    // The first clip's decoders are long closed, yet it goes on where it was.
    Clip undisturbed("film.mp4");
    // The first clip has played three times 40 ms of sound, so this one plays 120 ms in one go to
    // stand at the same place. The next 200 ms must then be equal to the sample.
    undisturbed.sound(120, 8000);
    EXPECT_EQ(clips.front().sound(200, 8000), undisturbed.sound(200, 8000));
    EXPECT_EQ(clips.front().numberAt(13 * 40), 13);

    clips.clear();
    // One descriptor is allowed because the undisturbed clip is still alive; the others must have
    // closed theirs on destruction.
    EXPECT_LE(openDescriptors() - before, 1);
}

namespace {

// How many descriptors that many clips of one film hold after each has been asked for the first
// frame and then for the second, clip after clip.
std::ptrdiff_t descriptorsAfterTwoRounds(int clipCount, int firstFrame, int secondFrame)
{
    ffmpeg(numberedFrames("25", 2) + "film.mp4");
    std::deque<Clip> clips;
    const std::ptrdiff_t before = openDescriptors();
    for (int count = 0; count < clipCount; ++count)
        clips.emplace_back("film.mp4");
    for (const int frame : {firstFrame, secondFrame}) {
        for (Clip& clip : clips)
            EXPECT_EQ(clip.numberAt(frame * 40), frame);
    }
    // Counted while the clips still live, as they are destroyed only after the result is worked
    // out.
    return openDescriptors() - before;
}

} // namespace

TEST(ImportFrames, ClipsThatStepOnOnlyAfterOthersShareFewDecoders)
{
    // As the thumbnails of a long time line are drawn, and then the film is exported.
    EXPECT_LT(descriptorsAfterTwoRounds(200, 10, 11), 30);
    // As a long time line is scrolled by pages, and the thumbnails of the clip at the edge begin
    // later than before.
    EXPECT_LT(descriptorsAfterTwoRounds(40, 0, 5), 20);
}

TEST(ImportFrames, ClipsThatAnExportHasPlayedPastCloseTheirDecoders)
{
    ffmpeg(numberedFrames("25", 2) + "film.mp4");
    std::deque<Clip> clips;
    const std::ptrdiff_t before = openDescriptors();
    for (int count = 0; count < 3; ++count) {
        Clip& clip = clips.emplace_back("film.mp4");
        // Playing 30 frames in a row makes each clip look like one that is being exported, before
        // the next takes over.
        for (int frame = 0; frame < 30; ++frame)
            ASSERT_EQ(clip.numberAt(frame * 40), frame);
    }
    // Only the clip that played last may keep its file open.
    EXPECT_EQ(openDescriptors() - before, 1);
    // The first clip has to open the file again, and still gives the very next frame.
    EXPECT_EQ(clips.front().numberAt(30 * 40), 30);
}

TEST(ImportFrames, AreTheSameFromDecodersThatTakeOthersPlaces)
{
    // Such decoders start with one thread, and take more at their first jump.
    ffmpeg(numberedFrames("25", 4) + "-g 30 film.mp4");
    std::deque<Clip> clips;
    for (int count = 0; count < 10; ++count)
        clips.emplace_back("film.mp4");
    // The order mixes single steps with jumps both ways. Key frames stand at every 30th frame, so
    // 80 lies deep in a group and 31 just after the start of one.
    for (const int frame : {0, 1, 80, 81, 82, 7, 8, 99, 31})
        for (Clip& clip : clips)
            ASSERT_EQ(clip.numberAt(frame * 40), frame);
}

TEST(ImportFrames, OfAllClipsThatPlayTogetherKeepTheirDecoders)
{
    ffmpeg(numberedFrames("25", 2) + "film.mp4");
    // The film is deleted further down, so the clip that plays at the end needs a file of its own.
    std::filesystem::copy_file("film.mp4", "other.mp4");
    std::deque<Clip> clips;
    const std::ptrdiff_t before = openDescriptors();
    for (int count = 0; count < 20; ++count)
        clips.emplace_back("film.mp4");
    for (int frame = 0; frame < 10; ++frame) {
        // From here on, a decoder that is closed cannot be opened again.
        if (frame == 3)
            std::filesystem::remove("film.mp4");
        for (Clip& clip : clips)
            ASSERT_EQ(clip.numberAt(frame * 40), frame);
    }

    Clip alone("other.mp4");
    // Now a single clip plays, for 200 requests of 10 ms each. The twenty that have fallen idle
    // must give up their decoders meanwhile, though they still exist.
    for (int request = 0; request < 200; ++request)
        alone.numberAt(request * 10);
    EXPECT_LT(openDescriptors() - before, 10);
}
