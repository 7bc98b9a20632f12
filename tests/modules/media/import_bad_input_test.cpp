// ImpKorva.dll: names and files that are not what they should be.

#include "modules/media/clip.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sys/stat.h>

TEST(ImportBadInput, OnlyRegularMediaFilesOpen)
{
    // A good film, so that the lists, prefixes and patterns below lead to something playable and
    // are refused for what they are, not for a missing target.
    ffmpeg(numberedFrames("25", 0.4) + "film.ts");
    ffmpeg("-i film.ts -frames:v 2 frame%d.png");
    writeTestFile("list.ffconcat", "ffconcat version 1.0\nfile film.ts\n");
    // The same list under a film's name: the content has to decide, not the extension.
    writeTestFile("disguised.mp4", "ffconcat version 1.0\nfile film.ts\n");
    writeTestFile("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n"
                               "#EXTINF:0.4,\nfilm.ts\n#EXT-X-ENDLIST\n");
    writeTestFile("notes.txt", std::string(4000, 'a'));
    writeTestFile("text.png", "no picture");
    writeTestFile("text.mp3", "no sound");
    writeTestFile("words.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
    writeTestFile("empty.mp4", "");
    // Opening a pipe that nobody writes to would block, so the plug-in must look at the kind of
    // file first.
    ASSERT_EQ(mkfifo("pipe.ts", 0600), 0);

    // Besides plain junk, these are a directory, a device without end, FFmpeg's protocol prefixes,
    // a numbered pattern that matches two pictures, playlists, subtitles and a library.
    for (const char* name :
         {"", " ", "missing.mp4", "imports", "pipe.ts", "/dev/zero", "file:film.ts",
          "concat:film.ts|film.ts", "frame%d.png", "list.ffconcat", "disguised.mp4", "list.m3u8",
          "notes.txt", "text.png", "text.mp3", "words.srt", "empty.mp4", "imports/ImpKorva.dll"}) {
        const Clip clip(name);
        EXPECT_FALSE(clip.opened) << name;
        EXPECT_EQ(clip.info.fileWord, 0) << name;
    }

    // FFmpeg knows this one no better than many files that are not media, but for its name.
    ffmpeg(numberedFrames("25", 0.4) + "-c:v mjpeg -q 2 bare.mjpeg");
    Clip bare("bare.mjpeg");
    ASSERT_TRUE(bare.opened);
    // 200 ms at 25 frames a second is frame 5, so the film is really played and not just its first
    // picture shown.
    EXPECT_EQ(bare.numberAt(200), 5);
}

// Before its sound, a file holds bytes in which a few MPEG sound packets stand loose, each with a
// frame. FFmpeg's probe takes it for a program stream, at a score that it calls a likely mistake,
// and decodes their frames alone; but a program stream begins with a pack, and this is none.
TEST(ImportBadInput, LooseSoundPacketsMakeNoProgramStream)
{
    ffmpeg("-f lavfi -i sine -t 20 -c:a libmp3lame -b:a 128k tone.mp3");
    // Frames of 576 bytes each.
    ffmpeg("-f lavfi -i sine=r=48000 -t 0.2 -c:a mp2 -b:a 192k -f mp2 frames.mp2");
    const Bytes frames = readFile("frames.mp2").value();
    // A frame holds 1152 samples, which is 24 ms at 48000 Hz; 192 kbit/s are 24000 bytes a second,
    // so 576 bytes.
    constexpr std::size_t frame = 576;
    Bytes bytes(600'000);
    std::mt19937 random(1);
    // The filler has no zero byte, so it cannot form the start code 00 00 01 by chance. The fixed
    // seed gives the same bytes on every run.
    std::ranges::generate(bytes, [&] { return static_cast<std::uint8_t>(random() % 255 + 1); });
    for (std::size_t packet = 0; packet < 6; ++packet) {
        // Its start code, its length, and a head without times.
        Bytes loose = {0x00, 0x00, 0x01, 0xC0, (frame + 1) >> 8, (frame + 1) & 0xFF, 0x0F};
        // The length written in the head counts what comes after it: the one byte 0x0F and the
        // frame, 577 in all.
        loose.insert(loose.end(), frames.begin() + packet * frame,
                     frames.begin() + (packet + 1) * frame);
        // The packets start at 1000, 4000 and so on up to 16000. Each is 583 bytes long, so filler
        // remains between them.
        std::ranges::copy(loose, bytes.begin() + 1000 + packet * 3000);
    }
    const Bytes tone = readFile("tone.mp3").value();
    bytes.insert(bytes.end(), tone.begin(), tone.end());
    writeTestFile("behind-packets.mp3", bytes);
    const Bytes probed = runCommand("ffprobe -v error -show_entries format=format_name,probe_score "
                                    "-of csv=p=0 behind-packets.mp3");
    // Makes sure that FFmpeg does mistake these bytes; otherwise the refusal below would prove
    // nothing.
    ASSERT_EQ(std::string(probed.begin(), probed.end()), "mpeg,25\n");

    const Clip clip("behind-packets.mp3");
    EXPECT_FALSE(clip.opened) << clip.info.lengthMs;
}

TEST(ImportBadInput, ANameThatLooksLikeMoreIsJustAName)
{
    ffmpeg(numberedFrames("25", 0.4) + "frame%d.tga");
    for (const char* name : {"frame%d.tga", "http:frame.tga", "fr*me?.tga"}) {
        // The pictures are numbered from 1 and the frames from 0, so this one shows 7. Had the
        // first name been read as a pattern, the sequence would have begun with frame1.tga, which
        // shows 0.
        std::filesystem::copy_file("frame8.tga", name);
        Clip clip(name);
        ASSERT_TRUE(clip.opened) << name;
        EXPECT_EQ(clip.numberAt(0), 7) << name;
    }
}

TEST(ImportBadInput, ADamagedFileGivesThePicturesItHas)
{
    for (const std::string file : {"film.mp4", "film.mkv", "film.ts"}) {
        SCOPED_TRACE(file);
        // faststart puts the index of the MP4 file in front, so it survives when the end is cut
        // off. A key frame every 10 frames lets decoding resume soon after damage.
        ffmpeg(numberedFrames("25", 8) + clicks(8000, 8) +
               "-c:v libx264 -g 10 -c:a aac -movflags faststart " + file);
        const Bytes whole = readFile(file).value();

        writeTestFile("short" + file, Bytes(whole.begin(), whole.begin() + whole.size() * 2 / 3));
        Clip cutShort("short" + file);
        // 7900 ms would be frame 197, which lies in the missing third. Some earlier picture has to
        // stand in for it, but not one from the very beginning.
        const int last = cutShort.numberAt(7900);
        EXPECT_TRUE(last > 25 && last < 190) << last;
        EXPECT_EQ(cutShort.numberAt(400), 10);
        cutShort.seekSound(7000);
        // Sound from behind the cut is silence of the full length: 500 ms at 8000 Hz are 4000
        // samples.
        EXPECT_EQ(cutShort.sound(500, 8000), Samples(4000));

        Bytes holed = whole;
        // Overwrites a twentieth of the file, from six tenths on, with noise that is the same on
        // every run. The size stays, so the places given in an index still hold.
        std::generate_n(holed.begin() + whole.size() * 6 / 10, whole.size() / 20, std::mt19937(1));
        writeTestFile("holed" + file, holed);
        Clip damaged("holed" + file);
        for (int frame = 0; frame < 200; ++frame) {
            // The picture inside the hole is not foreseeable, so its number is not checked. The
            // sound must still come at full length, 320 samples for 40 ms.
            damaged.numberAt(frame * 40);
            ASSERT_EQ(damaged.sound(40, 8000).size(), 320u);
        }
        // Frames well before and well after the hole must be exact again, even once decoding has
        // run through the damage.
        EXPECT_EQ(damaged.numberAt(400), 10);
        EXPECT_EQ(damaged.numberAt(7800), 195);
    }
}

TEST(ImportBadInput, OneAbsurdTimeDoesNotFreezeThePicture)
{
    ffmpeg(numberedFrames("25", 8) + "-c:v libx264 -g 1 -bsf:v "
                                     "\"setts=pts='PTS+eq(N,20)*90000000'\" film.ts");
    Clip clip("film.ts");
    // Frame 20 is the one whose time was moved far ahead. Frame 19 stays in its place, and from 21
    // on everything is right again.
    for (int frame = 0; frame < 30; ++frame)
        EXPECT_EQ(clip.numberAt(frame * 40), frame == 20 ? 19 : frame);
}

TEST(ImportBadInput, AFileThatHasGoneIsBlankAndSilentUntilItIsBack)
{
    ffmpeg(numberedFrames("25", 1) + clicks(8000, 1) + "film.mp4");
    Clip clip("film.mp4");
    // The clip is already open, so it must cope with a file that goes away between opening and the
    // first picture.
    std::filesystem::rename("film.mp4", "away.mp4");
    EXPECT_EQ(colorAt(clip.picture(), 0, 0), (SQColor{255, 255, 255}));
    EXPECT_EQ(clip.sound(500, 8000), Samples(4000));
    std::filesystem::rename("away.mp4", "film.mp4");
    // The same clip has to recover by itself, so the failed requests must not have marked it as
    // broken for good.
    EXPECT_EQ(clip.numberAt(200), 5);
    EXPECT_NE(clip.sound(500, 8000), Samples(4000));
}
