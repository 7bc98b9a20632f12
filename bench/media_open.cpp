// How much of a file ImpKorva.dll reads, and how long it takes, to open ten-minute files of the
// usual kinds and a one-hour WAV: from the page cache and, with the file's pages dropped first,
// from the disk. An open reads little of a file that is whole: at most a tenth, or 4 MB. One that
// is damaged so that what tells its length does not agree may be read to its end, to count its
// packets; then each byte is read at most once, plus 256 KB.

#include "measure.h"
#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int opens = 5;
constexpr std::uintmax_t smallestLimit = 4'000'000;
// What an open that counts all packets may read besides them: the header, its chunks walked over.
constexpr std::uintmax_t countSlack = 256 * 1024;

const std::string tenMinutes = " -t 600 ";
const std::string tone = "-f lavfi -i sine=f=440:r=44100 -ac 2";
const std::string film = "-f lavfi -i testsrc2=s=320x240:r=30 " + tone + tenMinutes +
                         "-c:v libx264 -preset ultrafast -g 60 -c:a aac ";

void cutAt70(Bytes& bytes)
{
    bytes.resize(bytes.size() * 7 / 10);
}

struct Kind {
    const char* name;
    std::string arguments; // before the file's name
    // Made from the file before it, as this changes its bytes: its first part, or a damaged field.
    void (*change)(Bytes&) = nullptr;
    // Its packets are counted to the end: a cut AVI lost the index, and with it all that told
    // where its streams end, but a share of its bytes.
    bool counted = false;
};

const Kind kinds[] = {
    {"ten.wav", tone + tenMinutes},
    {"xing.mp3", tone + tenMinutes + "-c:a libmp3lame"},
    {"plain.mp3", tone + tenMinutes + "-c:a libmp3lame -write_xing 0"},
    {"ten.flac", tone + tenMinutes},
    {"ten.aiff", tone + tenMinutes},
    {"ten.ogg", tone + tenMinutes + "-c:a libvorbis"},
    {"ten.m4a", tone + tenMinutes + "-c:a aac"},
    {"ten.mkv", film},
    {"cut.mkv", "", cutAt70},
    // An index that FFmpeg drops, and with it its seek to near the end.
    {"damaged-index.mkv", "-i ten.mkv -c copy", unknownSizeOfFirstCuePoint},
    {"ten.avi", "-i ten.mkv -c:v copy -bsf:v h264_mp4toannexb -c:a libmp3lame"},
    {"cut.avi", "", cutAt70, true},
    {"minute.avi", "-f lavfi -i testsrc2=s=640x360:r=30 " + tone +
                       " -t 60 -c:v libx264 -preset ultrafast -b:v 4M -c:a libmp3lame"},
    {"ten.mp4", "-i ten.mkv -c copy"},
    {"fragments.mp4", "-i ten.mkv -c copy -movflags frag_keyframe+empty_moov"},
    {"cut-fragments.mp4", "", cutAt70},
    {"hour.wav", "-f lavfi -i anullsrc=r=48000:cl=stereo -t 3600"},
};

void dropCachedPages(const std::string& file)
{
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("cannot open " + file);
    fdatasync(descriptor);
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    close(descriptor);
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

bool measure()
{
    bool within = true;
    std::printf("%-18s %9s %10s %9s %9s %9s\n", "file", "size MB", "read MB", "warm ms", "cold ms",
                "length ms");
    for (const Kind& kind : kinds) {
        if (!kind.arguments.empty())
            ffmpeg(kind.arguments + " " + kind.name);
        if (kind.change) {
            Bytes bytes = readFile(kind.arguments.empty() ? (&kind)[-1].name : kind.name).value();
            kind.change(bytes);
            writeTestFile(kind.name, bytes);
        }
        const std::uintmax_t size = std::filesystem::file_size(kind.name);
        const std::uintmax_t before = bytesRead();
        std::uint32_t lengthMs = 0;
        {
            const Clip clip(kind.name);
            if (!clip.opened)
                throw std::runtime_error(std::string("cannot open ") + kind.name);
            lengthMs = clip.info.lengthMs;
        }
        const std::uintmax_t read = bytesRead() - before;
        std::vector<double> warm, cold;
        for (int open = 0; open < opens; ++open) {
            warm.push_back(secondsOf([&] { const Clip clip(kind.name); }));
            dropCachedPages(kind.name);
            cold.push_back(secondsOf([&] { const Clip clip(kind.name); }));
        }
        const std::uintmax_t limit =
            kind.counted ? size + countSlack : std::max(smallestLimit, size / 10);
        std::printf("%-18s %9.1f %10.2f %9.1f %9.1f %9u%s\n", kind.name, size / 1e6, read / 1e6,
                    median(warm) * 1000, median(cold) * 1000, lengthMs,
                    read <= limit ? "" : "  reads too much");
        within = within && read <= limit;
        if (std::string_view(kind.name).starts_with("hour"))
            std::filesystem::remove(kind.name);
    }
    return within;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, measure);
}
