// Opens, edits, scrolls through and exports 500 clips of 1080p with at most 1024 open files.

#include "project.h"
#include "support/editor/editor.h"

namespace {

constexpr int clipCount = 500;
constexpr int fewClips = 50;
constexpr double clipSeconds = 0.4;
// This leaves about two descriptors for each of the 500 clips, so a program that holds more than
// that per clip runs out.
constexpr rlim_t mostOpenFiles = 1024;
constexpr long mostMegabytes = 1500;

enum Id : int { exportDialog = 18450, startButton = 19001 };

std::vector<std::string> makeClips()
{
    // One encode serves all clips; the copies give each its own path, so that they count as
    // different files.
    const std::string first = makeClip("clip.mp4", testSources(clipSeconds));
    std::vector<std::string> clips;
    for (int n = 0; n < clipCount; ++n) {
        clips.push_back(absolutePath("clip" + std::to_string(n) + ".mp4"));
        std::filesystem::copy_file(first, clips.back());
    }
    return clips;
}

double secondsToOpen(const std::string& project)
{
    // The timeline stands before the clock starts, so only reading the project and loading its
    // tracks are timed.
    TestTimeline timeline(fullHdProject());
    const SQWorkerHold hold;
    return secondsOf([&] {
        SQProjectFile::read(project)->loadTracks(timeline.videoPane.trackSet,
                                                 timeline.audioPane.trackSet);
    });
}

void waitUntilDrawn(const Editor& editor)
{
    if (!waitUntil([&] { return editor.isFullyDrawn(); }))
        throw std::runtime_error("The tracks were not drawn");
}

double secondsToUndoAMove(Editor& editor)
{
    editor.dragClip({"Va", editor.clip("Va", 3).start.frameCount()}, {"Vb", 90});
    editor.release();
    waitUntilDrawn(editor);
    // Had the drag missed, the undo below would have nothing to take back and its time would mean
    // nothing.
    if (editor.track("Vb").empty())
        throw std::runtime_error("The clip was not moved");
    // Only the undo is timed; the drag and the redrawing after it are over by now.
    return secondsOf([&] { editor.window.sendCommand(Item::undo); });
}

void scrollThrough(Editor& editor)
{
    // Waiting after each step makes the program draw every stretch on the way, not just the last
    // one.
    while (editor.ruler.scale().visibleEnd < editor.video.trackSet.endTime()) {
        editor.key(Qt::Key_Right, Qt::ControlModifier);
        waitUntilDrawn(editor);
    }
}

void exportAll(Editor& editor)
{
    // Each handler is set up before the step that opens its window: this one before the menu item
    // is chosen, the inner one before the click on the start button.
    const WhenShown dialog(exportDialog, [](QWidget& window) {
        const WhenShown file(Window::fileDialog, chooseFile("film.mp4"));
        click(window, startButton);
    });
    editor.chooseItem(Item::exportProject);
    const Bytes count = runCommand("ffprobe -v error -select_streams v -of csv=p=0"
                                   " -show_entries stream=nb_frames film.mp4");
    // ffprobe prints the bare number and a line break, at which stoi stops.
    if (std::stoi(std::string(count.begin(), count.end())) !=
        editor.video.trackSet.endTime().frameCount())
        throw std::runtime_error("The export lacks frames");
}

bool measure()
{
    const rlimit files{mostOpenFiles, mostOpenFiles};
    // Lowering the hard limit too keeps an ordinary process from raising the soft one again. It
    // has to come before the clips are opened.
    setrlimit(RLIMIT_NOFILE, &files);
    const std::vector<std::string> clips = makeClips();
    const std::string few = writeProjectOf("few.kpf", {clips.begin(), clips.begin() + fewClips});
    const std::string all = writeProjectOf("all.kpf", clips);

    const double opening = secondsToOpen(all);
    // Ten times the clips may take twelve times as long: growth in step with the count passes,
    // while quadratic growth, near a hundred times, fails.
    bool within = reportRatio("opening 500 clips", opening, "opening 50", secondsToOpen(few), 12);

    Editor editor(all);
    within &= reportRatio("undo of a move", secondsToUndoAMove(editor), "opening", opening, 0.1);
    scrollThrough(editor);
    exportAll(editor);
    // The figure is the peak of the whole process, so it is taken last, and it stands before && so
    // that it is printed even after a failure.
    return reportMemory("500 clips, viewed, exported", mostMegabytes) && within;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, measure);
}
