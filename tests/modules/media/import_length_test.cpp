// ImpKorva.dll: how long a clip is, where the file's header does not say or says wrong.

#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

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

// How many pictures ffmpeg decodes of the file.
int decodedPictures(const std::string& file)
{
    const Bytes counted = runCommand("ffprobe -v error -count_frames -select_streams v "
                                     "-show_entries stream=nb_read_frames -of csv=p=0 " +
                                     file);
    return std::stoi(std::string(counted.begin(), counted.end()));
}

// Some 70% of the file, as a copy that stopped. An MP4 file is cut among a fragment's packets:
// FFmpeg opens none whose last fragment's head is torn.
void writeFirstPart(const std::string& file, const std::string& part)
{
    const Bytes whole = readFile(file).value();
    std::size_t cut = whole.size() * 7 / 10;
    const auto bigEndian32 = [&](std::size_t at) {
        return std::size_t{whole[at]} << 24 | whole[at + 1] << 16 | whole[at + 2] << 8 |
               whole[at + 3];
    };
    const auto isBox = [&](std::size_t at, std::string_view name) {
        return std::equal(name.begin(), name.end(), whole.begin() + at + 4);
    };
    if (whole.size() > 8 && isBox(0, "ftyp")) {
        bool torn = false;
        for (std::size_t box = 0, size = 0; box + 8 <= whole.size(); box += size) {
            size = bigEndian32(box);
            if (size < 8)
                break;
            if (torn && isBox(box, "mdat")) {
                cut = box + size / 2;
                break;
            }
            if (!torn && cut < box + size) {
                if (isBox(box, "mdat"))
                    break;
                torn = true;
            }
        }
    }
    writeTestFile(part, Bytes(whole.begin(), whole.begin() + cut));
}

// As many pictures as x264 puts before the one that they need, and so after it in the file.
constexpr int reorderedPictures = 3;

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

    // Cut short, and so without the index at its end, inside the last fragment's pictures.
    ffmpeg("-f lavfi -i testsrc2=s=320x240:r=30 " + clicks(44100, 10) +
           "-t 10 -c:v libx264 -g 30 -c:a aac -movflags frag_keyframe+empty_moov whole.mp4");
    writeFirstPart("whole.mp4", "cut.mp4");
    const int kept = decodedPictures("cut.mp4");
    Clip cut("cut.mp4");
    ASSERT_TRUE(cut.opened);
    // Of the last pictures, those that come before a torn one may follow it in the file.
    EXPECT_NEAR(cut.info.lengthMs, kept * 1000 / 30.0, reorderedPictures * 1000 / 30.0 + 1);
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

// A file cut short ends with its last packet where the cut falls at that packet's end. Where it
// falls within one, FFmpeg hands out what the file holds of it, which decodes to nothing.
TEST(ImportLength, OfACutFileEndsWithItsLastWholePacket)
{
    ffmpeg("-f lavfi -i sine=r=44100 -t 10 -c:a aac -movflags faststart sound.m4a");
    const Bytes listed = runCommand("ffprobe -v error -show_entries packet=pos,size -of csv=p=0 "
                                    "sound.m4a");
    std::istringstream lines(std::string(listed.begin(), listed.end()));
    std::vector<std::pair<std::size_t, std::size_t>> packets;
    // Each line: its size, its place, and what side data it has; some lines are empty.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string size, place;
        if (std::getline(fields, size, ',') && std::getline(fields, place, ','))
            packets.emplace_back(std::stoul(place), std::stoul(size));
    }
    ASSERT_GT(packets.size(), 100u);
    const auto [place, size] = packets[packets.size() * 7 / 10];
    const Bytes whole = readFile("sound.m4a").value();
    for (const std::size_t cut : {place + size, place + size / 2}) {
        SCOPED_TRACE(cut);
        writeTestFile("cut.m4a", Bytes(whole.begin(), whole.begin() + cut));
        const Clip clip("cut.m4a");
        ASSERT_TRUE(clip.opened);
        EXPECT_NEAR(clip.info.lengthMs, decodeSamples("cut.m4a").size() / 44.1, 1);
    }
}

