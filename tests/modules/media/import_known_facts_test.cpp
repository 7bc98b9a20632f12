// ImpKorva.dll: what opening a file's decoders reads.

#include "modules/media/clip.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The index at a file's end, which a seek needs, and the buffer of the read before it.
constexpr std::uintmax_t seekSlack = 512 * 1024;
// Threaded decoding takes in a packet for each thread before a picture comes out, and the picture
// after it is read ahead.
constexpr int packetsForFirstPicture = 12;

// A film of large pictures, each more than 100 KB, as a camera's.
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

} // namespace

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
