// ImpKorva.dll: sound.

#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* noise = "-f lavfi -i anoisesrc=r=44100:d=3:a=0.5:seed=1 ";

int loudest(const Samples& samples)
{
    const auto level = [](int sample) { return std::abs(sample); };
    return static_cast<int>(std::ranges::max_element(samples, {}, level) - samples.begin());
}

Samples part(const Samples& samples, int first, std::size_t count)
{
    return {samples.begin() + first, samples.begin() + first + count};
}

} // namespace

TEST(ImportSound, SeeksLandOnTheSampleThatBelongsToThePicture)
{
    const std::string film = numberedFrames("30", 4) + clicks(44100, 4);
    const std::pair<std::string, std::string> cases[] = {
        {"aac.mp4", film},
        {"lateStart.ts", film + "-c:v libx264 -c:a aac -output_ts_offset 77.7"},
        {"roundedTimes.mkv", film + "-g 30 -c:a pcm_s16le"},
        {"vorbis.mkv", film + "-g 30 -c:a libvorbis"},
        {"delayedPictures.avi", film + "-c:v libx264 -c:a pcm_s16le"},
        {"song.mp3", clicks(44100, 4)},
        {"song.ogg", clicks(44100, 4)},
        {"song.flac", clicks(44100, 4)}};
    for (const auto& [file, arguments] : cases) {
        ffmpeg(arguments + " " + file);
        Clip clip(file);
        for (const int half : {5, 0, 7, 3, 1, 6}) {
            clip.seekSound(half * 500 + 170);
            EXPECT_EQ(loudest(clip.sound(200, 44100)), 80 * 441 / 10) << file << ", " << half;
        }
    }
}

TEST(ImportSound, WhoseBlocksAreTimedRoughlySeeksToWherePlayingGoes)
{
    // A tick of 1/90000 s does not fit a whole number of times into these blocks. Without times of
    // their own, each block seems a little shorter; in a broadcast stream a packet holds several.
    for (const std::string file : {"song.ac3", "song.eac3", "song.dts", "ac3.ts", "aac.ts"}) {
        const std::string codec = file.substr(0, file.find('.'));
        ffmpeg(clicks(44100, 4) + "-strict -2 -ac 2 " + (codec == "song" ? "" : "-c:a " + codec) +
               " " + file);
        // The codec's delay, which no player can know of.
        const int delay = loudest(part(decodeSamples(file), 0, 2 * 22050)) / 2 - 11025;
        Clip clip(file);
        for (const int half : {7, 0, 5, 3, 1, 6}) {
            clip.seekSound(half * 500 + 170);
            EXPECT_EQ(loudest(clip.sound(200, 44100)), 80 * 441 / 10 + delay)
                << file << ", " << half;
        }
    }
}

TEST(ImportSound, ThatStartsAfterThePicturesStaysInItsPlace)
{
    ffmpeg(numberedFrames("25", 2) + "-itsoffset 0.6 " + clicks(8000, 1) + "-c:a flac late.mkv");
    Clip clip("late.mkv");
    EXPECT_EQ(clip.sound(600, 8000), Samples(4800));
    EXPECT_EQ(loudest(clip.sound(400, 8000)), 2000);
}