// FFmpeg counts an MP3 file's frames from the first, but starts the sound after the encoder's delay
// that its header tells: the length counts that delay once. Of the padding at its end, only the
// last frame tells, which an open does not read where the header and the bytes agree.
TEST(ImportLength, OfAnMp3CountsTheEncodersDelayOnce)
{
    for (const std::string file : {"info.mp3", "vbr.mp3"}) {
        ffmpeg("-f lavfi -i sine=r=44100 -t 1 -c:a libmp3lame " +
               std::string(file == "vbr.mp3" ? "-q:a 4 " : "-b:a 128k ") + file);
        const Clip clip(file);
        ASSERT_TRUE(clip.opened) << file;
        const double decodedMs = decodeSamples(file).size() * 1000.0 / 44100;
        const double frameMs = 1152 * 1000.0 / 44100;
        EXPECT_GE(clip.info.lengthMs, decodedMs - 1) << file;
        EXPECT_LE(clip.info.lengthMs, decodedMs + frameMs) << file;
    }
}

namespace {

// An Ogg page's granule position follows the capture pattern, the version and the type. FFmpeg
// passes over a page whose check sum is wrong.
void setGranule(Bytes& bytes, std::size_t page, std::uint64_t granule)
{
    putLittleEndian(bytes, page + 6, granule, 8);
    constexpr std::size_t checkSum = 22;
    const int segments = bytes.at(page + 26);
    std::size_t size = 27 + segments;
    for (int segment = 0; segment < segments; ++segment)
        size += bytes.at(page + 27 + segment);
    putLittleEndian(bytes, page + checkSum, 0, 4);
    std::uint32_t sum = 0;
    for (std::size_t at = page; at < page + size; ++at) {
        sum ^= std::uint32_t{bytes[at]} << 24;
        for (int bit = 0; bit < 8; ++bit)
            sum = sum & 0x8000'0000 ? sum << 1 ^ 0x04C1'1DB7 : sum << 1;
    }
    putLittleEndian(bytes, page + checkSum, sum, 4);
}

// The packets that start in a transport stream's packets, as places of their header.
std::vector<std::size_t> pesHeaders(const Bytes& bytes)
{
    constexpr std::size_t packetSize = 188;
    std::vector<std::size_t> headers;
    for (std::size_t packet = 0; packet + packetSize <= bytes.size(); packet += packetSize) {
        const bool starts = bytes[packet + 1] & 0x40;
        const int control = bytes[packet + 3] >> 4 & 3;
        std::size_t payload = packet + 4;
        if (control & 2)
            payload += 1 + bytes[payload];
        if (!starts || !(control & 1) || payload + 14 > packet + packetSize)
            continue;
        const bool isPes = bytes[payload] == 0 && bytes[payload + 1] == 0 &&
                           bytes[payload + 2] == 1 && bytes[payload + 3] >= 0xC0;
        if (isPes && (bytes[payload + 7] & 0x80))
            headers.push_back(payload);
    }
    return headers;
}

struct Damage {
    const char* file;
    std::string making;
    void (*spoil)(Bytes&);
    // Whether its pictures show their number.
    bool numbered = false;
};

const std::string film4s = "-f lavfi -i testsrc2=s=320x240:r=25 -f lavfi -i sine -t 4 ";
const std::string numbered4s = numberedFrames("25", 4) + "-f lavfi -i sine -t 4 ";

const Damage damages[] = {
    {"last-granule.ogg", "-f lavfi -i sine -t 4 -c:a libvorbis",
     [](Bytes& bytes) { setGranule(bytes, allOf(bytes, "OggS").back(), 0); }},
    {"middle-granule.ogg", "-f lavfi -i sine -t 4 -c:a libvorbis",
     [](Bytes& bytes) {
         const std::vector<std::size_t> pages = allOf(bytes, "OggS");
         setGranule(bytes, pages[pages.size() / 2], 0x7FFF'FFFF'FFFF);
     }},
    {"timescale.mp4", numbered4s + "-c:v libx264 -g 25 -c:a aac",
     [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "mdhd") + 16, 0, 4); }, true},
    {"stts.mp4", numbered4s + "-c:v libx264 -g 25 -c:a aac",
     [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "stts") + 16, 0x7FFF'FFFF, 4); }, true},
    {"tfdt.mp4", film4s + "-c:v libx264 -g 25 -c:a aac -movflags frag_keyframe+empty_moov",
     [](Bytes& bytes) {
         const std::vector<std::size_t> boxes = allOf(bytes, "tfdt");
         const std::size_t box = boxes[boxes.size() / 2];
         putBigEndian(bytes, box + 8, 0x7FFF'FFFF, bytes[box + 4] == 1 ? 8 : 4);
     }},
    {"idx1.avi", film4s + "-c:v mpeg4 -c:a pcm_s16le",
     [](Bytes& bytes) {
         // The highest byte of the size of a block of sound in the middle.
         std::vector<std::size_t> entries;
         const std::size_t index = firstOf(bytes, "idx1");
         for (std::size_t entry = index + 8; entry + 16 <= bytes.size(); entry += 16) {
             if (std::string_view(reinterpret_cast<const char*>(&bytes[entry]), 4) == "01wb")
                 entries.push_back(entry);
         }
         bytes.at(entries.at(entries.size() / 2) + 15) = 0x7F;
     }},
    {"last-pts.ts", film4s + "-c:v mpeg2video -c:a mp2",
     [](Bytes& bytes) {
         // 33 bits of ones between the markers.
         const std::size_t stamp = pesHeaders(bytes).back() + 9;
         bytes[stamp] |= 0x0E;
         for (int byte = 1; byte < 5; ++byte)
             bytes[stamp + byte] = 0xFF;
     }},
    {"stamp.flv", film4s + "-c:v libx264 -c:a aac",
     [](Bytes& bytes) {
         const std::vector<std::size_t> tags = flvTags(bytes);
         bytes.at(tags[tags.size() / 2] + 7) = 0x7F;
     }},
    {"height.mp4", film4s + "-c:v libx264 -c:a aac",
     [](Bytes& bytes) {
         putBigEndian(bytes, firstOf(bytes, "avc1", firstOf(bytes, "stsd")) + 30, 65535, 2);
     }},
    // The track's header keeps 640 x 428, by which the stored height makes pixels 65535:428, once
    // the box that gives their shape, which QuickTime files have, is renamed to one unknown.
    {"height.mov",
     "-f lavfi -i testsrc2=s=640x428:r=25 -f lavfi -i sine -t 4 -c:v libx264 -c:a pcm_s16le",
     [](Bytes& bytes) {
         const std::size_t entry = firstOf(bytes, "avc1", firstOf(bytes, "stsd"));
         putBigEndian(bytes, entry + 30, 65535, 2);
         putBigEndian(bytes, firstOf(bytes, "pasp", entry), 0x7878'7878, 4);
     }},
    {"width.mkv", film4s + "-c:v libvpx -c:a libvorbis",
     [](Bytes& bytes) {
         // The element's identifier, a size of two bytes and 320.
         putBigEndian(bytes, firstOf(bytes, "\xB0\x82\x01\x40") + 2, 65535, 2);
     }},
    // Its shown width, 640, by a stored width of 1 makes pixels 640 times as wide as high.
    {"pixel-width.mkv", film4s + "-vf setsar=2 -c:v libx264 -c:a aac",
     [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "\xB0\x82\x01\x40") + 2, 1, 2); }},
    // Written as a stream, without an index: the last cluster's time goes back to the start.
    {"last-timecode.webm", film4s + "-c:v libvpx -c:a libvorbis -live 1 -f webm",
     [](Bytes& bytes) {
         const std::size_t time = allOf(bytes, "\x1F\x43\xB6\x75").back() + 4;
         const std::size_t at = firstOf(bytes, "\xE7", time);
         ASSERT_LT(at, time + 12) << "the cluster's time follows its head";
         const int length = bytes.at(at + 1) & 0x7F;
         ASSERT_TRUE(bytes[at + 1] & 0x80) << "a size of one byte";
         for (int byte = 0; byte < length; ++byte)
             bytes.at(at + 2 + byte) = 0;
     }},
};

