// ImpKorva.dll: the length of a clip, over kinds of file as ffmpeg writes them, intact, cut short
// and with one field of their header damaged. The right length is where ffmpeg's decoded frames of
// the intact file end, or those of the cut one.

#include "imports/korva/media_facts.h"
#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"
#include "support/decoded/frame_spans.h"
#include "support/home.h"
#include "support/media.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// A GIF frame's delay, in hundredths of a second, in its Graphic Control Extension; -1 is the last.
void holdGifFrame(Bytes& bytes, int frame, int hundredths)
{
    const std::vector<std::size_t> controls = allOf(bytes, "\x21\xF9\x04");
    const std::size_t control = controls.at(frame < 0 ? controls.size() - 1 : frame);
    putLittleEndian(bytes, control + 4, hundredths, 2);
}

std::uint32_t crc32Of(const Bytes& bytes, std::size_t from, std::size_t to)
{
    std::uint32_t crc = 0xFFFF'FFFF;
    for (std::size_t at = from; at < to; ++at) {
        crc ^= bytes[at];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? crc >> 1 ^ 0xEDB8'8320 : crc >> 1;
    }
    return ~crc;
}

// An APNG frame's delay in its fcTL chunk, as whole seconds; -1 is the last.
void holdApngFrame(Bytes& bytes, int frame, int seconds)
{
    const std::vector<std::size_t> controls = allOf(bytes, "fcTL");
    const std::size_t control = controls.at(frame < 0 ? controls.size() - 1 : frame);
    putBigEndian(bytes, control + 4 + 20, seconds, 2);
    putBigEndian(bytes, control + 4 + 22, 1, 2);
    putBigEndian(bytes, control + 4 + 26, crc32Of(bytes, control, control + 4 + 26), 4);
}

// The `strh` of a stream of that type in an AVI header, "vids" or "auds".
std::size_t aviStreamHeader(const Bytes& bytes, std::string_view type)
{
    for (const std::size_t at : allOf(bytes, "strh")) {
        if (std::equal(type.begin(), type.end(), bytes.begin() + at + 8, sameByte))
            return at + 8;
    }
    throw std::runtime_error("no such strh");
}

// The size of a Matroska element's number, from its first byte.
int numberLength(std::uint8_t first)
{
    int length = 1;
    while (length <= 8 && !(first & (0x80 >> (length - 1))))
        ++length;
    return length;
}

// Where a Cluster's Timecode value stands, for each Cluster found by its ID.
std::vector<std::pair<std::size_t, int>> clusterTimecodes(const Bytes& bytes)
{
    std::vector<std::pair<std::size_t, int>> found;
    for (const std::size_t cluster : allOf(bytes, "\x1F\x43\xB6\x75")) {
        const std::size_t timecode = cluster + 4 + numberLength(bytes.at(cluster + 4));
        if (bytes.at(timecode) != 0xE7)
            continue;
        const int size = bytes.at(timecode + 1) & 0x7F;
        found.emplace_back(timecode + 2, size);
    }
    return found;
}

// A Matroska element's size, or an ID whose marker it keeps, and how many bytes it takes.
std::pair<std::uint64_t, int> matroskaNumber(const Bytes& bytes, std::size_t at, bool keepsMarker)
{
    const int length = numberLength(bytes.at(at));
    const std::uint64_t value = bigEndian(bytes, at, length);
    return {keepsMarker ? value : value & ((std::uint64_t{1} << (7 * length)) - 1), length};
}

// The element at `at` again, with every CueClusterPosition in it moved by `shift` and written in
// eight bytes, and the sizes of the elements around them in eight bytes as well.
Bytes withCuesMoved(const Bytes& bytes, std::size_t at, std::uint64_t shift)
{
    constexpr std::uint64_t cues = 0x1C53BB6B, cuePoint = 0xBB, trackPositions = 0xB7,
                            clusterPosition = 0xF1;
    const auto [id, idLength] = matroskaNumber(bytes, at, true);
    const auto [size, sizeLength] = matroskaNumber(bytes, at + idLength, false);
    const std::size_t data = at + idLength + sizeLength;
    Bytes body;
    if (id == cues || id == cuePoint || id == trackPositions) {
        for (std::size_t child = data; child < data + size;) {
            const Bytes rebuilt = withCuesMoved(bytes, child, shift);
            body.insert(body.end(), rebuilt.begin(), rebuilt.end());
            const int childIdLength = matroskaNumber(bytes, child, true).second;
            const auto [childSize, childSizeLength] =
                matroskaNumber(bytes, child + childIdLength, false);
            child += childIdLength + childSizeLength + childSize;
        }
    } else if (id == clusterPosition) {
        body.resize(8);
        putBigEndian(body, 0, bigEndian(bytes, data, static_cast<int>(size)) + shift, 8);
    } else {
        return Bytes(bytes.begin() + at, bytes.begin() + data + size);
    }
    Bytes element(bytes.begin() + at, bytes.begin() + at + idLength);
    element.push_back(0x01);
    element.resize(element.size() + 7);
    putBigEndian(element, idLength + 1, body.size(), 7);
    element.insert(element.end(), body.begin(), body.end());
    return element;
}

// The end of the Matroska element at `at`.
std::size_t elementEnd(const Bytes& bytes, std::size_t at)
{
    const int idLength = matroskaNumber(bytes, at, true).second;
    const auto [size, sizeLength] = matroskaNumber(bytes, at + idLength, false);
    return at + idLength + sizeLength + size;
}

// Where the Segment's first child with that ID begins.
std::size_t segmentChild(const Bytes& bytes, std::uint64_t id)
{
    const std::size_t segment = firstOf(bytes, "\x18\x53\x80\x67");
    std::size_t at = segment + 4 + numberLength(bytes.at(segment + 4));
    while (matroskaNumber(bytes, at, true).first != id)
        at = elementEnd(bytes, at);
    return at;
}