TEST(ImportSound, RequestsJoinWithoutAGapAndEndInSilence)
{
    ffmpeg(std::string(noise) + "-ac 2 noise.wav");
    Samples expected = decodeSamples("noise.wav");
    Clip clip("noise.wav");
    Samples joined;
    for (int request = 0; request < 100; ++request)
        std::ranges::copy(clip.sound(33, 44100, 2), std::back_inserter(joined));
    expected.resize(2 * 3300 * 441 / 10);
    EXPECT_TRUE(joined == expected);

    clip.seekSound(60'000);
    EXPECT_EQ(clip.soundBytes(10, 8000, 8, 1), Bytes(80, 128));
}

TEST(ImportSound, AtAnotherRateIsTheSameWhetherPlayedOrSought)
{
    ffmpeg(std::string(noise) + "noise.wav");
    ffmpeg(clicks(44100, 1) + "clicks.wav");
    Clip clip("noise.wav");
    for (const int rate : {48000, 8000, 99000, 997, 10}) {
        clip.seekSound(0);
        const Samples played = clip.sound(3000, rate);
        ASSERT_EQ(played.size(), 3u * rate);
        clip.seekSound(1237);
        const Samples sought = clip.sound(500, rate);
        EXPECT_TRUE(sought == part(played, 1237 * rate / 1000, sought.size())) << rate;
    }
    EXPECT_EQ(loudest(Clip("clicks.wav").sound(400, 48000)), 12000);
}

TEST(ImportSound, ChannelsAreMixedToThoseAskedFor)
{
    const auto firstOf = [](const std::string& levels, int channels) {
        ffmpeg("-f lavfi -i \"aevalsrc=" + levels + ":s=8000:d=0.1\" mix.wav");
        return part(Clip("mix.wav").sound(10, 8000, channels), 0, channels);
    };
    EXPECT_EQ(firstOf("0.25", 2), (Samples{8192, 8192}));
    EXPECT_EQ(firstOf("0.5|0.25", 1), Samples{12288});

    const Samples centre = firstOf("0|0|0.5|0|0|0:c=5.1", 2);
    EXPECT_GT(centre[0], 4000);
    EXPECT_EQ(centre[0], centre[1]);
    const Samples backLeft = firstOf("0|0|0|0|0.5|0:c=5.1", 2);
    EXPECT_GT(backLeft[0], 4000);
    EXPECT_EQ(backLeft[1], 0);
    EXPECT_NEAR(firstOf("0.75|0.75|0.75|0.75|0.75|0.75:c=5.1", 2)[0], 24576, 2);
}

TEST(ImportSound, AfterASeekIsWhatPlayingOnFromTheStartGivesThere)
{
    // A sweep, as noise would be decoded differently each time by codecs that fill bands with
    // noise of their own. A sample too early or too late differs by thousands from its place.
    const std::string sweep = "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*t*(300+300*t))':s=48000:d=3\" ";
    const std::string film = numberedFrames("24", 3) + sweep;
    // What a codec's state makes of a seek: little, where it keeps none from block to block.
    constexpr int statefulCodec = 300;
    const std::tuple<std::string, std::string, int> cases[] = {
        {"edited.mp4", film + "-c:v libx264 -bf 2 -c:a aac", statefulCodec},
        {"plain.m4a", sweep + "-c:a aac -use_editlist 0", statefulCodec},
        {"adts.aac", sweep + "-c:a aac", statefulCodec},
        {"early.mkv", numberedFrames("24", 3) + "-itsoffset -0.2 " + sweep + "-c:a aac",
         statefulCodec},
        {"late.mp4", numberedFrames("24", 3) + "-itsoffset 0.3 " + sweep + "-c:a aac",
         statefulCodec},
        {"ac3.ts", film + "-c:v libx264 -c:a ac3", statefulCodec},
        {"aac.ts", sweep + "-c:a aac", statefulCodec},
        {"opus.mkv", sweep + "-c:a libopus", statefulCodec},
        {"opus.ogg", sweep + "-c:a libopus", statefulCodec},
        {"vorbis.webm", sweep + "-c:a libvorbis", 2},
        {"vp8.webm", film + "-c:v libvpx -c:a libvorbis", 2},
        {"mp2.ts", film + "-c:v mpeg2video -c:a mp2", 2},
        {"song.mp3", sweep, 2},
        {"song.flac", sweep, 0},
        {"stretches.mp4", "", statefulCodec},
    };
    // Its second stretch begins inside a block, which overlaps the one before.
    makeSoundInTwoStretches(numberedFrames("24", 3) + "-itsoffset 0.3 " + sweep +
                                "-c:v libx264 -c:a aac",
                            "stretches.mp4", {1000, 1024}, {1900, 1024 + 48000 + 700});
    for (const auto& [file, arguments, tolerance] : cases) {
        if (!arguments.empty())
            ffmpeg(arguments + " " + file);
        Clip clip(file);
        const int rate = clip.info.sampleRate;
        const Samples played = clip.sound(3000, rate);
        for (const int ms : {2300, 700, 1500, 2900, 1000}) {
            clip.seekSound(ms);
            const Samples sought = clip.sound(60, rate);
            const Samples there = part(played, ms * rate / 1000, sought.size());
            int worst = 0;
            for (std::size_t sample = 0; sample < sought.size(); ++sample)
                worst = std::max(worst, std::abs(sought[sample] - there[sample]));
            EXPECT_LE(worst, tolerance) << file << " at " << ms << " ms";
        }
    }
}

// A damaged picture track, whose packets would spread over days, is mended alone: the sound keeps
// its place as the intact file has it, the codec's lead-in and the pictures' delay left out.
TEST(ImportSound, OfAFilmWhosePictureClockIsSpoiledStaysInStep)
{
    const struct {
        const char* file;
        void (*spoil)(Bytes&);
    } cases[] = {
        {"intact.mp4", [](Bytes&) {}},
        // The first track's time scale, and the spacing of its samples.
        {"timescale.mp4",
         [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "mdhd") + 16, 0, 4); }},
        {"stts.mp4",
         [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "stts") + 16, 0x7FFF'FFFF, 4); }},
    };
    ffmpeg(numberedFrames("25", 4) + clicks(44100, 4) + "-c:v libx264 -bf 2 -c:a aac whole.mp4");
    const Bytes whole = readFile("whole.mp4").value();
    for (const auto& [file, spoil] : cases) {
        SCOPED_TRACE(file);
        Bytes bytes = whole;
        spoil(bytes);
        writeTestFile(file, bytes);
        Clip clip(file);
        ASSERT_TRUE(clip.opened);
        EXPECT_NEAR(loudest(clip.sound(400, 44100)), 44100 / 4, 44);
        EXPECT_NEAR(clip.info.lengthMs, 4000, 100);
        EXPECT_EQ(clip.numberAt(2010), 50);
    }
}