// Where the header tells no length, as of a file written as a stream, where its packets end.
double probedSeconds(const std::string& file)
{
    const Bytes text =
        runCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " + file);
    if (!std::string(text.begin(), text.end()).starts_with("N/A"))
        return std::stod(std::string(text.begin(), text.end()));
    const Bytes packets = runCommand("ffprobe -v error -show_entries packet=pts_time,duration_time "
                                     "-of csv=p=0 " +
                                     file);
    std::istringstream lines(std::string(packets.begin(), packets.end()));
    double end = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos || line.starts_with("N/A"))
            continue;
        const std::string duration = line.substr(comma + 1);
        end = std::max(end,
                       std::stod(line) + (duration.starts_with("N/A") ? 0 : std::stod(duration)));
    }
    return end;
}

// The size of the first picture that ffmpeg decodes, as "W x H".
std::string decodedSize(const std::string& file)
{
    const Bytes text = runCommand("ffprobe -v error -select_streams v -read_intervals %+#1 "
                                  "-show_entries frame=width,height -of csv=p=0 " +
                                  file);
    std::istringstream lines(std::string(text.begin(), text.end()));
    int width = 0;
    int height = 0;
    char comma = 0;
    lines >> width >> comma >> height;
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

TEST(ImportLength, OneDamagedFieldOrTimeLeavesTheLengthAndSizeOfWhatTheFileHolds)
{
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.file);
        const std::string whole = std::string("whole-") + damage.file;
        makeChanged(damage.making, whole, damage.file, damage.spoil);
        const double seconds = probedSeconds(whole);

        Clip clip(damage.file);
        ASSERT_TRUE(clip.opened);
        EXPECT_NEAR(clip.info.lengthMs, seconds * 1000, seconds * 100);
        if (clip.info.hasVideo) {
            EXPECT_EQ(std::to_string(clip.info.width) + " x " + std::to_string(clip.info.height),
                      decodedSize(damage.file));
        }
        // And each picture at its time: here the 51st of 25 a second.
        if (damage.numbered) {
            EXPECT_EQ(clip.numberAt(2010), 50);
        }
    }
}

