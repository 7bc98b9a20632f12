// ImpKorva.dll: what an open reads of a file does not grow with the file. Each kind is made at two
// lengths by copying one short stretch over and over, as a camera's file goes on; the longer one
// must read no more than the shorter plus a little, and far less than the whole, and its length is
// where ffmpeg's decoded frames end.

#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

// More than the heads of the last packets of 40 s may take, and less than any of the files.
constexpr std::uintmax_t growthAllowed = 1'000'000;
// A picture that the cut tore may be shown in part or not at all.
constexpr double pictureAndAHalf = 0.06;

const std::string pal = "-f lavfi -i testsrc2=s=720x576:r=25 -f lavfi -i sine=r=48000 -ac 2 -t 4 "
                        "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -f dv";
// Five frames hold a whole number of samples; a stretch of 150 goes on over the loop.
const std::string ntsc = "-f lavfi -i testsrc2=s=720x480:r=30000/1001 -f lavfi -i sine=r=48000 "
                         "-ac 2 -t 5.005 -c:v dvvideo -pix_fmt yuv411p -c:a pcm_s16le -f dv";
// Pictures that need none before them, so that a packet's place is its time, at a camera's rate.
const std::string intra = "-f lavfi -i testsrc2=s=640x360:r=25 -f lavfi -i sine=r=44100 -t 4 "
                          "-c:v mpeg4 -g 1 -q:v 2 ";
const std::string reordered = "-f lavfi -i testsrc2=s=640x360:r=25 -f lavfi -i sine=r=44100 -t 4 "
                              "-c:v libx264 -preset ultrafast -qp 10 -bf 2 -c:a aac ";

struct Kind {
    std::string file;
    std::string stretch; // ffmpeg's arguments before the stretch's name
    std::string copy;    // and those of its copy, before the file's name
    bool cut = false;
    // Cut a few bytes into a frame, which ffmpeg shows all the same.
    std::uintmax_t torn = 0;
};

// From the first frame of either stream to the end of the last, as ffmpeg decodes them.
double decodedLength(const std::string& file)
{
    const Bytes text = runCommand(
        "ffprobe -v error -show_entries frame=best_effort_timestamp_time,pkt_duration_time "
        "-of csv=p=0 " +
        file);
    std::istringstream lines(std::string(text.begin(), text.end()));
    double first = INFINITY;
    double end = -INFINITY;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time, duration;
        std::getline(fields, time, ',');
        std::getline(fields, duration, ',');
        const auto known = [](const std::string& field) {
            return !field.empty() && field != "N/A";
        };
        if (!known(time) || !known(duration))
            continue;
        first = std::min(first, std::stod(time));
        end = std::max(end, std::stod(time) + std::stod(duration));
    }
    return end - first;
}

struct Opened {
    std::uintmax_t read = 0;
    double seconds = 0;
};

Opened openOf(const std::string& file)
{
    const std::uintmax_t before = bytesRead();
    const Clip clip(file);
    const std::uintmax_t read = bytesRead() - before;
    EXPECT_TRUE(clip.opened) << file;
    return {read, clip.info.lengthMs / 1000.0};
}

// At 8 and at 48 seconds.
void checkReads(const Kind& kind)
{
    SCOPED_TRACE(kind.file);
    const std::string stretch = "stretch-" + kind.file;
    ffmpeg(kind.stretch + " " + stretch);
    std::uintmax_t shortRead = 0;
    for (const int seconds : {8, 48}) {
        const std::string file = std::to_string(seconds) + "-" + kind.file;
        ffmpeg("-stream_loop -1 -i " + stretch + " -t " + std::to_string(seconds) + " -c copy " +
               kind.copy + " " + file);
        const std::uintmax_t size = std::filesystem::file_size(file);
        if (kind.cut)
            std::filesystem::resize_file(file, size * 7 / 10 + kind.torn);
        const double right = decodedLength(file);
        const Opened opened = openOf(file);
        EXPECT_NEAR(opened.seconds, right, pictureAndAHalf) << file;
        if (seconds == 8) {
            shortRead = opened.read;
            continue;
        }
        EXPECT_LE(opened.read, shortRead + growthAllowed) << file;
        // FFmpeg's own look at the streams' heads may take in a few megabytes.
        EXPECT_LT(opened.read, std::filesystem::file_size(file) / 4) << file;
        std::filesystem::remove(file);
    }
}

} // namespace

