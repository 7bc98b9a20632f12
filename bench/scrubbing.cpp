// How long the viewer of the real main window takes to follow the cursor through 1080p H.264.

#include "project.h"
#include "support/editor/editor.h"

#include <random>

namespace {

constexpr int clipSeconds = 14; // all of it is in view
constexpr int jumps = 21;
constexpr int stepsAfterAJump = 5;

double secondsUntilShown(Editor& editor, int frame, const std::function<void()>& input)
{
    const QWidget& viewer = control(editor.window, SQViewerWindow::frameId);
    const QString title = QString::fromStdString(SQTimecode(frame, benchRate).toText());
    return secondsOf([&] {
        input();
        while (viewer.windowTitle() != title)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
}

// At the render thread's priority, so that a busy machine treats the two alike.
void fetchWithFfmpeg(const std::string& file, int frame)
{
    const QString seconds = QString::number(static_cast<double>(frame) / benchRate);
    runCommand("nice -n 5 ffmpeg -nostdin -v error -ss " + seconds.toStdString() + " -i " + file +
               " -an -frames:v 1 -pix_fmt bgra -f null -");
}

bool measure()
{
    const std::string clip = makeClip("clip.mp4", testSources(clipSeconds));
    Editor editor(writeProjectOf("one.kpf", {clip}));
    if (!waitUntil([&] { return editor.isFullyDrawn(); }))
        return false;

    std::minstd_rand random(1);
    std::vector<double> jumpTimes, stepTimes, floorTimes;
    for (int jump = 0; jump < jumps; ++jump) {
        // Every third frame begins at a whole pixel.
        const int frame = 3 * static_cast<int>(random() % ((clipSeconds - 1) * benchRate / 3));
        jumpTimes.push_back(secondsUntilShown(editor, frame, [&] { editor.clickRuler(frame); }));
        for (int step = 1; step <= stepsAfterAJump; ++step)
            stepTimes.push_back(
                secondsUntilShown(editor, frame + step, [&] { editor.key(Qt::Key_Right); }));
        floorTimes.push_back(secondsOf([&] { fetchWithFfmpeg(clip, frame); }));
    }
    const bool jumpsFast =
        reportRatio("cursor jump", median(jumpTimes), "ffmpeg -ss", median(floorTimes), 1.0);
    return reportRatio("cursor step", median(stepTimes), "a jump", median(jumpTimes), 0.2) &&
           jumpsFast;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, measure);
}
