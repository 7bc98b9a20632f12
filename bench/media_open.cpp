// How much of a file ImpKorva.dll reads, and how long it takes, to open ten-minute files of the
// usual kinds and a one-hour WAV: from the page cache and, with the file's pages dropped first,
// from the disk. An open reads little of a file, whole or cut: at most a tenth, or 4 MB.
//
// Then files as cameras write them, at their bit rates, of one and of ten minutes, whole and cut at
// 70 %, beside the times of ffprobe: what an open reads must not grow with the file, and so a
// ten-minute file reads at most 1 MB more than the one-minute file of its kind.
//
// "bench_media_open --camera" measures the files as cameras write them alone, and
// "bench_media_open FILE..." opens the files given and tells what each open read.

#include "measure.h"
#include "modules/media/clip.h"
#include "modules/media/file_bytes.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int opens = 5;
constexpr std::uintmax_t smallestLimit = 4'000'000;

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
    {"cut.avi", "", cutAt70},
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

struct Times {
    double warm = 0;
    double cold = 0;
};

// The plug-in keeps what it found of a file by its path, size and time of change: a file with a
// new time is read anew, as one that was changed.
void touch(const std::string& file)
{
    static long step = 0;
    timespec times[2] = {{0, UTIME_OMIT}, {}};
    clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_nsec = ++step % 1'000'000'000;
    if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot touch " + file);
}

Times timesOf(const std::string& file, const std::function<void()>& open)
{
    std::vector<double> warm, cold;
    for (int time = 0; time < opens; ++time) {
        touch(file);
        warm.push_back(secondsOf(open));
        touch(file);
        dropCachedPages(file);
        cold.push_back(secondsOf(open));
    }
    return {median(warm), median(cold)};
}

// A short stretch encoded once, then copied over and over into each kind of file.
struct CameraStretch {
    const char* name;
    std::string making;
};

const std::string highDefinition = "-f lavfi -i testsrc2=s=1920x1080:r=25 -f lavfi -i "
                                   "sine=r=48000 -ac 2 -t 6 -g 25 ";

const CameraStretch dvStretch{"stretch.dv", "-f lavfi -i testsrc2=s=720x576:r=25 -f lavfi -i "
                                            "sine=r=48000 -ac 2 -t 4 -c:v dvvideo "
                                            "-pix_fmt yuv420p -c:a pcm_s16le -f dv"};
// About 25 Mbit/s.
const CameraStretch avcStretch{"stretch.mkv", highDefinition +
                                                  "-c:v libx264 -preset ultrafast -b:v 30M "
                                                  "-maxrate 30M -bufsize 15M -c:a aac -b:a 192k"};
// About 35 Mbit/s. A copy from MPEG-TS goes on over a loop with times that follow each other; MXF
// holds the sound as PCM, which MPEG-TS does not.
const CameraStretch mpeg2Stretch{"stretch.ts", highDefinition +
                                                   "-c:v mpeg2video -b:v 35M -maxrate 35M "
                                                   "-bufsize 17M -c:a mp2 -f mpegts"};

struct CameraKind {
    const char* extension;
    const CameraStretch* stretch;
    std::string options; // of the copy
};

const CameraKind cameraKinds[] = {
    {"dv", &dvStretch, "-f dv"},
    {"mkv", &avcStretch, ""},
    {"mp4", &avcStretch, "-movflags faststart"},
    {"mov", &avcStretch, "-movflags faststart"},
    {"m2ts", &avcStretch, ""},
    // AVI holds H.264 in the form of a broadcast stream, whose filter does not go on over a loop,
    // and pictures at their own rate.
    {"avi", &avcStretch,
     "-f matroska pipe:1 | ffmpeg -nostdin -y -v error -i pipe:0 -c copy -r 25 "
     "-bsf:v h264_mp4toannexb"},
    {"mxf", &mpeg2Stretch, "-c:a pcm_s16le"}, // the sound decoded anew
};