// Two blocks of a broadcast with the same time are both played, one after the other, as ffmpeg
// plays them.
TEST(ImportSound, BlocksStampedAlikeFollowEachOther)
{
    ffmpeg("-f lavfi -i \"aevalsrc='0.5*sin(2*PI*t*(300+300*t))':s=48000:d=1\" -c:a ac3 "
           "-pes_payload_size 0 -f mpegts sweep.ts");
    Bytes bytes = readFile("sweep.ts").value();
    // The places of the time stamps of the packets that start in the stream's packets.
    std::vector<std::size_t> stamps;
    for (std::size_t packet = 0; packet + 188 <= bytes.size(); packet += 188) {
        const int control = bytes[packet + 3] >> 4 & 3;
        const std::size_t payload = packet + 4 + (control & 2 ? 1 + bytes[packet + 4] : 0);
        if ((bytes[packet + 1] & 0x40) && (control & 1) && payload + 14 <= packet + 188 &&
            bytes[payload] == 0 && bytes[payload + 1] == 0 && bytes[payload + 2] == 1 &&
            (bytes[payload + 7] & 0x80))
            stamps.push_back(payload + 9);
    }
    ASSERT_GT(stamps.size(), 10u) << "a block in each packet";
    std::copy_n(bytes.begin() + stamps[4], 5, bytes.begin() + stamps[5]);
    writeTestFile("alike.ts", bytes);

    const Samples decoded = decodeSamples("alike.ts");
    Clip clip("alike.ts");
    ASSERT_TRUE(clip.opened);
    const Samples played = clip.sound(300, 48000);
    int worst = 0;
    for (std::size_t sample = 0; sample < played.size(); ++sample)
        worst = std::max(worst, std::abs(played[sample] - decoded.at(sample)));
    EXPECT_LE(worst, 2);
}