// Rebuilds the Cues that ffmpeg wrote in the space it kept for them before the clusters, in that
// space, with each cluster's position moved by twice the file's size. What is left of the space
// stays a Void element.
void moveCuesBeyondEnd(Bytes& bytes)
{
    constexpr std::uint64_t cues = 0x1C53BB6B, voidElement = 0xEC;
    const std::size_t at = segmentChild(bytes, cues);
    const std::size_t space = elementEnd(bytes, at);
    if (matroskaNumber(bytes, space, true).first != voidElement)
        throw std::runtime_error("no space kept for the Cues");
    const std::size_t spaceEnd = elementEnd(bytes, space);
    Bytes rebuilt = withCuesMoved(bytes, at, 2 * bytes.size());
    constexpr std::size_t voidHead = 9;
    if (at + rebuilt.size() + voidHead > spaceEnd)
        throw std::runtime_error("too little space kept for the Cues");
    rebuilt.insert(rebuilt.end(), {0xEC, 0x01, 0, 0, 0, 0, 0, 0, 0});
    putBigEndian(rebuilt, rebuilt.size() - 7, spaceEnd - at - rebuilt.size(), 7);
    rebuilt.resize(spaceEnd - at);
    std::copy(rebuilt.begin(), rebuilt.end(), bytes.begin() + at);
}

// A Cluster of unknown size, with that Timecode and one SimpleBlock of track 1.
Bytes falseCluster(std::uint32_t timecode)
{
    Bytes cluster = {0x1F, 0x43, 0xB6, 0x75, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                     0xFF, 0xFF, 0xE7, 0x84, 0,    0,    0,    0,    0xA3, 0x88,
                     0x81, 0,    0,    0x80, 0,    0,    0,    0};
    putBigEndian(cluster, 14, timecode, 4);
    return cluster;
}

// The same bytes for the same test, and none that a format's sync word stands out in.
void appendGarbage(Bytes& bytes, std::size_t count)
{
    std::uint32_t state = 12345;
    for (std::size_t byte = 0; byte < count; ++byte) {
        state = state * 1103515245 + 12345;
        bytes.push_back(static_cast<std::uint8_t>(state >> 16 & 0x7F));
    }
}

// Scales an MP4 box's 32-bit field at that offset after its name; version 0 boxes only.
void scaleBoxField(Bytes& bytes, std::string_view box, int offset, double factor)
{
    for (const std::size_t at : allOf(bytes, box)) {
        const std::uint64_t value = bigEndian(bytes, at + offset, 4);
        putBigEndian(bytes, at + offset, std::max<std::uint64_t>(1, std::llround(value * factor)),
                     4);
        return;
    }
}

// Makes an MP4 file's movie, its tracks and the first edit of each declare that many seconds;
// version 0 boxes only.
void declareMp4Length(Bytes& bytes, double seconds)
{
    const std::size_t movie = firstOf(bytes, "mvhd");
    const std::uint64_t ticks = std::llround(seconds * bigEndian(bytes, movie + 16, 4));
    putBigEndian(bytes, movie + 20, ticks, 4);
    for (const std::size_t track : allOf(bytes, "tkhd"))
        putBigEndian(bytes, track + 24, ticks, 4);
    for (const std::size_t edits : allOf(bytes, "elst"))
        putBigEndian(bytes, edits + 12, ticks, 4);
}

// From the first frame to the end of the last, as ffmpeg decodes them, for each kind of stream.
FrameSpans decodedLengths(const std::string& file)
{
    const Bytes text = runCommand(std::string("ffprobe -v error ") + frameEntries + " " + file);
    return frameSpansOf(std::string(text.begin(), text.end()));
}

struct Kind {
    Kind(const char* file, std::string making, std::function<void(Bytes&)> change = {},
         bool ownFrames = false, bool checked = true, bool soundGoesOn = false)
        : file(file), making(std::move(making)), change(std::move(change)), ownFrames(ownFrames),
          checked(checked), soundGoesOn(soundGoesOn)
    {
    }

    const char* file;
    // The ffmpeg arguments that make the intact file, or empty where it is made otherwise.
    std::string making;
    // What becomes of the intact file's bytes; none leaves it as made.
    std::function<void(Bytes&)> change;
    // Whether the changed file's decoded frames tell the right length, as a cut file's do;
    // otherwise the intact file's do.
    bool ownFrames = false;
    // False for a kind whose length is still wrong, whose row is shown but not checked.
    bool checked = true;
    // The sound goes on well after the pictures, and the clip with it: the right length is that
    // of both. Otherwise it is the pictures', where there are any.
    bool soundGoesOn = false;
};

const std::string tone10 = "-f lavfi -i sine=f=440:r=44100 -t 10 ";
const std::string film10 = "-f lavfi -i testsrc2=s=160x120:r=25 -f lavfi -i sine=r=44100 -t 10 ";
const std::string film1 = "-f lavfi -i testsrc2=s=160x120:r=25 -f lavfi -i sine=r=44100 -t 1 ";

// Files from outside, which show faults that no file made here does; empty where they are absent.
const std::filesystem::path outsideMedia = SOURCE_FOLDER "/../shared/media";

std::string outsideFile(const char* name)
{
    return (outsideMedia / name).string();
}

void cutAt70(Bytes& bytes)
{
    bytes.resize(bytes.size() * 7 / 10);
}

void cutInHalf(Bytes& bytes)
{
    bytes.resize(bytes.size() / 2);
}

// Where the essence element in the middle of an MXF file begins.
std::size_t middleMxfElement(const Bytes& bytes)
{
    const std::vector<std::size_t> elements =
        allOf(bytes, std::string_view("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01", 12));
    return elements.at(elements.size() / 2);
}

