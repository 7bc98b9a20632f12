/*
 * Lays the clips on a temporary timeline, then writes its tracks and settings to a file whose
 * absolute path is returned for opening.
 */
#pragma once

#include "app/project_file.h"
#include "app/window_layout.h"
#include "measure.h"
#include "support/timeline/timeline.h"

// A project file at 1920 x 1080 with these clips one after another on "Va".
inline std::string writeProjectOf(const std::string& name, const std::vector<std::string>& clips)
{
    SQProjectSettings settings = fullHdProject();
    layOutWindows(settings, desktopArea().size());
    TestTimeline timeline(settings);
    const SQWorkerHold hold;
    // Each clip starts on the frame after the previous one's end: an end at 11 puts the next at
    // 12.
    int start = 0;
    for (const std::string& file : clips)
        start = timeline.addVideo(VideoTrack::va, file, start)->end.frameCount() + 1;
    const SQStreamWriter stream =
        writeProject(name, settings, timeline.videoPane.trackSet, timeline.audioPane.trackSet);
    writeTestFile(name, stream.bytes());
    return absolutePath(name);
}