// An AVI file's header may set the sound's clock far finer than its blocks, which it stamps one
// tick each: ffmpeg plays them one after the other.
TEST(ImportSound, CountedOnAFinerClockPlaysAsDecoded)
{
    ffmpeg(numberedFrames("25", 2) + clicks(44100, 2) + "-c:v mpeg4 -c:a libmp3lame whole.avi");
    Bytes bytes = readFile("whole.avi").value();
    // The scale and the rate of the sound's stream header.
    const std::size_t sound = firstOf(bytes, "auds");
    for (const auto& [at, value] : {std::pair{sound + 20, 8}, {sound + 24, 30625}}) {
        for (int byte = 0; byte < 4; ++byte)
            bytes.at(at + byte) = static_cast<std::uint8_t>(value >> (8 * byte));
    }
    writeTestFile("counted.avi", bytes);
    const Bytes probed = runCommand("ffprobe -v error -select_streams a -show_entries "
                                    "stream=time_base:packet=pts -of csv=p=0 counted.avi");
    ASSERT_TRUE(std::string(probed.begin(), probed.end()).starts_with("0\n1\n2\n"))
        << "stamped 0, 1, 2";
    ASSERT_NE(std::string(probed.begin(), probed.end()).find("8/30625"), std::string::npos);

    const Samples decoded = decodeSamples("counted.avi");
    ASSERT_GT(decoded.size(), 44100u * 19 / 10);
    Clip clip("counted.avi");
    ASSERT_TRUE(clip.opened);
    for (const int half : {0, 3, 1}) {
        clip.seekSound(half * 500 + 170);
        EXPECT_NEAR(loudest(clip.sound(200, 44100)),
                    loudest(part(decoded, (half * 500 + 170) * 441 / 10, 8820)), 44)
            << half;
    }
}

