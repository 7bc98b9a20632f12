// ImpKorva.dll: how long a clip is, where the file's header does not say or says wrong.

#include "modules/media/clip.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int width = 128;
constexpr int height = 32;

constexpr std::uint32_t unknown = 0xFFFF'FFFF;

// As a recorder that writes fragments may leave its header: the length of the film, of each track
// and of each track's media is that number of ticks, all ones for "unknown", or a guess.
void writeLengths(const std::string& file, std::uint32_t ticks)
{
    Bytes bytes = readFile(file).value();
    const auto header = bytes.begin();
    const auto end = std::ranges::search(bytes, std::string_view("moof")).begin();
    // After the name, a version byte, flags, two times and either a time scale or a track number.
    for (const auto& [name, offset] :
         {std::pair{std::string_view("mvhd"), 20}, {"tkhd", 24}, {"mdhd", 20}}) {
        for (auto box = header; (box = std::search(box, end, name.begin(), name.end())) != end;
             box += 4) {
            ASSERT_EQ(box[4], 0) << name << " has another version";
            for (int byte = 0; byte < 4; ++byte)
                box[offset + byte] = static_cast<std::uint8_t>(ticks >> (24 - 8 * byte));
        }
    }
    writeTestFile(file, bytes);
}

// The number that ffmpeg's decoding shows in each picture.
std::vector<int> numbersOf(const std::string& file)
{
    Bytes frames = decodeFrames(file);
    constexpr std::size_t frameBytes = 4 * width * height;
    std::vector<int> numbers;
    for (std::size_t at = 0; at + frameBytes <= frames.size(); at += frameBytes)
        numbers.push_back(numberShownIn(SQImage{frames.data() + at, width, height, 4 * width}));
    return numbers;
}

// Rounded up, as whole milliseconds that hold all of it.
unsigned msOf(double seconds)
{
    return static_cast<unsigned>(std::ceil(seconds * 1000 - 1e-6));
}

} // namespace

TEST(ImportLength, OfAFragmentedFilmWithoutOneIsThatOfItsPackets)
{
    // A screen recorder's: 29.97 pictures a second, and a time scale to match.
    const std::string fragments = numberedFrames("30000/1001", 1.06) + clicks(44100, 1.06) +
                                  "-c:v libx264 -g 10 -c:a aac -video_track_timescale 30000 "
                                  "-movflags frag_keyframe+empty_moov";
    for (const auto& [flags, ticks] : {std::pair<std::string, std::uint32_t>{"", unknown},
                                       {"+default_base_moof", unknown},
                                       {"+default_base_moof", 30000 * 40}}) {
        SCOPED_TRACE(flags + " " + std::to_string(ticks));
        ffmpeg(fragments + flags + " recorded.mp4");
        writeLengths("recorded.mp4", ticks);
        const std::vector<int> decoded = numbersOf("recorded.mp4");
        const int frames = static_cast<int>(decoded.size());
        ASSERT_GT(frames, 30);

        Clip clip("recorded.mp4");
        ASSERT_TRUE(clip.opened);
        EXPECT_EQ(clip.info.lengthMs, msOf(frames * 1.001 / 30));
        EXPECT_EQ(clip.numberAt(clip.info.lengthMs - 10), decoded.back());
        EXPECT_EQ(clip.numberAt((frames - 2) * 1001 / 30), decoded[frames - 2]);
        // Its sound ends where the pictures do.
        clip.seekSound(clip.info.lengthMs - 100);
        EXPECT_EQ(clip.sound(100, 8000).size(), 800u);
    }

    // Sound alone.
    ffmpeg(clicks(44100, 1.3) + "-c:a aac -movflags frag_keyframe+empty_moov recorded.m4a");
    writeLengths("recorded.m4a", unknown);
    Clip song("recorded.m4a");
    EXPECT_EQ(song.info.lengthMs, msOf(decodeSamples("recorded.m4a").size() / 44100.0));
}

namespace {

// A FLAC header's count of samples, which is 36 bits at the end of a word.
void writeSampleCount(const std::string& file, std::uint64_t samples)
{
    Bytes bytes = readFile(file).value();
    constexpr int countEnd = 4 + 4 + 18;
    std::uint64_t word = 0;
    for (int byte = countEnd - 8; byte < countEnd; ++byte)
        word = word << 8 | bytes[byte];
    word = (word & ~((std::uint64_t{1} << 36) - 1)) | samples;
    for (int byte = countEnd - 1; byte >= countEnd - 8; --byte, word >>= 8)
        bytes[byte] = static_cast<std::uint8_t>(word);
    writeTestFile(file, bytes);
}

void cutShort(const std::string& file)
{
    const Bytes whole = readFile(file).value();
    writeTestFile(file, Bytes(whole.begin(), whole.begin() + whole.size() / 4));
}

} // namespace

TEST(ImportLength, OfSoundIsWhatTheFileHoldsWhateverItsHeaderSays)
{
    const struct {
        const char* file;
        void (*spoil)(const std::string&);
    } cases[] = {
        {"guessed.flac", [](const std::string& file) { writeSampleCount(file, 1000000000); }},
        {"cut.mp3", cutShort},
        {"cut.aiff", cutShort},
        {"whole.flac", [](const std::string&) {}}};
    for (const auto& [file, spoil] : cases) {
        ffmpeg(clicks(44100, 8) + file);
        spoil(file);
        Clip clip(file);
        ASSERT_TRUE(clip.opened) << file;
        EXPECT_NEAR(clip.info.lengthMs, decodeSamples(file).size() / 44.1, 1) << file;
    }
}
