#pragma once

#include "plugins/plugin_scan.h"
#include "render/audio_pane.h"
#include "render/video_pane.h"
#include "render/viewer_window.h"

// What the main window gives the folders above it: the ruler, both panes and the viewer, without
// the drawing thread. It scans the plug-ins, so add test plug-ins first. Link test_timeline.
class TestTimeline : public SQCommandTarget {
public:
    // 64 x 40 pixels at 30 frames per second, with two extra tracks in each pane.
    static SQProjectSettings smallProject();

    explicit TestTimeline(const SQProjectSettings& project = smallProject());
    ~TestTimeline() override;

    // After `settings` has been changed. False when memory is short for the pictures.
    bool setupProject();

    SQTimecode time(int frame) const { return {frame, settings.wholeRate()}; }

    // These throw when the module cannot be made. Times are in frames, and a clip without a length
    // has its module's.
    SQClip makeClip(const std::string& file, ModuleType type = ModuleType::importer,
                    const std::string& pluginFile = {}) const;
    SQClip place(SQTrack& track, SQClip clip, int start, std::optional<int> length = {});

    // On a video track, and with its sound on the linked audio track.
    SQClip addVideo(std::size_t track, const std::string& file, int start,
                    std::optional<int> length = {});
    SQClip addSound(std::size_t track, const std::string& file, int start,
                    std::optional<int> length = {});
    SQClip addTransition(const std::string& library, int start, int length);

    SQProjectSettings settings;
    const SQPluginLists plugins = scanPlugins();
    std::vector<int> commands; // what the owner was told, except for the viewer's paint requests
    SQWorkerSignal drawSignal;
    QWidget window; // not shown
    SQTimeRuler ruler{&window};
    SQViewerWindow viewer{&window, *this};
    SQVideoPane videoPane{&window, ruler, drawSignal, *this};
    SQAudioPane audioPane{&window, ruler, drawSignal, *this};

private:
    bool handleCommand(int command) override;
};

// The tracks that have clips, as "Va 0-60 90-150+12* | Aa 0-60": each clip's first and last frame,
// its in-point unless that is zero, and a star when it is selected.
std::string timelineOf(const SQTrackSet& video, const SQTrackSet& audio);
