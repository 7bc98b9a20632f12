#pragma once

#include "core/project_settings.h"
#include "core/stream.h"
#include "model/track_set.h"

#include <memory>

constexpr std::string_view projectExtension = ".kpf";

// A project file that has proved sound from its first byte to its last.
class SQProjectFile {
public:
    // Null for a file that is missing, damaged or not a project. No module is opened.
    static std::unique_ptr<SQProjectFile> read(const std::string& path);
    static std::unique_ptr<SQProjectFile> parse(Bytes content);

    // Into track sets that have been laid out for the settings, under an SQWorkerHold. Answers the
    // clips whose modules could not be made.
    std::vector<SQLeftOutClip> loadTracks(SQTrackSet& video, SQTrackSet& audio);

    SQProjectSettings settings{};

private:
    Bytes content;
    SQStreamReader stream;
};

// Needs an SQWorkerHold. The left-out clips are stored as they were read.
SQStreamWriter writeProject(const std::string& path, const SQProjectSettings& settings,
                            const SQTrackSet& video, const SQTrackSet& audio,
                            std::span<const SQLeftOutClip> leftOut = {});

// The file that a project path stands for: ".kpf" is added unless its file name has a point.
std::string projectFileOf(const std::string& path);

// The project path for a name chosen in Save as: its file name is cut at the first point.
std::string projectPathOf(const std::string& chosenName);