TEST(ImportLength, AFileWhoseHeaderGivesItIsOpenedWithALookAtLittleOfIt)
{
    const std::string tone = "-f lavfi -i sine -ac 2 -t 150 ";
    const std::string film = "-f lavfi -i testsrc2=s=640x360:r=30 -f lavfi -i sine -t 20 "
                             "-c:v libx264 -preset ultrafast -b:v 4M -c:a aac ";
    for (const std::string& making :
         {tone + "long.wav", tone + "-b:a 320k long.mp3",
          tone + "-b:a 320k -write_xing 0 plain.mp3", tone + "-c:a pcm_s16le long.mkv",
          film + "long.mp4", film + "-movflags frag_keyframe+empty_moov fragments.mp4",
          film + "film.mkv", film + "-reserve_index_space 100000 front-index.mkv",
          film + "-c:a libmp3lame long.avi", film + "-g 600 -c:a libmp3lame keyed-once.avi",
          film + "long.flv"}) {
        ffmpeg(making);
        const std::string file = making.substr(making.rfind(' ') + 1);
        const std::uintmax_t size = std::filesystem::file_size(file);
        ASSERT_GT(size, 5'000'000u) << file;
        const std::uintmax_t before = bytesRead();
        const Clip clip(file);
        const std::uintmax_t read = bytesRead() - before;
        ASSERT_TRUE(clip.opened) << file;
        EXPECT_LT(read, 4'000'000u) << file << " of " << size;
        EXPECT_NEAR(clip.info.lengthMs, probedSeconds(file) * 1000, 100) << file;
        // As made, whatever the film's length or the sound's.
        if (clip.info.hasVideo) {
            EXPECT_STREQ(clip.info.firstText, "H264, 30 fps") << file;
        }
    }

    // Cut short, and so without the index at their end, or with an index at the front that lists
    // what they lack; or written as a stream, with neither an index nor sizes. A Matroska file's
    // clusters tell their times, but only reading them all finds the last. An AVI file's chunks
    // tell none, and the share of the promised packets' bytes that it holds is no more than a
    // guess where the bit rate changes: nothing bears it out, and its packets are counted, each
    // read once.
    ffmpeg("-f lavfi -i testsrc2=s=320x240:r=30 -f lavfi -i sine -t 20 -c:v libx264 -preset "
           "ultrafast -g 60 -c:a libmp3lame small.avi");
    writeTestFile("live.mkv", ffmpeg(film + "-f matroska pipe:1"));
    for (const std::string file :
         {"long.avi", "small.avi", "film.mkv", "front-index.mkv", "live.mkv", "fragments.mp4"}) {
        const std::string cutFile = "cut-" + file;
        writeFirstPart(file, cutFile);
        const std::uintmax_t before = bytesRead();
        const Clip cut(cutFile);
        const std::uintmax_t read = bytesRead() - before;
        ASSERT_TRUE(cut.opened) << cutFile;
        const bool counted = file.ends_with(".avi");
        EXPECT_LT(read, counted ? std::filesystem::file_size(cutFile) + 1'000'000 : 4'000'000u)
            << cutFile;
        const double decodedMs = decodedPictures(cutFile) * 1000 / 30.0;
        EXPECT_NEAR(cut.info.lengthMs, decodedMs, reorderedPictures * 1000 / 30.0 + 1) << cutFile;
    }
    const std::uintmax_t before = bytesRead();
    const Clip live("live.mkv");
    EXPECT_LT(bytesRead() - before, 4'000'000u);
    EXPECT_NEAR(live.info.lengthMs, 20000, 40);

    // An index that FFmpeg cannot read, so that a seek by time would read every cluster up to
    // the last.
    Bytes bytes = readFile("film.mkv").value();
    unknownSizeOfFirstCuePoint(bytes);
    writeTestFile("damaged-index.mkv", bytes);
    const std::uintmax_t damagedBefore = bytesRead();
    const Clip damaged("damaged-index.mkv");
    EXPECT_LT(bytesRead() - damagedBefore, 4'000'000u) << "of " << bytes.size();
    EXPECT_NEAR(damaged.info.lengthMs, probedSeconds("film.mkv") * 1000, 100);
}

