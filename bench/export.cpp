// Exports 20 seconds of 1920 x 1080 to MP4, with the progress window showing, against the time that
// ffmpeg needs to encode the finished file again, each the median of three runs. Fails above 1.4
// times that, or above 1.2 GB.

#include "measure.h"
#include "output/export_progress_window.h"
#include "plugins/export_module.h"
#include "support/timeline/timeline.h"

namespace {

constexpr double greatestRatio = 1.4;
constexpr int runs = 3;
constexpr long mostMegabytes = 1200;

constexpr QSize pictureSize(1920, 1080);
constexpr int sceneFrames = 20 * benchRate;
constexpr int dissolveStart = 9 * benchRate;
constexpr int dissolveFrames = 2 * benchRate;
constexpr SQColor keyColor{0, 255, 0};
constexpr int keyTolerance = 85;

// Two clips with sound and a dissolve between them, and a third keyed over all of it.
void buildScene(TestTimeline& timeline)
{
    const std::string roll = testSources(11);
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
    runCommand("nice -n 5 ffmpeg -nostdin -v error -y -i film.mp4" + encoderSettings + "again.mp4");
}

bool measure()
{
    TestTimeline timeline(fullHdProject());
    const SQWorkerHold hold;
    buildScene(timeline);

    const double seconds = medianSecondsOf(runs, [&] { exportScene(timeline); });
    const bool fast = reportRatio("export of 20 s at 1080p", seconds, "ffmpeg",
                                  medianSecondsOf(runs, encodeAgain), greatestRatio);
    return reportMemory("memory of that export", mostMegabytes) && fast;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, measure);
}
