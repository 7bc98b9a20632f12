/*
 * Builds a working timeline from a ruler, a viewer and two panes in a window that is never shown,
 * and places clips on it by frame number. The constructor lays the widgets out and ends in
 * setupProject, which hands the settings to the ruler and panes and has to be called again after
 * they change. A clip goes from makeClip through place into a track. What the viewer and panes ask
 * of their owner arrives in handleCommand.
 */
#include "support/timeline/timeline.h"

#include "core/commands.h"
#include "core/globals.h"
#include "plugins/module_factory.h"

#include <QVBoxLayout>

SQProjectSettings TestTimeline::smallProject()
{
    SQProjectSettings project = newProjectSettings();
    // Picture and output get the same size and rate, so a test has one set of numbers to reckon
    // with.
    project.pictureWidth = project.exportParams.outputWidth = 64;
    project.pictureHeight = project.exportParams.outputHeight = 40;
    project.frameRate = project.exportParams.outputFrameRate = 30;
    project.extraTracks = 2;
    resetCrop(project.exportParams);
    return project;
}

TestTimeline::TestTimeline(const SQProjectSettings& project) : settings(project)
{
    // The window owns the layout. The widgets are members declared after the window, so they are
    // destroyed first and leave it, and it does not delete them a second time.
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&ruler);
    layout->addWidget(&videoPane);
    layout->addWidget(&audioPane);
    window.resize(800, 600);
    videoPane.setViewer(viewer);
    setupProject();
}

TestTimeline::~TestTimeline()
{
    // The body runs before the members are destroyed, so the thread is stopped while the panes and
    // the viewer still exist.
    videoPane.stopRenderThread();
    renderPending = false;
}

bool TestTimeline::setupProject()
{
    // Held to the end of the function, over the ruler and both panes together.
    const SQWorkerHold hold;
    backgroundColor = settings.background();
    ruler.setScale(settings.wholeRate(), 1.0, SQTimecode(0, 1, 0, 0, settings.wholeRate()));
    // The result is kept until the end, so that the audio pane is set up even when the video pane
    // reports failure.
    const bool sized = videoPane.setupProject(settings);
    audioPane.setupProject(settings);
    return sized;
}

SQClip TestTimeline::makeClip(const std::string& file, ModuleType type,
                              const std::string& pluginFile) const
{
    auto module = createModule(file, type, pluginFile);
    if (!module)
        throw std::runtime_error("No module for " + file);
    return SQObject::make(std::move(module), settings);
}

SQClip TestTimeline::place(SQTrack& track, SQClip clip, int start, std::optional<int> length)
{
    const SQWorkerHold hold;
    // Length and position are set before the clip goes into the track, not changed while it is
    // there. Without a length the clip keeps the one it was made with.
    if (length)
        clip->length = time(*length);
    clip->moveTo(time(start));
    track.insertSorted(clip);
    return clip;
}

SQClip TestTimeline::addVideo(std::size_t track, const std::string& file, int start,
                              std::optional<int> length)
{
    SQClip clip = place(*videoPane.trackSet.tracks().at(track), makeClip(file), start, length);
    // The same clip goes onto the audio track too. It already has its length from the first call,
    // so none is given here.
    if (clip->hasAudio())
        place(*audioPane.trackSet.linkedTrack(static_cast<int>(track)), clip, start);
    return clip;
}

SQClip TestTimeline::addSound(std::size_t track, const std::string& file, int start,
                              std::optional<int> length)
{
    return place(*audioPane.trackSet.tracks().at(track), makeClip(file), start, length);
}

SQClip TestTimeline::addTransition(const std::string& library, int start, int length)
{
    return place(videoPane.trackFx(), makeClip(library, ModuleType::transition), start, length);
}

bool TestTimeline::handleCommand(int command)
{
    // A paint request goes to the video pane, and other commands are kept in order for the test to
    // look at.
    if (command == Command::renderForViewer)
        videoPane.requestRender(SQVideoPane::Render::always);
    else
        commands.push_back(command);
    return true;
}

std::string timelineOf(const SQTrackSet& video, const SQTrackSet& audio)
{
    const auto frames = [](SQTimecode time) { return std::to_string(time.frameCount()); };
    std::string text;
    for (const SQTrackSet* set : {&video, &audio}) {
        for (const auto& each : set->tracks()) {
            // An empty track adds neither name nor separator, so the separator depends on the text
            // so far and not on the track's place.
            if (!each->empty())
                text += (text.empty() ? "" : " | ") + each->name;
            for (const SQClip& c : each->clips())
                text += ' ' + frames(c->start) + '-' + frames(c->end) +
                        (c->inPoint.frameCount() ? '+' + frames(c->inPoint) : "") +
                        (c->selected ? "*" : "");
        }
    }
    return text;
}