TEST(ImportLength, AShortFileThatFfmpegDecodesOpensWithItsLength)
{
    ffmpeg("-f lavfi -i testsrc2=s=320x240:r=25 -f lavfi -i sine -t 0.11 -c:v mpeg2video "
           "-c:a mp2 -f vob program.mpg");
    Bytes bytes = readFile("program.mpg").value();
    bytes.insert(bytes.begin(), 500, 'Z');
    writeTestFile("junk.mpg", bytes);
    ffmpeg("-f lavfi -i sine=r=48000 -t 0.035 -c:a ac3 -f vob sound.mpg");
    for (const std::string file : {"junk.mpg", "sound.mpg"}) {
        Clip clip(file);
        ASSERT_TRUE(clip.opened) << file;
        EXPECT_NEAR(clip.info.lengthMs, probedSeconds(file) * 1000, 40) << file;
    }
}

namespace {

// Where the Matroska element with that identifier stands, it becomes a Void element of the same
// size, which a reader passes over.
void voidElement(Bytes& bytes, std::string_view identifier)
{
    const std::size_t at = firstOf(bytes, identifier);
    const std::size_t size = identifier.size() + 1 + (bytes.at(at + identifier.size()) & 0x7F);
    ASSERT_TRUE(bytes[at + identifier.size()] & 0x80) << "a size of one byte";
    ASSERT_GE(size, 2u + identifier.size());
    bytes[at] = 0xEC;
    bytes[at + 1] = static_cast<std::uint8_t>(0x80 | (size - 2));
}

} // namespace

