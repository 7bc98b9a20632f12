// ImpKorva.dll: a file's facts are read once in a run, and what opening a file's decoders reads.

#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

namespace {

// A second look at a file that is known: its size and times, but none of its bytes.
constexpr std::uintmax_t knownFileBytes = 4096;
// The index at a file's end, which a seek needs, and the buffer of the read before it.
constexpr std::uintmax_t seekSlack = 512 * 1024;
// Threaded decoding takes in a packet for each thread before a picture comes out, and the picture
// after it is read ahead.
constexpr int packetsForFirstPicture = 12;

// A film of large pictures, some 70 KB each, as of a camera at a high bit rate.
const std::string largePictures = "-f lavfi -i testsrc2=s=1280x720:r=25 -f lavfi -i sine=r=48000 "
                                  "-t 8 -c:v libx264 -preset ultrafast -qp 0 -g 50 ";

// Where the file's nth picture ends, as ffprobe reads its packets.
std::uintmax_t endOfPicture(const std::string& file, int picture)
{
    const Bytes text =
        runCommand("ffprobe -v error -select_streams v -show_entries packet=pos,size -of csv=p=0 "
                   "-read_intervals %+#" +
                   std::to_string(picture) + " " + file);
    std::istringstream lines(std::string(text.begin(), text.end()));
    std::uintmax_t end = 0;
    // Each packet's size, then its place; side data comes on lines of its own.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::uintmax_t size = 0;
        std::uintmax_t place = 0;
        char comma = 0;
        if (fields >> size >> comma >> place)
            end = std::max(end, place + size);
    }
    return end;
}

void writeFirstPart(const std::string& from, const std::string& to)
{
    Bytes bytes = readFile(from).value();
    bytes.resize(bytes.size() * 7 / 10);
    writeTestFile(to, bytes);
}

} // namespace

// A second clip of a file, or the same clip after an undo or a reload, reads none of the file;
// decoding its first picture reads what the picture needs, and not what FFmpeg's look at the
// streams would read on for. A cut AVI, whose first open counts its packets, shows it most.
TEST(ImportKnownFacts, ASecondOpenReadsNothingButWhatItsPictureNeeds)
{
    ffmpeg(largePictures + "-c:a pcm_s16le film.avi");
    writeFirstPart("film.avi", "cut.avi");
    ffmpeg("-i film.avi -c:v copy -c:a mp2 film.ts");
    // The plug-in stays loaded, and keeps what it found, while no clip is open.
    const SQDynamicLibrary plugin("imports/ImpKorva.dll");
    for (const std::string file : {"film.avi", "cut.avi", "film.ts"}) {
        const std::uintmax_t size = std::filesystem::file_size(file);
        ASSERT_GT(size, 10'000'000u) << file;
        const std::uintmax_t needed = endOfPicture(file, packetsForFirstPicture) + seekSlack;
        SQImportInfo firstInfo{};
        std::string firstTexts[2];
        std::uintmax_t firstOpen = 0;
        {
            std::uintmax_t before = bytesRead();
            Clip first(file);
            firstOpen = bytesRead() - before;
            ASSERT_TRUE(first.opened) << file;
            before = bytesRead();
            first.picture(0);
            EXPECT_LE(bytesRead() - before, needed) << file << ", its first picture";
            firstInfo = first.info;
            firstTexts[0] = first.info.firstText;
            firstTexts[1] = first.info.secondText;
        } // The clip's closing waits for the picture that it read ahead.

        std::uintmax_t before = bytesRead();
        Clip second(file);
        EXPECT_LE(bytesRead() - before, knownFileBytes) << file << ", first read " << firstOpen;
        ASSERT_TRUE(second.opened) << file;
        EXPECT_EQ(second.info.lengthMs, firstInfo.lengthMs) << file;
        EXPECT_EQ(second.info.firstText, firstTexts[0]) << file;
        EXPECT_EQ(second.info.secondText, firstTexts[1]) << file;
        EXPECT_EQ(second.info.width, firstInfo.width) << file;
        before = bytesRead();
        second.picture(0);
        EXPECT_LE(bytesRead() - before, needed) << file << ", its second clip's first picture";
    }
}

// The host's player opens decoders of its own, which read what its first picture needs.
TEST(ImportKnownFacts, ThePlayersOpeningReadsWhatItsPictureNeeds)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ffmpeg(largePictures + "-c:a pcm_s16le film.avi");
    ffmpeg("-i film.avi -c:v copy -c:a mp2 film.ts");
    for (const std::string file : {"film.avi", "film.ts"}) {
        Clip clip(file);
        ASSERT_TRUE(clip.opened) << file;
        int drawn = 0;
        const SQPlayerCanvas canvas{
            &drawn, [](void* count, const SQImage*) { ++*static_cast<int*>(count); }};
        clip.info.playerWindow = &canvas;
        const std::uintmax_t before = bytesRead();
        ENTRY(clip.library, importPlayOpen)(&clip.info);
        ENTRY(clip.library, importPlayBlit)(&clip.info);
        const std::uintmax_t read = bytesRead() - before;
        ENTRY(clip.library, importPlayClose)(&clip.info);
        EXPECT_EQ(drawn, 1) << file;
        EXPECT_LE(read, endOfPicture(file, packetsForFirstPicture) + seekSlack) << file;
    }
}

// A file written anew under the same name is read anew, whether its size or only its time of
// change tells.
TEST(ImportKnownFacts, AFileChangedOnDiskIsReadAnew)
{
    const std::string tone = "-f lavfi -i sine=r=44100 -c:a pcm_s16le ";
    ffmpeg(tone + "-t 2 two.wav");
    ffmpeg(tone + "-t 3 three.wav");
    const Bytes twoSeconds = readFile("two.wav").value();
    const Bytes threeSeconds = readFile("three.wav").value();
    // The same bytes of sound at half the rate last twice as long.
    Bytes fourSeconds = twoSeconds;
    putLittleEndian(fourSeconds, firstOf(fourSeconds, "fmt ") + 12, 22050, 4);
    putLittleEndian(fourSeconds, firstOf(fourSeconds, "fmt ") + 16, 44100, 4);
    const std::filesystem::file_time_type made = std::filesystem::last_write_time("two.wav");

    const struct {
        const char* change;
        const Bytes& bytes;
        std::uint32_t lengthMs;
        int rate;
    } changes[] = {
        {"another size", threeSeconds, 3000, 44100},
        {"the same size", fourSeconds, 4000, 22050},
    };
    for (const auto& change : changes) {
        writeTestFile("tone.wav", twoSeconds);
        std::filesystem::last_write_time("tone.wav", made);
        {
            const Clip before("tone.wav");
            ASSERT_TRUE(before.opened);
            EXPECT_NEAR(before.info.lengthMs, 2000, 1);
        }
        writeTestFile("tone.wav", change.bytes);
        std::filesystem::last_write_time("tone.wav", made + std::chrono::milliseconds(1));
        const Clip after("tone.wav");
        ASSERT_TRUE(after.opened) << change.change;
        EXPECT_NEAR(after.info.lengthMs, change.lengthMs, 1) << change.change;
        EXPECT_EQ(after.info.sampleRate, change.rate) << change.change;
    }
}