std::string quoted(const std::string& file)
{
    return "'" + file + "'";
}

// What one open reads, and its length.
std::pair<std::uintmax_t, std::uint32_t> openOnce(const std::string& file)
{
    const std::uintmax_t before = bytesRead();
    const Clip clip(file);
    if (!clip.opened)
        throw std::runtime_error("cannot open " + file);
    return {bytesRead() - before, clip.info.lengthMs};
}

bool measureCameraFiles()
{
    std::printf("\n%-16s %8s %9s %8s %8s %10s %10s %9s\n", "file", "size MB", "read MB", "warm ms",
                "cold ms", "probe warm", "probe cold", "length ms");
    for (const CameraStretch* stretch : {&dvStretch, &avcStretch, &mpeg2Stretch})
        ffmpeg(stretch->making + " " + stretch->name);
    bool within = true;
    for (const CameraKind& kind : cameraKinds) {
        // What the one-minute file read, whole and cut.
        std::uintmax_t minute[2] = {};
        for (const int minutes : {1, 10}) {
            const std::string file = std::to_string(minutes) + "min." + kind.extension;
            ffmpeg("-stream_loop -1 -i " + std::string(kind.stretch->name) + " -t " +
                   std::to_string(minutes * 60) + " -c copy " + kind.options + " " + file);
            for (const bool cut : {false, true}) {
                if (cut)
                    std::filesystem::resize_file(file, std::filesystem::file_size(file) * 7 / 10);
                const std::uintmax_t size = std::filesystem::file_size(file);
                const auto [read, lengthMs] = openOnce(file);
                const Times times = timesOf(file, [&] { const Clip clip(file); });
                const Times probe = timesOf(file, [&] {
                    runCommand("ffprobe -v error -show_format -show_streams " + quoted(file));
                });
                const bool tooMuch = minutes == 10 && read > minute[cut] + 1'000'000;
                if (minutes == 1)
                    minute[cut] = read;
                const std::string name = (cut ? "cut-" : "") + file;
                std::printf("%-16s %8.1f %9.2f %8.1f %8.1f %10.1f %10.1f %9u%s\n", name.c_str(),
                            size / 1e6, read / 1e6, times.warm * 1000, times.cold * 1000,
                            probe.warm * 1000, probe.cold * 1000, lengthMs,
                            tooMuch ? "  reads more than the one-minute file" : "");
                std::fflush(stdout);
                within = within && !tooMuch;
            }
            std::filesystem::remove(file);
        }
    }
    return within;
}

// The files named on the command line.
bool measureGiven(const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const auto [read, lengthMs] = openOnce(file);
        std::printf("%-40s %12ju bytes of %12ju  %9u ms\n", file.c_str(), read,
                    std::filesystem::file_size(file), lengthMs);
    }
    return true;
}

std::vector<std::string> givenFiles;
bool cameraFilesAlone = false;

bool measure()
{
    if (!givenFiles.empty())
        return measureGiven(givenFiles);
    if (cameraFilesAlone)
        return measureCameraFiles();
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
        const Times times = timesOf(kind.name, [&] { const Clip clip(kind.name); });
        const std::uintmax_t limit = std::max(smallestLimit, size / 10);
        std::printf("%-18s %9.1f %10.2f %9.1f %9.1f %9u%s\n", kind.name, size / 1e6, read / 1e6,
                    times.warm * 1000, times.cold * 1000, lengthMs,
                    read <= limit ? "" : "  reads too much");
        within = within && read <= limit;
        if (std::string_view(kind.name).starts_with("hour"))
            std::filesystem::remove(kind.name);
    }
    return measureCameraFiles() && within;
}

} // namespace

int main(int argc, char** argv)
{
    for (int argument = 1; argument < argc; ++argument) {
        if (std::string_view(argv[argument]) == "--camera")
            cameraFilesAlone = true;
        else
            givenFiles.push_back(std::filesystem::absolute(argv[argument]));
    }
    return runBenchmark(argc, argv, measure);
}