// A sound clock so fine that all blocks fall within a millisecond: the blocks play as ffmpeg
// decodes them, beside the pictures of the intact file, and the clip lasts as long as both.
TEST(ImportSound, WhoseClockIsSpoiledBesidePicturesPlaysAsDecoded)
{
    ffmpeg(numberedFrames("25", 2) + clicks(44100, 2) + "-c:v mpeg4 -c:a libmp3lame whole.avi");
    Bytes bytes = readFile("whole.avi").value();
    putLittleEndian(bytes, firstOf(bytes, "auds") + 24, 0x7FFF'FFFF, 4);
    writeTestFile("fine.avi", bytes);

    const Samples decoded = decodeSamples("fine.avi");
    ASSERT_GT(decoded.size(), 44100u * 19 / 10);
    Clip clip("fine.avi");
    ASSERT_TRUE(clip.opened);
    EXPECT_NEAR(clip.info.lengthMs, 2000, 100);
    Clip intact("whole.avi");
    for (const int half : {0, 3, 1}) {
        clip.seekSound(half * 500 + 170);
        EXPECT_NEAR(loudest(clip.sound(200, 44100)),
                    loudest(part(decoded, (half * 500 + 170) * 441 / 10, 8820)), 44)
            << half;
        EXPECT_EQ(clip.numberAt(half * 500 + 170), intact.numberAt(half * 500 + 170)) << half;
    }
}

TEST(ImportSound, OfAFilmWhoseFirstPictureTellsADamagedTimeStaysInStep)
{
    ffmpeg(numberedFrames("25", 4) + clicks(44100, 4) + "-c:v libx264 -g 25 -c:a aac intact.flv");
    // The codec's delay, as ffmpeg decodes the intact file.
    const Samples firstHalf = part(decodeSamples("intact.flv"), 0, 22050);
    const int delay = loudest(firstHalf) - 11025;
    // The clip begins with the pictures, which ffmpeg shows from their own start.
    const auto startOf = [](const char* stream) {
        const Bytes text = runCommand("ffprobe -v error -select_streams " + std::string(stream) +
                                      " -show_entries stream=start_time -of csv=p=0 intact.flv");
        return std::stod(std::string(text.begin(), text.end()));
    };
    const int soundLead = static_cast<int>(std::lround((startOf("a") - startOf("v")) * 44100));
    Bytes bytes = readFile("intact.flv").value();
    // The first video tag's time stamp, and its extension, made ten hours.
    std::size_t tag = 9 + 4;
    while (bytes.at(tag) != 9)
        tag += 11 + (bytes.at(tag + 1) << 16 | bytes.at(tag + 2) << 8 | bytes.at(tag + 3)) + 4;
    constexpr std::uint32_t tenHours = 36'000'000;
    for (int byte = 0; byte < 3; ++byte)
        bytes.at(tag + 4 + byte) = tenHours >> (16 - 8 * byte) & 0xFF;
    bytes.at(tag + 7) = tenHours >> 24;
    writeTestFile("first-picture.flv", bytes);

    Clip clip("first-picture.flv");
    ASSERT_TRUE(clip.opened);
    EXPECT_NEAR(clip.info.lengthMs, 4000, 100);
    for (const int half : {5, 0, 7, 3, 1, 6}) {
        clip.seekSound(half * 500 + 170);
        EXPECT_NEAR(loudest(clip.sound(200, 44100)), 80 * 441 / 10 + delay + soundLead, 44) << half;
        EXPECT_NEAR(clip.numberAt(half * 500 + 170), (half * 500 + 170) / 40, 1) << half;
    }
}

namespace {

// A Matroska element's size field, after an ID of four bytes, set to 0 in as many bytes as it has.
// The SeekHead before it names the ID as well, after the head of a SeekID of four bytes.
void emptyElement(Bytes& bytes, std::string_view id)
{
    std::size_t at = firstOf(bytes, id);
    if (at >= 3 && bytes[at - 3] == 0x53 && bytes[at - 2] == 0xAB && bytes[at - 1] == 0x84)
        at += 4 + firstOf(Bytes(bytes.begin() + at + 4, bytes.end()), id);
    const std::size_t size = at + 4;
    int length = 1;
    while (length < 8 && !(bytes.at(size) & (0x80 >> (length - 1))))
        ++length;
    for (int byte = 0; byte < length; ++byte)
        bytes.at(size + byte) = byte == 0 ? static_cast<std::uint8_t>(0x80 >> (length - 1)) : 0;
}

} // namespace

// One field of a header spoils the clock of the sound's blocks, while the blocks themselves tell
// their rate: the clip plays what ffmpeg decodes, from the start and after a seek.
TEST(ImportSound, WhoseHeaderSpoilsItsClockIsWhatFfmpegDecodes)
{
    const std::string sweep = "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*t*(300+300*t))':s=44100:d=1\" ";
    const struct {
        const char* file;
        std::string making;
        void (*spoil)(Bytes&);
    } cases[] = {
        // STREAMINFO's sample rate, 20 bits after two 16-bit and two 24-bit sizes, made 1.
        {"rate-one.flac", sweep + "-c:a flac",
         [](Bytes& bytes) {
             const std::size_t rate = 4 + 4 + 10;
             bytes.at(rate) = 0;
             bytes.at(rate + 1) = 0;
             bytes.at(rate + 2) = static_cast<std::uint8_t>(1 << 4 | (bytes.at(rate + 2) & 0x0F));
         }},
        // Laced sound, whose Info element, of size 0, loses its time-stamp scale.
        {"info-size.mka", sweep + "-c:a pcm_s16le laced.wav && mkvmerge -q laced.wav -o",
         [](Bytes& bytes) { emptyElement(bytes, "\x15\x49\xA9\x66"); }},
    };
    for (const auto& [file, making, spoil] : cases) {
        SCOPED_TRACE(file);
        const std::string intact = std::string("intact-") + file;
        makeChanged(making, intact, file, spoil);
        const Samples decoded = decodeSamples(file);
        ASSERT_EQ(decoded.size(), 44100u) << "ffmpeg decodes the whole second";

        Clip clip(file);
        ASSERT_TRUE(clip.opened);
        EXPECT_NEAR(clip.info.lengthMs, 1000, 30);
        const Samples played = clip.sound(1000, 44100);
        int worst = 0;
        for (std::size_t sample = 0; sample < played.size(); ++sample)
            worst = std::max(worst, std::abs(played[sample] - decoded[sample]));
        EXPECT_LE(worst, 2);
        for (const int ms : {700, 250}) {
            clip.seekSound(ms);
            const Samples sought = clip.sound(100, 44100);
            const Samples there = part(decoded, ms * 441 / 10, sought.size());
            int off = 0;
            for (std::size_t sample = 0; sample < sought.size(); ++sample)
                off = std::max(off, std::abs(sought[sample] - there[sample]));
            EXPECT_LE(off, 2) << "at " << ms << " ms";
        }
    }
}

namespace {

double probedStart(const std::string& file, const char* stream)
{
    const Bytes text = runCommand("ffprobe -v error -select_streams " + std::string(stream) +
                                  " -show_entries stream=start_time -of csv=p=0 '" + file + "'");
    return std::stod(std::string(text.begin(), text.end()));
}

// By how many samples the stretch lies later than where it is found in the reference, near where
// it should begin; the closest fit within a few blocks either way. Both are of two channels.
int lagAgainst(const Samples& stretch, const Samples& reference, int expected)
{
    constexpr int searched = 4096;
    long best = -1;
    int lag = 0;
    // The nearest of equal fits.
    for (int step = 0; step <= 2 * searched; ++step) {
        const int shift = step % 2 ? (step + 1) / 2 : -step / 2;
        const long first = 2L * (expected + shift);
        if (first < 0 || first + stretch.size() > reference.size())
            continue;
        long off = 0;
        for (std::size_t sample = 0; sample < stretch.size(); ++sample)
            off += std::abs(stretch[sample] - reference[first + sample]);
        if (best < 0 || off < best) {
            best = off;
            lag = -shift;
        }
    }
    return lag;
}

} // namespace

// Files of other makers, whose packets of PCM differ in length, or which hold many blocks of sound
// in each packet of a transport stream: after a seek the sound is where playing on from the start
// puts it, and where ffmpeg's decode of the whole file does, counted from the pictures' start.
TEST(ImportSound, OfOutsideFilesIsWhereFfmpegPutsItAfterEachSeek)
{
    const std::filesystem::path folder = SOURCE_FOLDER "/../shared/media";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of outside media files beside the source tree";
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"mov-sowt-short-packets.mov", {300, 1200, 700, 1100}},
        {"ts-hls-aac-22k.ts", {2000, 1000, 3000, 8000, 4000}},
        // Its times step back by 2.6 ms at 2.76 s, which playing on passes over.
        {"ts-hls-opus.ts", {2000, 1000, 2500}},
    };
    for (const auto& [name, inPoints] : cases) {
        SCOPED_TRACE(name);
        const std::string file = (folder / name).string();
        Clip clip(file);
        ASSERT_TRUE(clip.opened);
        const int rate = clip.info.sampleRate;
        const Samples played = clip.sound(9000, rate, 2);
        const Bytes bytes =
            ffmpeg("-i '" + file + "' -vn -ac 2 -ar " + std::to_string(rate) + " -f s16le -");
        Samples decoded(bytes.size() / 2);
        std::memcpy(decoded.data(), bytes.data(), decoded.size() * 2);
        const double soundAfterPictures = probedStart(file, "a:0") - probedStart(file, "v:0");
        for (const int ms : inPoints) {
            clip.seekSound(ms);
            const Samples sought = clip.sound(600, rate, 2);
            EXPECT_EQ(lagAgainst(sought, played, ms * rate / 1000), 0) << "at " << ms << " ms";
            const int expected =
                static_cast<int>(std::lround((ms / 1000.0 - soundAfterPictures) * rate));
            EXPECT_EQ(lagAgainst(sought, decoded, expected), 0) << "at " << ms << " ms, by ffmpeg";
        }
    }
}
