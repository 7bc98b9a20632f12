/*
 * Loads a project from arbitrary bytes into a test timeline, plays its clips and checks that the
 * result can be saved and opened again. run() gives up on a file that does not parse; otherwise it
 * caps the settings, empties the timeline through beginProject(), loads the tracks and plays the
 * clips at their first, middle and last frames. samples() builds small projects on the same
 * timeline, which beginProject() empties before each one, and takes their bytes from written().
 */
#include "targets.h"

#include "app/project_file.h"
#include "core/globals.h"
#include "plugins/module_factory.h"
#include "support/media.h"

#include <QCoreApplication>

namespace {

// Larger pictures and more tracks only take longer.
constexpr int largestSide = 33;
constexpr int mostExtraTracks = 12;

constexpr auto videoFile = "film.mkv";
constexpr auto soundFile = "sound.wav";
constexpr auto stillFile = "still.png";

} // namespace

ProjectTarget::ProjectTarget()
{
    makeVideo(videoFile, {.seconds = 1, .sound = true});
    ffmpeg(std::string("-f lavfi -i sine=r=8000:d=1 ") + soundFile);
    ffmpeg(std::string("-f lavfi -i testsrc=s=30x20 -frames:v 1 ") + stillFile);
}

bool ProjectTarget::run(const Bytes& content)
{
    const auto file = SQProjectFile::parse(content);
    if (!file)
        return false;
    SQProjectSettings settings = file->settings;
    // int{...} gives both arguments of std::min the same type, which its template needs. A width
    // of 4000 becomes 33, and one of 20 stays.
    settings.pictureWidth = std::min(int{settings.pictureWidth}, largestSide);
    settings.pictureHeight = std::min(int{settings.pictureHeight}, largestSide);
    settings.extraTracks = std::min(int{settings.extraTracks}, mostExtraTracks);
    beginProject(settings);
    file->loadTracks(timeline.videoPane.trackSet, timeline.audioPane.trackSet);

    for (const SQTrackSet* set : {&timeline.videoPane.trackSet, &timeline.audioPane.trackSet}) {
        for (const auto& track : set->tracks()) {
            const SQObject* earlier = nullptr;
            for (const SQClip& clip : track->clips()) {
                // An end is the last frame of a clip, not the one after it: behind a clip that
                // ends at 20 the next may start at 21 but not at 20.
                require(!earlier || earlier->end < clip->start, "no clips overlap");
                // A linked clip lies on a video track and on an audio track, so it is played from
                // the video one and passed over on the other.
                if (track->kind == TrackKind::video || !clip->isLinked())
                    play(*clip);
                earlier = clip.get();
            }
        }
    }
    require(SQProjectFile::parse(written()) != nullptr, "a saved project opens again");
    return true;
}

std::vector<Bytes> ProjectTarget::samples()
{
    std::vector<Bytes> files;
    // fill runs before addSample returns, so the lambdas may capture a loop's node by reference.
    const auto addSample = [&](const std::function<void()>& fill) {
        beginProject(TestTimeline::smallProject());
        fill();
        files.push_back(written());
    };
    for (const SQModuleListNode& node : timeline.plugins.transitionList)
        addSample([&] { timeline.addTransition(node.file, 5, 10); });
    for (const SQModuleListNode& node : timeline.plugins.effectList) {
        addSample([&] {
            auto effect = createModule<SQVideoEffectModule>(node.file);
            effect->effectStart = timeline.time(0);
            effect->effectEnd = timeline.time(10);
            timeline.addVideo(0, stillFile, 0, 10)->addEffect(effect);
        });
    }
    for (const SQModuleListNode& node : timeline.plugins.pathList) {
        addSample([&] {
            timeline.addVideo(3, stillFile, 0, 10)->path = createModule<SQPathModule>(node.file);
        });
    }
    addSample([&] {
        SQTitle title = defaultTitle(64, 40);
        title.text = "The\nEnd";
        const SQClip clip = SQObject::make(createModule("Title", ModuleType::title),
                                           timeline.settings, makeTitleBlock(title));
        timeline.place(*timeline.videoPane.trackSet.tracks().back(), clip, 0);
    });
    addSample([&] {
        const auto generated = [&](const char* plugin) {
            return timeline.makeClip("", ModuleType::importer, plugin);
        };
        timeline.place(timeline.videoPane.trackVa(), generated("imports\\impvarel.dll"), 0);
        timeline.place(*timeline.audioPane.trackSet.tracks()[0], generated("imports\\impnulto.dll"),
                       0);
    });
    addSample([&] {
        // The picture ends at frame 20, its start plus its length, so the sound starts at 21 to
        // keep clear of it.
        timeline.addVideo(0, videoFile, 0, 20);
        timeline.addSound(0, soundFile, 21, 20);
    });
    addSample([&] {
        timeline.addVideo(3, videoFile, 10, 20)->overlay = defaultOverlaySettings(backgroundColor);
    });
    return files;
}

void ProjectTarget::beginProject(const SQProjectSettings& settings)
{
    // The old clips go before the settings change, so setupProject() finds none that it would have
    // to fit to the new ones.
    timeline.videoPane.trackSet.clearAllTracks();
    timeline.audioPane.trackSet.clearAllTracks();
    timeline.settings = settings;
    timeline.setupProject();
    QCoreApplication::processEvents();
}

void ProjectTarget::play(const SQObject& clip)
{
    const SQExportParams& params = timeline.settings.exportParams;
    timeline.audioPane.setAudioFormat(params.sampleRate, params.bitsPerSample,
                                      params.outputFrameRate, params.channels);
    // For a clip that starts at 100 and is 11 frames long this is frame 105.
    const SQTimecode middle = clip.start + timeline.time(clip.length.frameCount() / 2);
    for (const SQTimecode& time : {clip.start, middle, clip.end}) {
        timeline.videoPane.composeFrame(time);
        timeline.audioPane.mixFrame(time);
    }
}

Bytes ProjectTarget::written() const
{
    return writeProject("", timeline.settings, timeline.videoPane.trackSet,
                        timeline.audioPane.trackSet)
        .bytes();
}