// DV's frames are all of one size, and an AVI file that lost its index with its end is walked over
// by the heads of its chunks, and an MXF file that lost it by the heads of its elements.
TEST(ImportReads, OfFramesAndChunksCountedWithoutTheirData)
{
    // Copied over a loop from a broadcast stream, whose times follow each other, and the sound
    // decoded anew into PCM.
    const std::string mpeg2 = "-f lavfi -i testsrc2=s=640x360:r=25 -f lavfi -i sine=r=48000 -t 4 "
                              "-c:v mpeg2video -q:v 2 -c:a mp2 -f mpegts";
    for (const Kind& kind : {
             Kind{"pal.dv", pal, "-f dv"},
             {"cut-pal.dv", pal, "-f dv", true},
             {"cut-ntsc.dv", ntsc, "-f dv", true, 1234},
             {"film.avi", intra + "-c:a libmp3lame", ""},
             {"cut.avi", intra + "-c:a libmp3lame", "", true},
             {"cut-pcm.avi", intra + "-c:a pcm_s16le", "", true, 777},
             {"film.mxf", mpeg2, "-c:a pcm_s16le"},
             {"cut.mxf", mpeg2, "-c:a pcm_s16le", true},
             {"torn.mxf", mpeg2, "-c:a pcm_s16le", true, 5555},
         })
        checkReads(kind);
}

// A bare stream of AAC or AC-3 sound has no index, and its packets tell no times: the heads of its
// frames tell how much each holds.
TEST(ImportReads, OfBareSoundFramesCountedByTheirHeads)
{
    const std::string tone = "-f lavfi -i sine=r=48000 -ac 2 -t 4 ";
    for (const Kind& kind : {
             Kind{"tone.aac", tone + "-c:a aac -b:a 256k -f adts", ""},
             {"cut.aac", tone + "-c:a aac -b:a 256k -f adts", "", true},
             {"cut.ac3", tone + "-c:a ac3 -b:a 640k", "", true},
             {"torn.ac3", tone + "-c:a ac3 -b:a 640k", "", true, 7},
             {"tone.eac3", tone + "-c:a eac3 -b:a 640k", ""},
         })
        checkReads(kind);
}

// The tables of an MP4 file that was cut short tell where its last packets lie.
TEST(ImportReads, OfCutFilmsWhoseTablesListEachPacket)
{
    for (const Kind& kind : {
             Kind{"cut.mp4", reordered, "-movflags faststart", true},
             {"cut.mov", intra + "-c:a pcm_s16le", "-movflags faststart", true},
         })
        checkReads(kind);
}

// A broadcast stream has no index, and a program stream none either: FFmpeg would look for a time
// by halves of the file. (What that costs shows at a camera's bit rate, in the bench.)
TEST(ImportReads, OfStreamsWithoutIndex)
{
    for (const Kind& kind : {
             Kind{"film.m2ts", reordered, ""},
             {"cut.m2ts", reordered, "", true},
             {"film.vob", intra + "-c:a ac3", "-f vob"},
         })
        checkReads(kind);
}

// The index of a Matroska film lists a key frame where a cluster begins, and seconds may lie
// between them: the clusters after the last that it lists are walked over by their heads, and only
// the last is read. One that lost its index with its end is searched for from there. Its clusters
// last a second here, so that the last one is of a size whatever the film's length.
TEST(ImportReads, OfMatroskaFilms)
{
    const std::string sparseKeys = reordered + "-g 100 ";
    const std::string vp8 = "-f lavfi -i testsrc2=s=640x360:r=25 -f lavfi -i sine=r=48000 -t 4 "
                            "-c:v libvpx -deadline realtime -b:v 4M -c:a libopus";
    const std::string clusters = "-cluster_time_limit 1000";
    for (const Kind& kind : {
             Kind{"film.mkv", sparseKeys, clusters},
             {"cut.mkv", sparseKeys, clusters, true},
             {"film.webm", vp8, clusters},
         })
        checkReads(kind);
}

