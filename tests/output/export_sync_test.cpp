// A clip's sound in step with its pictures in an export, from any in-point, against ffmpeg's own
// decode of the same file.

#include "output/export_job.h"
#include "plugins/export_module.h"
#include "support/gui.h"
#include "support/home.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <random>
#include <sstream>

namespace {

constexpr int frameRate = 24;
constexpr int exportRate = 44100;
// How much of a clip is exported, in frames.
constexpr int exportedFrames = 30;
constexpr double exportedSeconds = static_cast<double>(exportedFrames) / frameRate;
// Each beep lies within this of its flash.
constexpr double beepReach = 0.45;
// Nor is a beep looked for this close to the start or the end of the export.
constexpr double edge = 0.05;

// Three seconds with a white picture and a one-sample beep at 0.75 s of every second.
std::string flashes()
{
    return "-f lavfi -i \"color=s=64x48:r=24:d=3,format=yuv420p,"
           "geq=lum='if(eq(mod(N,24),18),235,16)':cb=128:cr=128\" ";
}

std::string beeps(int rate)
{
    return "-f lavfi -i \"aevalsrc='0.9*eq(mod(n,s),floor(s*3/4))':s=" + std::to_string(rate) +
           ":d=3\" ";
}

std::vector<double> numbersIn(const Bytes& text)
{
    std::istringstream lines(std::string(text.begin(), text.end()));
    std::vector<double> numbers;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line != "N/A")
            numbers.push_back(std::stod(line));
    }
    return numbers;
}

// The times at which ffmpeg presents the frames of a file's first stream of that kind.
std::vector<double> frameTimes(const std::string& file, const std::string& stream)
{
    return numbersIn(runCommand("ffprobe -v error -select_streams " + stream +
                                ":0 -show_entries frame=best_effort_timestamp_time -of csv=p=0 '" +
                                file + "'"));
}

// Which of the frames are white, as an 8 x 8 grey picture shows them.
std::vector<bool> whiteFrames(const std::string& file, const std::string& options = "")
{
    const Bytes pixels = ffmpeg(options + " -i '" + file +
                                "' -map 0:v:0 -fps_mode passthrough -vf scale=8:8 -pix_fmt gray "
                                "-f rawvideo -");
    std::vector<bool> white;
    for (std::size_t centre = 27; centre < pixels.size(); centre += 64)
        white.push_back(pixels[centre] > 128);
    return white;
}