// Where a container gives no rate, FFmpeg guesses one from the times of the first packets, which
// a clock of milliseconds rounds.
TEST(ImportLength, TheFrameRateShownIsThatOfThePictures)
{
    const std::string sixty = "-f lavfi -i testsrc2=s=160x120:r=60 -t 3 ";
    const struct {
        const char* file;
        std::string making;
        void (*spoil)(Bytes&);
        const char* shown;
    } cases[] = {
        {"no-default-duration.mkv", sixty + "-c:v libx264",
         [](Bytes& bytes) { voidElement(bytes, "\x23\xE3\x83"); }, "H264, 60 fps"},
        {"no-default-duration.webm", sixty + "-c:v libvpx",
         [](Bytes& bytes) { voidElement(bytes, "\x23\xE3\x83"); }, "VP8, 60 fps"},
        // The name of the entry becomes one that no reader knows.
        {"no-rate.flv", sixty + "-c:v libx264",
         [](Bytes& bytes) { bytes.at(firstOf(bytes, "framerate") + 8) = 'x'; }, "H264, 60 fps"},
        {"milliseconds.mp4", sixty + "-c:v libx264 -video_track_timescale 1000", [](Bytes&) {},
         "H264, 60 fps"},
    };
    for (const auto& [file, making, spoil, shown] : cases) {
        SCOPED_TRACE(file);
        makeChanged(making, file, file, spoil);
        Clip clip(file);
        ASSERT_TRUE(clip.opened);
        EXPECT_STREQ(clip.info.firstText, shown);
    }
}

namespace {

// A Matroska element's size of eight bytes.
void putElementSize(Bytes& bytes, std::size_t at, std::uint64_t size)
{
    bytes.at(at) = 0x01;
    putBigEndian(bytes, at + 1, size, 7);
}

// Right after the Segment's head, a list of places whose every entry points at the list itself.
void insertSeekHeadOfItself(Bytes& bytes, int entries)
{
    const Bytes entry = {0x4D, 0xBB, 0x8B, 0x53, 0xAB, 0x84, 0x11,
                         0x4D, 0x9B, 0x74, 0x53, 0xAC, 0x81, 0x00};
    Bytes list = {0x11, 0x4D, 0x9B, 0x74, 0, 0, 0, 0, 0, 0, 0, 0};
    putElementSize(list, 4, entry.size() * entries);
    for (int count = 0; count < entries; ++count)
        list.insert(list.end(), entry.begin(), entry.end());
    const std::size_t segment = firstOf(bytes, "\x18\x53\x80\x67");
    const int sizeLength = std::countl_zero(bytes.at(segment + 4)) + 1;
    bytes.insert(bytes.begin() + segment + 4 + sizeLength, list.begin(), list.end());
}

// Before the list of packets, that many empty chunks of junk.
void insertEmptyJunk(Bytes& bytes, int chunks)
{
    const std::size_t packets = firstOf(bytes, "movi") - 8;
    Bytes junk;
    for (int chunk = 0; chunk < chunks; ++chunk)
        junk.insert(junk.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0});
    bytes.insert(bytes.begin() + packets, junk.begin(), junk.end());
    putLittleEndian(bytes, 4, bytes.size() - 8, 4);
}

const std::string oneCluster = " -cluster_size_limit 1000000000 -cluster_time_limit 100000";
// Frames that no codec makes much smaller: some 24 MB of them.
const std::string noisy8s =
    "-f lavfi -i \"nullsrc=s=320x240:r=25,geq=lum=random(1)*255:cb=128:cr=128\" -f lavfi -i sine "
    "-t 8 ";