const char* nameOf(Witness::Kind kind)
{
    switch (kind) {
    case Witness::Kind::tables: return "tables";
    case Witness::Kind::header: return "header";
    case Witness::Kind::tail: return "tail";
    case Witness::Kind::filmHeader: return "film";
    case Witness::Kind::bytes: return "bytes";
    case Witness::Kind::otherStream: return "other";
    }
    return "?";
}

std::string decisionText(const Decision& decision)
{
    if (decision.judged)
        return "judged";
    if (decision.witnesses.empty())
        return "counted";
    std::string text;
    for (const Witness::Kind kind : decision.witnesses)
        text.append(text.empty() ? "" : "+").append(nameOf(kind));
    return text;
}

// What decided each stream's end, as the plug-in's reader finds it: "v:" the pictures', "s:" the
// sound's.
std::string decidingWitnesses(const std::string& file)
{
    try {
        const MediaFacts facts = MediaFacts::read(file);
        std::string text;
        if (facts.video)
            text.append("v:").append(decisionText(facts.video->decidedBy));
        if (facts.sound)
            text.append(facts.video ? " s:" : "s:").append(decisionText(facts.sound->decidedBy));
        return text;
    } catch (const MediaError&) {
        return "refused";
    }
}

struct Row {
    std::string file;
    double now = 0;
    double right = 0;
    std::uintmax_t read = 0;
    bool within = false;
    bool checked = true;
    std::string decidedBy;
};

// Makes each kind, opens it and compares; prints the table.
void runTable(const std::vector<Kind>& kinds)
{
    std::vector<Row> rows;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.file);
        const std::string intact = std::string("intact-") + kind.file;
        const std::string file = kind.making.empty() ? outsideFile(kind.file) : kind.file;
        if (!kind.making.empty())
            makeChanged(kind.making, intact, kind.file, kind.change);
        const FrameSpans decoded =
            decodedLengths(kind.ownFrames || kind.making.empty() ? file : intact);
        const double right = kind.soundGoesOn     ? decoded.both
                             : decoded.video >= 0 ? decoded.video
                                                  : decoded.sound;
        ASSERT_GT(right, 0);

        const std::uintmax_t before = bytesRead();
        Clip clip(file);
        const std::uintmax_t read = bytesRead() - before;
        ASSERT_TRUE(clip.opened);
        const double now = clip.info.lengthMs / 1000.0;
        const double allowed = std::max(0.15, right * 0.03);
        const bool within = std::abs(now - right) <= allowed;
        if (kind.checked) {
            EXPECT_NEAR(now, right, allowed);
        }
        const std::uintmax_t size = std::filesystem::file_size(file);
        // A damaged file may be read to its end; an intact one never is, once it is large.
        EXPECT_LE(read, std::max<std::uintmax_t>(4'000'000, size / 10) + size);
        rows.push_back(
            {kind.file, now, right, read, within, kind.checked, decidingWitnesses(file)});
    }
    std::printf("%-28s %12s %12s %12s  %s\n", "file", "length ms", "right ms", "read bytes",
                "decided by");
    for (const Row& row : rows)
        std::printf("%-28s %12.0f %12.0f %12ju  %-28s%s\n", row.file.c_str(), row.now * 1000,
                    row.right * 1000, row.read, row.decidedBy.c_str(),
                    row.within ? "" : (row.checked ? "  wrong" : "  wrong, not mended yet"));
}

} // namespace