std::vector<std::int16_t> monoSamples(const std::string& file, const std::string& options = "")
{
    const Bytes bytes = ffmpeg(options + " -i '" + file + "' -map 0:a:0 -ac 1 -f s16le -");
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// ffmpeg's decode with each frame at its time, from the first one's on. Where the decoder gives
// no frame for a packet, as some do for silence, there is silence.
std::vector<std::int16_t> presentedSamples(const std::string& file, int rate)
{
    const std::vector<double> frames =
        numbersIn(runCommand("ffprobe -v error -select_streams a:0 -show_entries "
                             "frame=best_effort_timestamp_time,nb_samples -of default=nw=1:nk=1 '" +
                             file + "'"));
    const std::vector<std::int16_t> decoded = monoSamples(file, "-copyts");
    std::vector<std::int16_t> placed;
    std::size_t next = 0;
    for (std::size_t frame = 0; frame + 1 < frames.size(); frame += 2) {
        const auto count = static_cast<std::size_t>(frames[frame + 1]);
        const auto at = static_cast<std::size_t>(std::llround((frames[frame] - frames[0]) * rate));
        const bool gap = at > placed.size() + count / 2;
        placed.resize(gap ? at : placed.size());
        const std::size_t end = std::min(next + count, decoded.size());
        placed.insert(placed.end(), decoded.begin() + static_cast<std::ptrdiff_t>(next),
                      decoded.begin() + static_cast<std::ptrdiff_t>(end));
        next = end;
    }
    return placed;
}

// The time of the loudest sample between the two, counting from the first sample.
double beepBetween(const std::vector<std::int16_t>& samples, int rate, double from, double to)
{
    const auto at = [&](double seconds) {
        return samples.begin() +
               std::clamp<std::ptrdiff_t>(std::llround(seconds * rate), 0, std::ssize(samples));
    };
    const auto loudest =
        std::max_element(at(from), at(to), [](int a, int b) { return std::abs(a) < std::abs(b); });
    return static_cast<double>(loudest - samples.begin()) / rate;
}

double beepNear(const std::vector<std::int16_t>& samples, int rate, double near)
{
    return beepBetween(samples, rate, near - beepReach, near + beepReach);
}

int sampleRateOf(const std::string& file)
{
    return static_cast<int>(
        numbersIn(runCommand("ffprobe -v error -select_streams a:0 -show_entries "
                             "stream=sample_rate -of csv=p=0 '" +
                             file + "'"))
            .at(0));
}

// ffmpeg's presentation: the flashes, and the beep after each, on the file's own clock.
struct Presentation {
    double firstPicture = 0;
    std::vector<double> flashes;
    double firstSample = 0;
    std::vector<double> beeps; // one for each flash
    int rate = 0;
    std::vector<std::int16_t> samples; // from the first on
};

Presentation presentationOf(const std::string& file, bool hasPictures)
{
    Presentation shown;
    const std::vector<double> soundTimes = frameTimes(file, "a");
    shown.firstSample = soundTimes.at(0);
    shown.rate = sampleRateOf(file);
    shown.samples = presentedSamples(file, shown.rate);
    if (!hasPictures)
        return shown;
    const std::vector<double> pictureTimes = frameTimes(file, "v");
    const std::vector<bool> white = whiteFrames(file, "-copyts");
    EXPECT_EQ(white.size(), pictureTimes.size()) << file;
    shown.firstPicture = pictureTimes.at(0);
    for (std::size_t frame = 0; frame < std::min(white.size(), pictureTimes.size()); ++frame) {
        if (!white[frame] || (frame > 0 && white[frame - 1]))
            continue;
        shown.flashes.push_back(pictureTimes[frame]);
        shown.beeps.push_back(
            shown.firstSample +
            beepNear(shown.samples, shown.rate, pictureTimes[frame] - shown.firstSample));
    }
    return shown;
}

// AMR-NB of three seconds: frames of sound, a few silent ones among them, and a silent start.
std::string amrWithSilence()
{
    std::minstd_rand random(7);
    Bytes file = {'#', '!', 'A', 'M', 'R', '\n'};
    constexpr int frames = 150;
    constexpr int speech = 7;  // 12.2 kbit/s, with 31 bytes after the header
    constexpr int silence = 8; // with 5 bytes
    constexpr int nothing = 15;
    for (int frame = 0; frame < frames; ++frame) {
        const int type = frame < 2 ? nothing : frame % 10 == 5 ? silence : speech;
        file.push_back(static_cast<std::uint8_t>(type << 3 | 4));
        const int size = type == speech ? 31 : type == silence ? 5 : 0;
        for (int byte = 0; byte < size; ++byte)
            file.push_back(static_cast<std::uint8_t>(random()));
    }
    writeTestFile("silences.amr", file);
    return "silences.amr";
}

// Opus in Matroska as muxers write it that leave its delay to the codec's header: the blocks
// begin at 0, and the decoder drops the first samples.
std::string opusWithoutCodecDelay()
{
    ffmpeg(beeps(48000) + "-c:a libopus delayed.mkv");
    Bytes file = readFile("delayed.mkv").value();
    const Bytes codecDelay = {0x56, 0xAA};
    const auto found = std::search(file.begin(), file.end(), codecDelay.begin(), codecDelay.end());
    EXPECT_NE(found, file.end());
    // Its value becomes the content of an element that readers pass over.
    const int length = 3 + (found[2] & 0x7F);
    found[0] = 0xEC;
    found[1] = static_cast<std::uint8_t>(0x80 | (length - 2));
    std::fill(found + 2, found + length, 0);
    writeTestFile("undelayed.mkv", file);
    return "undelayed.mkv";
}

// An MP4 whose sound begins further into its first block than an encoder's lead-in, as in films
// from phones.
std::string soundEditedLater()
{
    ffmpeg(flashes() + beeps(48000) + "-c:v libx264 -bf 2 -c:a aac primed.mp4");
    Bytes file = readFile("primed.mp4").value();
    const Bytes editList = {'e', 'l', 's', 't'};
    auto found = std::search(file.begin(), file.end(), editList.begin(), editList.end());
    found = std::search(found + 4, file.end(), editList.begin(), editList.end());
    EXPECT_NE(found, file.end());
    // After the version and flags, the count and the length of the segment: where it starts.
    const auto start = found + 16;
    constexpr int priming = 1500;
    for (int byte = 0; byte < 4; ++byte)
        start[byte] = static_cast<std::uint8_t>(priming >> (24 - 8 * byte));
    writeTestFile("later.mp4", file);
    return "later.mp4";
}

// The second stretch begins inside a block, which ffmpeg then times to the start of the stretch,
// overlapping the block before: by 128 samples where the first ends at 1 s, by 608 where it ends
// at 0.99 s.
std::string soundInTwoStretches(int firstMs, const std::string& name)
{
    makeSoundInTwoStretches(flashes() + "-itsoffset 0.3 " + beeps(48000) + "-c:v libx264 -c:a aac",
                            name, {firstMs, 1024}, {1900, 1024 + 48000 + 700});
    return name;
}

struct Case {
    std::string file;
    std::string arguments; // none for a file made otherwise
    bool hasPictures = true;
};

SQProjectSettings project()
{
    SQProjectSettings settings = TestTimeline::smallProject();
    settings.frameRate = settings.exportParams.outputFrameRate = frameRate;
    settings.exportParams.sampleRate = exportRate;
    return settings;
}

// Exports the clip from its in-point on, and returns the export's name.
std::string exportFrom(const std::string& file, bool hasPictures, int inPoint)
{
    TestTimeline timeline{project()};
    const SQWorkerHold hold;
    SQClip clip = hasPictures ? timeline.addVideo(0, file, 0, exportedFrames)
                              : timeline.addSound(0, file, 0, exportedFrames);
    clip->inPoint = timeline.time(inPoint);
    SQExportParams& params = timeline.settings.exportParams;
    EXPECT_TRUE(setFieldText(params.outputFile, "export.mkv"));
    SQExportModule module("exports\\ExpFfv1.dll");
    EXPECT_TRUE(module.initialize());
    std::promise<std::string> result;
    SQExportJob job(timeline.videoPane, timeline.audioPane, module, params,
                    {timeline.time(0), timeline.time(exportedFrames - 1)});
    job.start({[](const SQExportProgress&, const SQImage&) {},
               [&](const std::optional<QString>& failure) {
                   result.set_value(failure.value_or("done").toStdString());
               }});
    EXPECT_EQ(result.get_future().get(), "done") << file;
    return "export.mkv";
}

} // namespace

