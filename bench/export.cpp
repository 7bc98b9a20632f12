// Exports 20 seconds of 1920 x 1080 to MP4, with the progress window showing, against the time that
// ffmpeg needs to encode the finished file again. Fails above 1.75 times that, or above 1.2 GB.

#include "core/record_bytes.h"
#include "output/export_progress_window.h"
#include "plugins/export_module.h"
#include "support/home.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr double greatestRatio = 1.75;
constexpr long mostMegabytes = 1200;

constexpr QSize pictureSize(1920, 1080);
constexpr int rate = 30;
constexpr int sceneFrames = 20 * rate;
constexpr int dissolveStart = 9 * rate;
constexpr int dissolveFrames = 2 * rate;
constexpr SQColor keyColor{0, 255, 0};
constexpr int keyTolerance = 85;

// What ExpAvc.dll uses unless it is told otherwise.
const std::string encoderSettings =
    " -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k ";

std::string makeClip(const std::string& name, const std::string& sources)
{
    ffmpeg(sources + encoderSettings + name);
    return absolutePath(name);
}

SQProjectSettings makeProject()
{
    SQProjectSettings project = newProjectSettings();
    SQExportParams& params = project.exportParams;
    project.pictureWidth = params.outputWidth = pictureSize.width();
    project.pictureHeight = params.outputHeight = pictureSize.height();
    project.frameRate = params.outputFrameRate = rate;
    resetCrop(params);
    std::strcpy(params.outputFile, "film.mp4");
    return project;
}

// Two clips with sound and a dissolve between them, and a third keyed over all of it.
void buildScene(TestTimeline& timeline)
{
    const std::string roll = "-f lavfi -i testsrc2=s=1920x1080:r=30 -f lavfi -i sine -ac 2 -t 11";
    const std::string inset =
        "-f lavfi -i testsrc2=s=640x360:r=30,hue=s=0,pad=1920:1080:1200:640:0x00ff00 -t 20";
    timeline.addVideo(VideoTrack::va, makeClip("a.mp4", roll), 0);
    timeline.addVideo(VideoTrack::vb, makeClip("b.mp4", roll + " -vf hflip,hue=h=120"),
                      dissolveStart);
    timeline.addTransition("vidtrans\\trnDissolve.dll", dissolveStart, dissolveFrames);
    const SQClip keyed = timeline.addVideo(VideoTrack::firstOverlay, makeClip("c.mp4", inset), 0);
    keyed->overlay = defaultOverlaySettings(keyColor);
    keyed->overlay.tolerance = keyTolerance;
}

void exportScene(TestTimeline& timeline)
{
    SQExportModule module("exports\\ExpAvc.dll");
    if (!module.initialize())
        throw std::runtime_error("ExpAvc.dll cannot be loaded");
    const SQTimeRange range{timeline.time(0), timeline.time(sceneFrames)};
    SQExportProgressWindow window(nullptr, range, pictureSize, [] {});
    window.show();

    QEventLoop loop;
    std::optional<QString> failure;
    SQExportJob job(timeline.videoPane, timeline.audioPane, module, timeline.settings.exportParams,
                    range);
    job.start({std::bind_front(&SQExportProgressWindow::showFrame, &window),
               [&](const std::optional<QString>& result) {
                   failure = result;
                   window.post([&] { loop.quit(); });
               }});
    loop.exec();
    if (failure)
        throw std::runtime_error(failure->toStdString());
}

// At the job's priority, so that a busy machine treats the two alike.
void encodeAgain()
{
    runCommand("nice -n 5 ffmpeg -nostdin -v error -i film.mp4" + encoderSettings + "again.mp4");
}

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.elapsed()) / 1000;
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024 / 1'000'000;
}

} // namespace

int main(int argc, char** argv)
try {
    useNoDevices();
    const QApplication application(argc, argv);
    const PrivateHome home;
    TestTimeline timeline(makeProject());
    const SQWorkerHold hold;
    buildScene(timeline);

    const double exportSeconds = secondsOf([&] { exportScene(timeline); });
    const double floorSeconds = secondsOf(encodeAgain);
    const double ratio = exportSeconds / floorSeconds;
    std::printf("%-28s %6.2f s   %5.2f x ffmpeg (%.2f s), %ld MB\n", "export of 20 s at 1080p",
                exportSeconds, ratio, floorSeconds, peakMegabytes());
    return ratio <= greatestRatio && peakMegabytes() <= mostMegabytes ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
}