namespace {

// The length of a Matroska number, or of an identifier, from its first byte.
std::size_t numberLength(std::uint8_t first)
{
    std::size_t length = 1;
    while (length < 8 && !(first & (0x80 >> (length - 1))))
        ++length;
    return length;
}

// The places of the simple blocks of the file's last cluster, by a walk over its parts.
std::vector<std::size_t> lastClusterBlocks(const Bytes& bytes)
{
    const std::size_t cluster = allOf(bytes, "\x1F\x43\xB6\x75").back();
    std::size_t at = cluster + 4 + numberLength(bytes.at(cluster + 4));
    std::vector<std::size_t> blocks;
    while (at + 2 < bytes.size()) {
        const std::size_t id = numberLength(bytes[at]);
        const std::size_t sizeLength = numberLength(bytes[at + id]);
        std::uint64_t size = bytes[at + id] & (0xFF >> sizeLength);
        for (std::size_t byte = 1; byte < sizeLength; ++byte)
            size = size << 8 | bytes[at + id + byte];
        if (bytes[at] == 0xA3)
            blocks.push_back(at + id + sizeLength);
        else if (id != 1 ||
                 (bytes[at] != 0xE7 && bytes[at] != 0xA0 && bytes[at] != 0xAB && bytes[at] != 0xBF))
            break;
        at += id + sizeLength + size;
    }
    return blocks;
}

} // namespace

// A block of the last cluster whose time is damaged, 32 seconds on, tells nothing of the end.
TEST(ImportReads, OfAMatroskaFilmWithADamagedLastBlock)
{
    ffmpeg(reordered + "-cluster_time_limit 1000 film.mkv");
    const double right = decodedLength("film.mkv");
    Bytes bytes = readFile("film.mkv").value();
    const std::vector<std::size_t> blocks = lastClusterBlocks(bytes);
    ASSERT_GE(blocks.size(), 8u);
    // After the track's number, of one byte, the block's time in the cluster.
    putBigEndian(bytes, blocks[blocks.size() / 2] + 1, 0x7FFF, 2);
    writeTestFile("damaged.mkv", bytes);
    EXPECT_NEAR(openOf("damaged.mkv").seconds, right, pictureAndAHalf);
}

// A film cut short and followed by the rest of the space set aside for it, as zeros, holds no
// cluster near its end: its clusters are walked over from the first, up to where the zeros begin,
// and the zeros are not read through, neither by the look at its tail nor, where the film is
// short, by the first look at its packets, which reaches its end.
TEST(ImportReads, OfACutMatroskaFilmFollowedByZeros)
{
    constexpr std::uintmax_t zeros = 200'000'000;
    // The search for the last clusters from the end reads that far.
    constexpr std::uintmax_t searched = 16'000'000;
    const std::string picturesOnly = "-f lavfi -i testsrc2=s=320x240:r=25 -t 20 -c:v libx264 ";
    for (const std::string& film : {reordered, picturesOnly}) {
        SCOPED_TRACE(film);
        ffmpeg(film + "-cluster_time_limit 1000 film.mkv");
        Bytes bytes = readFile("film.mkv").value();
        bytes.resize(bytes.size() * 7 / 10);
        writeTestFile("cut.mkv", bytes);
        writeTestFile("cut-zeros.mkv", bytes);
        std::filesystem::resize_file("cut-zeros.mkv", bytes.size() + zeros);
        const Opened cut = openOf("cut.mkv");
        const Opened padded = openOf("cut-zeros.mkv");
        // The zeros complete the blocks that the cut tore, which ffmpeg then shows.
        EXPECT_NEAR(padded.seconds, decodedLength("cut-zeros.mkv"), pictureAndAHalf);
        EXPECT_LE(padded.read, cut.read + searched + growthAllowed);
    }
}