TEST(ExportSync, TheBeepAfterAFlashIsFfmpegsAtEveryInPoint)
{
    const std::string film = flashes() + beeps(48000);
    const Case cases[] = {
        // The first picture is followed by a gap in the time stamps.
        {"mpeg2.ts", film +
                         "-filter_complex \"[0:v]select='not(between(n,1,2))'[v]\" -map [v] -map 1 "
                         "-fps_mode passthrough -c:v mpeg2video -bf 2 -c:a mp2"},
        {"aac.ts", film + "-c:v libx264 -bf 2 -c:a aac"},
        {"ac3.ts", film + "-c:v libx264 -bf 2 -c:a ac3"},
        {"edited.mp4", film + "-c:v libx264 -bf 3 -c:a aac"},
        {"vp9.mkv", film + "-c:v libvpx-vp9 -c:a libopus"},
        {"vp8.webm", film + "-c:v libvpx -c:a libvorbis"},
        {"late.mp4", flashes() + "-itsoffset 0.3 " + beeps(48000) + "-c:v libx264 -c:a aac"},
        {"early.mkv", flashes() + "-itsoffset -0.2 " + beeps(48000) + "-c:v libx264 -c:a aac"},
        {"opus.mkv", beeps(48000) + "-c:a libopus", false},
        {"vorbis.webm", beeps(44100) + "-c:a libvorbis", false},
        {"adts.aac", beeps(44100) + "-c:a aac", false},
        {"plain.m4a", beeps(44100) + "-c:a aac -use_editlist 0", false},
        {soundEditedLater(), ""},
        {soundInTwoStretches(1000, "stretches.mp4"), ""},
        {soundInTwoStretches(990, "overlapping.mp4"), ""},
        {opusWithoutCodecDelay(), "", false},
        {amrWithSilence(), "", false},
    };
    for (const Case& test : cases) {
        if (!test.arguments.empty())
            ffmpeg(test.arguments + " " + test.file);
        const Presentation shown = presentationOf(test.file, test.hasPictures);
        for (const int inPoint : {0, 15, 40}) {
            const std::string exported = exportFrom(test.file, test.hasPictures, inPoint);
            const std::vector<std::int16_t> sound = monoSamples(exported);
            const double inPointSeconds = static_cast<double>(inPoint) / frameRate;
            if (!test.hasPictures) {
                // On the clip, the sound begins with the file's first sample.
                const double from = inPointSeconds + edge;
                const double to = inPointSeconds + exportedSeconds - edge;
                const double wanted = beepBetween(shown.samples, shown.rate, from, to);
                const double got =
                    beepBetween(sound, exportRate, from - inPointSeconds, to - inPointSeconds) +
                    inPointSeconds;
                EXPECT_NEAR(got, wanted, 0.001) << test.file << " from frame " << inPoint;
                continue;
            }
            // Each flash in the export whose beep is in it too, as ffmpeg presents them.
            const std::vector<bool> white = whiteFrames(exported);
            int compared = 0;
            for (std::size_t flash = 0; flash < shown.flashes.size(); ++flash) {
                const double wanted = shown.beeps[flash] - shown.flashes[flash];
                const double flashTime = shown.flashes[flash] - shown.firstPicture - inPointSeconds;
                const auto frame = static_cast<std::size_t>(std::lround(flashTime * frameRate));
                if (flashTime < 0 || frame >= white.size() || flashTime + wanted < edge ||
                    flashTime + wanted > exportedSeconds - edge)
                    continue;
                EXPECT_TRUE(white[frame]) << test.file << " from frame " << inPoint;
                const double got = beepNear(sound, exportRate, flashTime + wanted) - flashTime;
                EXPECT_NEAR(got, wanted, 0.001) << test.file << " from frame " << inPoint;
                ++compared;
            }
            EXPECT_GT(compared, 0) << test.file << " from frame " << inPoint;
        }
    }
}