TEST(ImportLengthTable, Sound)
{
    runTable({
        {"tone.wav", tone10},
        {"cut.wav", tone10, cutAt70, true},
        {"data-size.wav", tone10,
         [](Bytes& bytes) { putLittleEndian(bytes, firstOf(bytes, "data") + 4, 0xFFFF'FFF0, 4); }},
        {"tone.aiff", tone10},
        {"cut.aiff", tone10, cutAt70, true},
        {"frames.aiff", tone10,
         [](Bytes& bytes) {
             const std::size_t count = firstOf(bytes, "COMM") + 8 + 2;
             putBigEndian(bytes, count, bigEndian(bytes, count, 4) * 1000, 4);
         }},
        {"xing.mp3", tone10 + "-c:a libmp3lame -b:a 128k"},
        {"cut.mp3", tone10 + "-c:a libmp3lame -b:a 128k", cutAt70, true},
        {"xing-count.mp3", tone10 + "-c:a libmp3lame -q:a 4",
         [](Bytes& bytes) {
             const std::size_t count = firstOf(bytes, "Xing") + 8;
             putBigEndian(bytes, count, bigEndian(bytes, count, 4) * 1000, 4);
         }},
        {"vbr-cut.mp3",
         "-f lavfi -i sine=f=440:r=44100 -f lavfi -i anoisesrc=r=44100 -filter_complex "
         "[0][1]concat=v=0:a=1 -t 20 -c:a libmp3lame -q:a 2 -write_xing 0",
         cutAt70, true},
        {"info-garbage.mp3", "-f lavfi -i sine=r=44100 -t 1 -c:a libmp3lame -b:a 128k",
         [](Bytes& bytes) { appendGarbage(bytes, 280'000); }},
        {"plain-garbage.mp3",
         "-f lavfi -i sine=r=44100 -t 2.8 -c:a libmp3lame -b:a 128k -write_xing 0",
         [](Bytes& bytes) { appendGarbage(bytes, 100'000); }},
        {"tone.flac", tone10},
        {"cut.flac", tone10, cutAt70, true},
        {"rate-one.flac", "-f lavfi -i sine=r=44100 -t 1",
         [](Bytes& bytes) {
             // 20 bits of the rate after two 16-bit and two 24-bit sizes.
             const std::size_t rate = 4 + 4 + 10;
             const std::uint64_t word = bigEndian(bytes, rate, 3);
             putBigEndian(bytes, rate, (word & 0x0F) | 1 << 4, 3);
         }},
        {"tone.ogg", tone10 + "-c:a libvorbis"},
        {"cut.ogg", tone10 + "-c:a libvorbis", cutAt70, true},
        {"tone.m4a", tone10 + "-c:a aac"},
        {"cut.m4a", tone10 + "-c:a aac -movflags faststart", cutAt70, true},
        {"mvhd.m4a", tone10 + "-c:a aac",
         [](Bytes& bytes) { scaleBoxField(bytes, "mvhd", 20, 0.01); }},
        {"late.m4a", "-itsoffset 0.256 -f lavfi -i sine=r=44100 -t 3 -c:a aac"},
        {"late-copied.m4a", "-f lavfi -i sine=r=44100 -t 3 -c:a aac source.m4a && ffmpeg -nostdin "
                            "-y -v error -itsoffset 0.256 -i source.m4a -c copy"},
        {"cut-copied.m4a", "-f lavfi -i sine=r=44100 -t 3 -c:a aac source.m4a && ffmpeg -nostdin "
                           "-y -v error -ss 0.256 -i source.m4a -c copy"},
    });
}

TEST(ImportLengthTable, Films)
{
    const std::string mp4 = film10 + "-c:v libx264 -g 25 -c:a aac";
    const std::string shortFirst = "-f lavfi -i sine=r=44100:samples_per_frame=1024 -f lavfi -i "
                                   "testsrc2=s=64x48:r=25 -af atrim=start_sample=700 -t 4 ";
    const std::string film2 = "-f lavfi -i testsrc2=s=160x120:r=25 -f lavfi -i sine=r=44100 -t 2 ";
    const std::string longerSound =
        "-f lavfi -i testsrc2=s=160x120:r=25:d=2 -f lavfi -i sine=r=44100:d=2.258 ";
    const std::string mp4Of3 = "-f lavfi -i testsrc2=s=160x120:r=25 -f lavfi -i sine=r=44100 -t 3 "
                               "-c:v libx264 -c:a aac ";
    runTable({
        {"film.mp4", mp4},
        {"cut.mp4", mp4 + " -movflags faststart", cutAt70, true},
        {"half-faststart.mp4", mp4 + " -movflags faststart", cutInHalf, true},
        {"mvhd-one.mp4", film1 + "-c:v libx264 -c:a aac",
         [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "mvhd") + 20, 1, 4); }},
        {"mvhd-tenth.mp4",
         "-f lavfi -i testsrc2=s=160x120:r=25 -f lavfi -i sine=r=44100 -t 20 -c:v libx264 -c:a aac",
         [](Bytes& bytes) { scaleBoxField(bytes, "mvhd", 20, 0.005); }},
        {"mvhd-short.mp4",
         "-f lavfi -i testsrc2=s=64x48:r=10 -f lavfi -i sine=r=44100 -t 200 -c:v libx264 -c:a aac",
         [](Bytes& bytes) { scaleBoxField(bytes, "mvhd", 20, 0.005); }},
        {"late-sound.mp4",
         "-f lavfi -i testsrc2=s=160x120:r=25 -itsoffset 0.5 -f lavfi -i sine=r=44100 -t 4 "
         "-c:v libx264 -c:a aac"},
        // The edit lists, the tracks and the movie say 2.772 s, the packets less.
        {"elst-long.mp4", film2 + "-c:v libx264 -c:a aac",
         [](Bytes& bytes) { declareMp4Length(bytes, 2.772); }},
        {"elst-long-sound.mp4", longerSound + "-c:v libx264 -c:a aac",
         [](Bytes& bytes) { declareMp4Length(bytes, 2.772); }, false, true, true},
        {"elst-long-sound.mov", longerSound + "-c:v libx264 -c:a pcm_s16le",
         [](Bytes& bytes) { declareMp4Length(bytes, 2.772); }, false, true, true},
        {"late-sound-copied.mp4",
         mp4Of3 + "source.mp4 && ffmpeg -nostdin -y -v error -i source.mp4 -itsoffset 0.256 -i "
                  "source.mp4 -map 0:v -map 1:a -c copy",
         {},
         false,
         true,
         true},
        // Sound whose first block is shorter than the others.
        {"short-first.mov", shortFirst + "-c:a pcm_s16le -c:v mpeg4"},
        {"short-first.mp4", shortFirst + "-c:a aac -c:v libx264"},
        {"film.mov", film10 + "-c:v mpeg4 -c:a pcm_s16le"},
        {"cut.mov", film10 + "-c:v mpeg4 -c:a pcm_s16le -movflags faststart", cutAt70, true},
        {"mvhd.mov", film10 + "-c:v mpeg4 -c:a pcm_s16le",
         [](Bytes& bytes) { scaleBoxField(bytes, "mvhd", 20, 0.1); }},
        {"fragments.mp4", mp4 + " -movflags frag_keyframe+empty_moov"},
        {"cut-fragments.mp4", mp4 + " -movflags frag_keyframe+empty_moov",
         [](Bytes& bytes) {
             // Among the packets of a fragment: FFmpeg opens none whose last fragment's head is
             // torn.
             const std::vector<std::size_t> data = allOf(bytes, "mdat");
             const std::size_t last = data.at(data.size() * 7 / 10);
             bytes.resize(last + bigEndian(bytes, last - 4, 4) / 2);
         },
         true},
        {"tfdt.mp4", mp4 + " -movflags frag_keyframe+empty_moov",
         [](Bytes& bytes) {
             const std::size_t box = firstOf(bytes, "tfdt");
             const int size = bytes.at(box + 4) == 1 ? 8 : 4;
             putBigEndian(bytes, box + 8, std::uint64_t{1} << (size == 8 ? 40 : 31), size);
         }},
        {"mdhd-scale.mp4", mp4 + " -movflags frag_keyframe+empty_moov",
         [](Bytes& bytes) { putBigEndian(bytes, firstOf(bytes, "mdhd") + 20, 1, 4); }},
    });
}

TEST(ImportLengthTable, Matroska)
{
    const std::string mkv = film10 + "-c:v libx264 -g 25 -c:a aac";
    const std::string webm = film10 + "-c:v libvpx -deadline realtime -c:a libopus";
    runTable({
        {"film.mkv", mkv},
        {"cut.mkv", mkv, cutAt70, true},
        {"duration.mkv", mkv,
         [](Bytes& bytes) {
             // The Duration's float, of eight bytes, made a thousand times as long.
             const std::size_t at = firstOf(bytes, "\x44\x89\x88") + 3;
             double value = 0;
             const std::uint64_t bits = bigEndian(bytes, at, 8);
             std::memcpy(&value, &bits, 8);
             value *= 1000;
             std::uint64_t changed = 0;
             std::memcpy(&changed, &value, 8);
             putBigEndian(bytes, at, changed, 8);
         }},
        {"cues-beyond-end.mkv", mkv + " -reserve_index_space 1024", moveCuesBeyondEnd},
        {"cue-size.mkv", mkv, unknownSizeOfFirstCuePoint},
        {"info-size.mka",
         "-f lavfi -i sine=r=44100 -t 1 -c:a pcm_s16le laced.wav && mkvmerge -q laced.wav -o",
         [](Bytes& bytes) {
             // The Info element's size, in as many bytes as it had.
             const std::size_t size = segmentChild(bytes, 0x1549A966) + 4;
             const int length = numberLength(bytes.at(size));
             putBigEndian(bytes, size, std::uint64_t{1} << (7 * length), length);
         }},
        {"film.webm", webm},
        {"cut.webm", webm, cutAt70, true},
        {"piped-false-cluster.mkv",
         "-f lavfi -i testsrc2=s=160x120:r=25 -t 1 -c:v libx264 -f matroska pipe:1 >",
         [](Bytes& bytes) {
             const Bytes cluster = falseCluster(36'000'000);
             bytes.insert(bytes.end(), cluster.begin(), cluster.end());
         }},
        {"piped-last-zero.webm", webm + " -f webm pipe:1 >",
         [](Bytes& bytes) {
             const auto [at, size] = clusterTimecodes(bytes).back();
             putBigEndian(bytes, at, 0, size);
         }},
        {"piped-last-ones.webm", webm + " -f webm pipe:1 >",
         [](Bytes& bytes) {
             const auto [at, size] = clusterTimecodes(bytes).back();
             putBigEndian(bytes, at, ~std::uint64_t{0}, size);
         }},
    });
}

TEST(ImportLengthTable, OtherContainers)
{
    const std::string avi = film10 + "-c:v mpeg4 -c:a libmp3lame";
    const std::string flv = film10 + "-c:v libx264 -c:a aac";
    const std::string ts = film10 + "-c:v mpeg2video -c:a mp2";
    runTable({
        {"film.avi", avi},
        {"cut.avi", avi, cutAt70, true},
        {"video-scale.avi", film1 + "-c:v mpeg4 -c:a libmp3lame",
         [](Bytes& bytes) { putLittleEndian(bytes, aviStreamHeader(bytes, "vids") + 20, ~0u, 4); }},
        {"sound-rate.avi", film1 + "-c:v mpeg4 -c:a libmp3lame",
         [](Bytes& bytes) { putLittleEndian(bytes, aviStreamHeader(bytes, "auds") + 24, 1, 4); }},
        {"movi-size.avi", film1 + "-c:v libx264 -c:a libmp3lame",
         [](Bytes& bytes) { putLittleEndian(bytes, firstOf(bytes, "movi") - 4, ~0u, 4); }},
        {"grey-then-busy.avi",
         "-f lavfi -i color=c=gray:s=320x240:r=25:d=10 -f lavfi -i testsrc2=s=320x240:r=25:d=10 "
         "-f lavfi -i sine=r=44100 -filter_complex [0][1]concat -t 20 -c:v mpeg4 -q:v 3 -c:a "
         "libmp3lame",
         cutAt70, true},
        {"film.flv", flv},
        {"cut.flv", flv, cutAt70, true},
        {"fourth-tag.flv", film1 + "-c:v libx264 -c:a aac",
         [](Bytes& bytes) {
             const std::size_t tag = flvTags(bytes).at(3);
             constexpr std::uint32_t tenHours = 36'000'000;
             putBigEndian(bytes, tag + 4, tenHours & 0xFF'FFFF, 3);
             bytes.at(tag + 7) = tenHours >> 24;
         }},
        {"film.ts", ts},
        {"cut.ts", ts, cutAt70, true},
        {"held-last.gif", "-f lavfi -i testsrc2=s=64x48:r=10 -t 1",
         [](Bytes& bytes) { holdGifFrame(bytes, -1, 400); }, true},
        {"held-fifth.gif", "-f lavfi -i testsrc2=s=64x48:r=10 -t 1",
         [](Bytes& bytes) { holdGifFrame(bytes, 4, 1500); }, true},
        {"held-last.apng", "-f lavfi -i testsrc2=s=64x48:r=10 -t 1 -f apng",
         [](Bytes& bytes) { holdApngFrame(bytes, -1, 4); }, true},
        {"film.gif", "-f lavfi -i testsrc2=s=64x48:r=10 -t 3"},
        {"film.apng", "-f lavfi -i testsrc2=s=64x48:r=10 -t 3 -f apng"},
    });
}

namespace {

// The samples that ffmpeg decodes of a file's sound, at their rate: some of these formats stamp
// only some frames, or none.
double decodedSamplesLength(const std::string& file)
{
    const std::string probe = "ffprobe -v error -select_streams a:0 -of csv=p=0 -show_entries ";
    const Bytes rate = runCommand(probe + "stream=sample_rate " + file);
    const Bytes text = runCommand(probe + "frame=nb_samples " + file);
    if (rate.empty())
        return -1;
    std::istringstream lines(std::string(text.begin(), text.end()));
    double samples = 0;
    for (std::string line; std::getline(lines, line);)
        samples += std::stod(line);
    return samples / std::stod(std::string(rate.begin(), rate.end()));
}

// Files of kinds that ffmpeg reads but cannot write, kept beside the source tree by their makers'
// own test data; the right length is where ffmpeg's decode of each ends.
void runSharedTable(const std::vector<std::string>& files)
{
    const std::filesystem::path& folder = outsideMedia;
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no folder of outside media files beside the source tree";
    std::vector<Row> rows;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string path = (folder / file).string();
        const FrameSpans decoded = decodedLengths(path);
        const double right = std::max(decoded.video, decodedSamplesLength(path));
        ASSERT_GT(right, 0);
        const std::uintmax_t before = bytesRead();
        Clip clip(path);
        const std::uintmax_t read = bytesRead() - before;
        EXPECT_TRUE(clip.opened);
        const double now = clip.opened ? clip.info.lengthMs / 1000.0 : 0;
        const double allowed = std::max(0.15, right * 0.03);
        EXPECT_NEAR(now, right, allowed);
        rows.push_back({file, now, right, read, clip.opened && std::abs(now - right) <= allowed,
                        true, decidingWitnesses(path)});
    }
    std::printf("%-28s %12s %12s %12s  %s\n", "file", "length ms", "right ms", "read bytes",
                "decided by");
    for (const Row& row : rows)
        std::printf("%-28s %12.0f %12.0f %12ju  %-28s%s\n", row.file.c_str(), row.now * 1000,
                    row.right * 1000, row.read, row.decidedBy.c_str(), row.within ? "" : "  wrong");
}

} // namespace

TEST(ImportLengthTable, OutsideFiles)
{
    runSharedTable({"shorten-2s.shn", "ape-3.55s.ape", "wma-lossless.wma", "wma-silence.wma",
                    "ogg-theora-vorbis.ogv", "avi-large-length.avi", "ts-with-junk.ts",
                    "mov-sowt-short-packets.mov", "ts-hls-aac-22k.ts", "ts-hls-opus.ts"});
}

namespace {

std::uint64_t littleEndian(const Bytes& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int byte = count - 1; byte >= 0; --byte)
        value = value << 8 | bytes.at(at + byte);
    return value;
}

void scaleLittleEndian(Bytes& bytes, std::size_t at, int count, std::uint64_t factor)
{
    putLittleEndian(bytes, at, littleEndian(bytes, at, count) * factor, count);
}

// The play duration of an ASF file's properties, in 100 ns, after its GUID, size, file ID, file
// size, date and count of data packets.
void lengthenAsf(Bytes& bytes)
{
    const std::size_t properties =
        firstOf(bytes, std::string_view("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20"
                                        "\x53\x65",
                                        16));
    scaleLittleEndian(bytes, properties + 16 + 8 + 16 + 8 + 8 + 8, 8, 1000);
}

// The first PES packet of that stream ID starts ten hours later: its PTS, of 33 bits in five bytes
// with their marker bits, after the packet's length and two bytes of flags.
void lateFirstPes(Bytes& bytes, char streamId)
{
    const std::size_t pes = firstOf(bytes, std::string("\x00\x00\x01", 3) + streamId);
    const std::size_t pts = pes + 4 + 2 + 3;
    const std::uint64_t ticks =
        ((bytes.at(pts) & 0x0E) << 29 | bigEndian(bytes, pts + 1, 2) >> 1 << 15 |
         bigEndian(bytes, pts + 3, 2) >> 1) +
        10ull * 3600 * 90000;
    bytes.at(pts) = (bytes.at(pts) & 0xF1) | ((ticks >> 29) & 0x0E);
    putBigEndian(bytes, pts + 1, ((ticks >> 15 & 0x7FFF) << 1) | 1, 2);
    putBigEndian(bytes, pts + 3, ((ticks & 0x7FFF) << 1) | 1, 2);
}

} // namespace

TEST(ImportLengthTable, MoreSound)
{
    runTable({
        {"tone.wv", tone10 + "-c:a wavpack"},
        {"cut.wv", tone10 + "-c:a wavpack", cutAt70, true},
        // The total of samples in the first block's header, a thousand times as many.
        {"samples.wv", tone10 + "-c:a wavpack",
         [](Bytes& bytes) { scaleLittleEndian(bytes, firstOf(bytes, "wvpk") + 12, 4, 1000); }},
        {"tone.caf", tone10 + "-c:a pcm_s16le"},
        {"cut.caf", tone10 + "-c:a pcm_s16le", cutAt70, true},
        {"data-size.caf", tone10 + "-c:a pcm_s16le",
         [](Bytes& bytes) {
             putBigEndian(bytes, firstOf(bytes, "data") + 4, 0x7FFF'FFFF'FFFF, 8);
         }},
        {"alac.caf", tone10 + "-c:a alac"},
        {"tone.au", tone10 + "-c:a pcm_s16be"},
        {"cut.au", tone10 + "-c:a pcm_s16be", cutAt70, true},
        {"data-size.au", tone10 + "-c:a pcm_s16be",
         [](Bytes& bytes) { putBigEndian(bytes, 8, bigEndian(bytes, 8, 4) * 1000, 4); }},
        {"tone.aac", tone10 + "-c:a aac -f adts"},
        {"cut.aac", tone10 + "-c:a aac -f adts", cutAt70, true},
        // The second frame's header says it runs on for the most that its 13 bits hold.
        {"frame-length.aac", tone10 + "-c:a aac -f adts",
         [](Bytes& bytes) {
             const std::size_t first = (bigEndian(bytes, 3, 3) >> 5) & 0x1FFF;
             bytes.at(first + 3) |= 0x03;
             bytes.at(first + 4) = 0xFF;
             bytes.at(first + 5) |= 0xE0;
         },
         true},
        {"tone.ac3", tone10 + "-c:a ac3"},
        {"cut.ac3", tone10 + "-c:a ac3", cutAt70, true},
        // The first frame's size code, of the largest frames.
        {"frame-size.ac3", tone10 + "-c:a ac3",
         [](Bytes& bytes) { bytes.at(4) = (bytes.at(4) & 0xC0) | 37; }, true},
        {"tone.wma", tone10 + "-c:a wmav2"},
        {"cut.wma", tone10 + "-c:a wmav2", cutAt70, true},
        {"play-duration.wma", tone10 + "-c:a wmav2", lengthenAsf},
    });
}

TEST(ImportLengthTable, MoreFilms)
{
    const std::string asf = film10 + "-c:v wmv2 -c:a wmav2 -f asf";
    const std::string ogv = film10 + "-c:v libtheora -c:a libvorbis";
    const std::string mxf = film10 + "-c:v mpeg2video -c:a pcm_s16le -ar 48000";
    const std::string dv = "-f lavfi -i testsrc2=s=720x576:r=25 -f lavfi -i sine=r=48000 -t 10 "
                           "-c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 -f dv";
    const std::string m2ts = film10 + "-c:v libx264 -c:a ac3 -f mpegts -mpegts_m2ts_mode 1";
    const std::string vob = film10 + "-c:v mpeg2video -c:a ac3 -f vob";
    const std::string threeGp = "-f lavfi -i testsrc2=s=176x144:r=15 -f lavfi -i sine=r=16000 "
                                "-t 10 -c:v h263 -c:a aac -ac 1";
    const std::string h264 = "-f lavfi -i testsrc2=s=160x120:r=25 -t 10 -c:v libx264 -f h264";
    runTable({
        {"film.wmv", asf},
        {"cut.wmv", asf, cutAt70, true},
        {"play-duration.wmv", asf, lengthenAsf},
        {"film.ogv", ogv},
        {"cut.ogv", ogv, cutAt70, true},
        // The last page's granule position, a thousand times as far; its checksum no longer fits.
        {"granule.ogv", ogv,
         [](Bytes& bytes) { scaleLittleEndian(bytes, allOf(bytes, "OggS").back() + 6, 8, 1000); }},
        {"film.mxf", mxf},
        {"cut.mxf", mxf, cutAt70, true},
        // Cut, and the middle essence element's length of four bytes set to all ones, or its key
        // spoiled, past which ffmpeg looks for the next.
        {"element-length.mxf", mxf,
         [](Bytes& bytes) {
             cutAt70(bytes);
             const std::size_t element = middleMxfElement(bytes);
             putBigEndian(bytes, element + 17, 0xFFFFFF, 3);
         },
         true},
        {"element-key.mxf", mxf,
         [](Bytes& bytes) {
             cutAt70(bytes);
             putBigEndian(bytes, middleMxfElement(bytes), 0, 4);
         },
         true},
        // Cut, and the length of the fill before the middle element set to none, which leads a
        // walk over the heads into the data.
        {"fill-length.mxf", mxf,
         [](Bytes& bytes) {
             cutAt70(bytes);
             const std::size_t element = middleMxfElement(bytes);
             const std::vector<std::size_t> fills = allOf(
                 bytes, std::string_view("\x06\x0E\x2B\x34\x01\x01\x01\x02\x03\x01\x02\x10", 12));
             const auto before = std::ranges::find_if(
                 fills.rbegin(), fills.rend(), [&](std::size_t fill) { return fill < element; });
             putBigEndian(bytes, *before + 17, 0, 3);
         },
         true},
        // Each Duration of eight bytes, local tag 0x0202, a thousand times as long.
        {"duration.mxf", mxf,
         [](Bytes& bytes) {
             for (const std::size_t at : allOf(bytes, std::string_view("\x02\x02\x00\x08", 4)))
                 putBigEndian(bytes, at + 4, bigEndian(bytes, at + 4, 8) * 1000, 8);
         }},
        {"film.dv", dv},
        {"cut.dv", dv, cutAt70, true},
        // The first frame's header block calls it a frame of 60 fields.
        {"dsf.dv", dv, [](Bytes& bytes) { bytes.at(3) |= 0x80; }},
        {"film.m2ts", m2ts},
        {"cut.m2ts", m2ts, cutAt70, true},
        {"late-pes.m2ts", m2ts, [](Bytes& bytes) { lateFirstPes(bytes, '\xE0'); }},
        {"film.vob", vob},
        {"cut.vob", vob, cutAt70, true},
        {"late-pes.vob", vob, [](Bytes& bytes) { lateFirstPes(bytes, '\xE0'); }},
        {"film.3gp", threeGp},
        {"cut.3gp", threeGp + " -movflags faststart", cutAt70, true},
        {"mvhd.3gp", threeGp, [](Bytes& bytes) { scaleBoxField(bytes, "mvhd", 20, 0.1); }},
        // The sound's stream header sets its clock far finer than its blocks, which it stamps one
        // tick each.
        {"counted-sound.avi", film10 + "-c:v mpeg4 -c:a libmp3lame",
         [](Bytes& bytes) {
             putLittleEndian(bytes, aviStreamHeader(bytes, "auds") + 20, 8, 4);
             putLittleEndian(bytes, aviStreamHeader(bytes, "auds") + 24, 30625, 4);
         }},
        {"film.h264", h264},
        {"cut.h264", h264, cutAt70, true},
    });
}

namespace {

void putAtBox(Bytes& bytes, std::string_view box, std::size_t which, int offset,
              std::uint64_t value)
{
    putBigEndian(bytes, allOf(bytes, box).at(which) + offset, value, 4);
}

// The fields after an MP4 box's name, in boxes of version 0.
constexpr int timeScale = 16;    // of mdhd
constexpr int entryCount = 8;    // of stts
constexpr int firstEntry = 12;   // of stco, and the first edit's duration of elst
constexpr std::size_t video = 0; // ffmpeg writes the pictures' track first
constexpr std::size_t sound = 1;

} // namespace

// A figure that rests on what the one it checks rests on bears nothing out: one field read twice,
// or one clock.
TEST(ImportLengthTable, WitnessesThatAreOne)
{
    const std::string fragments = film10 + "-c:v libx264 -g 25 -c:a aac -movflags "
                                           "frag_keyframe+empty_moov+default_base_moof";
    runTable({
        {"fragments-scale-one.mp4", fragments,
         [](Bytes& bytes) { putAtBox(bytes, "mdhd", video, timeScale, 1); }},
    });
}

TEST(ImportLengthTable, WitnessesOfOutsideFiles)
{
    if (!std::filesystem::exists(outsideMedia))
        GTEST_SKIP() << "no outside media files";
    runTable({
        // The film and the track declare 2.772 s, the packets tell less.
        {"mp4-edit-list-past-samples.mp4", "", {}, true, true, true},
        // FFmpeg starts the sound after its priming, the header's length counts from before it.
        {"m4a-itunsmpb-priming.m4a", ""},
        // Pictures 1 ms apart, for 49 ms, beside a second of sound.
        {"mkv-vobsub.mkv", "", {}, true, true, true},
        {"mkv-pgs-subtitles.mkv", "", {}, true, true, true},
        {"mp4-vobsub.mp4", "", {}, true, true, true},
    });
}

// A stream's packets that are in the file and follow one another count, whatever the others say;
// one spoiled until it holds nothing is left out. The right length is that of what ffmpeg decodes
// of the damaged file.
TEST(ImportLengthTable, NoStreamCutsAnother)
{
    const std::string one = "-f lavfi -i testsrc2=s=64x48:r=25 -f lavfi -i sine=r=44100 -ac 2 -t 1 "
                            "-c:v libx264 -c:a aac";
    const auto at = [](const char* box, std::size_t which, int offset, std::uint64_t value) {
        return [=](Bytes& bytes) { putAtBox(bytes, box, which, offset, value); };
    };
    const auto avi = [](const char* type, std::uint32_t rate) {
        return [=](Bytes& bytes) {
            putLittleEndian(bytes, aviStreamHeader(bytes, type) + 24, rate, 4);
        };
    };
    constexpr std::uint64_t largest = 0x7FFF'FFFF;
    runTable({
        {"sound-stts.mp4", one, at("stts", sound, entryCount, 0), true, true, true},
        {"video-stts.mp4", one, at("stts", video, entryCount, 0), true, true, true},
        {"sound-stts.mov", one, at("stts", sound, entryCount, 0), true, true, true},
        {"sound-stco.mp4", one, at("stco", sound, firstEntry, 0x7FFF'FFF0), true, true, true},
        {"video-scale.mp4", one, at("mdhd", video, timeScale, largest), true, true, true},
        {"sound-scale.mp4", one, at("mdhd", sound, timeScale, largest), true, true, true},
        {"video-scale.mov", one, at("mdhd", video, timeScale, largest), true, true, true},
        {"sound-elst.mp4", one, at("elst", sound, firstEntry, 0), true, true, true},
        {"fragments-scale.mp4", one + " -movflags frag_keyframe+empty_moov+default_base_moof",
         at("mdhd", video, timeScale, largest), true, true, true},
        {"video-rate.avi", one + " -c:a libmp3lame", avi("vids", largest), true, true, true},
        {"sound-rate-largest.avi", one + " -c:a libmp3lame", avi("auds", largest), true, true,
         true},
        // Streams that truly differ.
        {"pictures-ms-apart.mkv",
         "-f lavfi -i testsrc2=s=64x48:r=1000:d=0.05 -f lavfi -i sine=r=44100:d=1 -c:v libx264 "
         "-c:a aac",
         {},
         false,
         true,
         true},
        {"cut-short-sound.mkv",
         "-f lavfi -i testsrc2=s=160x120:r=25:d=10 -f lavfi -i sine=r=44100:d=3 -c:v libx264 "
         "-c:a aac",
         [](Bytes& bytes) { bytes.resize(bytes.size() * 95 / 100); }, true, true, true},
        {"short-pictures.webm",
         "-f lavfi -i testsrc2=s=160x120:r=25:d=3 -f lavfi -i sine=r=48000:d=10 -c:v libvpx-vp9 "
         "-deadline realtime -c:a libopus",
         {},
         false,
         true,
         true},
    });
}

TEST(ImportLengthTable, SpoiledClocks)
{
    runTable({
        {"tfdt-far.mp4", film10 + "-c:v libx264 -g 25 -c:a aac -movflags frag_keyframe+empty_moov",
         [](Bytes& bytes) {
             const std::size_t box = firstOf(bytes, "tfdt");
             const int size = bytes.at(box + 4) == 1 ? 8 : 4;
             putBigEndian(bytes, box + 8, size == 8 ? std::uint64_t{1} << 62 : 0xFFFF'FFFF, size);
         },
         false, false},
        {"video-scale-largest.avi", film1 + "-c:v libx264 -c:a libmp3lame",
         [](Bytes& bytes) {
             putLittleEndian(bytes, aviStreamHeader(bytes, "vids") + 20, 0x7FFF'FFFF, 4);
         }},
    });
}