// The size of a Matroska file's first cluster becomes unknown, as some writers leave it.
void unknownSizeOfFirstCluster(Bytes& bytes)
{
    const std::size_t size = firstOf(bytes, "\x1F\x43\xB6\x75") + 4;
    const int length = std::countl_zero(bytes.at(size)) + 1;
    bytes[size] = static_cast<std::uint8_t>(0xFF >> (length - 1));
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(size) + 1, length - 1, 0xFF);
}

} // namespace

// A header that loops, or that holds a great many small parts, is read through once.
TEST(ImportLength, AFileWhoseLayoutLoopsOrPilesUpIsReadOnce)
{
    const struct {
        const char* file;
        std::string making;
        void (*spoil)(Bytes&);
        // Beyond its size.
        std::uintmax_t readAgain;
    } cases[] = {
        {"seek-loop.mkv", film4s + "-c:v libvpx -c:a libvorbis -f matroska -live 1",
         [](Bytes& bytes) { insertSeekHeadOfItself(bytes, 4285); }, 256 * 1024},
        // FFmpeg reads all the heads too, and this reader once more.
        {"junk.avi", film4s + "-c:v mpeg4 -c:a libmp3lame",
         [](Bytes& bytes) { insertEmptyJunk(bytes, 2'000'000); }, 16'000'000 + 256 * 1024},
        // Written as a stream and cut short: its last clusters are read with the header, but not
        // with the attachment in it.
        {"attached.mkv",
         film4s + "-c:v libx264 -c:a aac -attach noise.bin -metadata:s:t "
                  "mimetype=application/octet-stream -f matroska -live 1",
         [](Bytes& bytes) { bytes.resize(bytes.size() * 99 / 100); }, 1'000'000},
        // All packets in one cluster, which each look at the tail would read whole.
        {"one-cluster.mkv", film4s + "-c:v libx264 -b:v 1M -g 1000 -c:a aac" + oneCluster,
         [](Bytes&) {}, 256 * 1024},
        {"one-cluster-cue.mkv", film4s + "-c:v libx264 -b:v 1M -g 1000 -c:a aac" + oneCluster,
         [](Bytes& bytes) { unknownSizeOfFirstCuePoint(bytes); }, 256 * 1024},
        // Of unknown size, its one cluster ends where the file does.
        {"unsized-cluster.mkv",
         noisy8s + "-c:v libx264 -preset ultrafast -qp 0 -g 1000 -c:a aac" + oneCluster,
         unknownSizeOfFirstCluster, 256 * 1024},
        // Cut short, its one cluster begins far before the end.
        {"cut-one-cluster.mkv",
         noisy8s + "-c:v libx264 -preset ultrafast -qp 0 -g 1000 -c:a aac" + oneCluster,
         [](Bytes& bytes) { bytes.resize(bytes.size() * 9 / 10); }, 256 * 1024},
    };
    std::mt19937 random(1);
    Bytes noise(2'000'000);
    std::ranges::generate(noise, [&] { return static_cast<std::uint8_t>(random()); });
    writeTestFile("noise.bin", noise);
    for (const auto& [file, making, spoil, readAgain] : cases) {
        SCOPED_TRACE(file);
        const std::string whole = std::string("whole-") + file;
        const Bytes bytes = makeChanged(making, whole, file, spoil);

        const std::uintmax_t before = bytesRead();
        const std::uintmax_t callsBefore = readCalls();
        const Clip clip(file);
        const std::uintmax_t read = bytesRead() - before;
        ASSERT_TRUE(clip.opened);
        EXPECT_LE(read, bytes.size() + readAgain) << "of " << bytes.size();
        EXPECT_LT(readCalls() - callsBefore, 10'000u);
        // Where its pictures end, for a file cut short, whose header tells the length of the whole.
        const double lengthMs = std::string_view(file).starts_with("cut-")
                                    ? decodedPictures(file) * 1000 / 25.0
                                    : probedSeconds(file) * 1000;
        EXPECT_NEAR(clip.info.lengthMs, lengthMs, 100);
    }
}
