#pragma once

#include "core/stream.h"
#include "model/clip_times.h"
#include "model/track_order.h"
#include "plugins/module.h"

#include <vector>

// The stored form of the tracks, as plain records. Each track is one chunk, tagged with its name,
// that holds a record for each clip. A clip with video and audio is in its video track's only.

// What a clip's module is made from.
struct SQClipSource {
    ModuleType type = ModuleType::importer;
    std::string file;
    std::string importPlugin; // of an import only

    auto operator<=>(const SQClipSource&) const = default;
};

struct SQEffectEntry {
    std::string file;
    SQTimecode start;
    SQTimecode end;
    Bytes values;
};

struct SQPathEntry {
    std::string file;
    std::optional<SQPathRecord> path; // none when it was stored with another size
    Bytes values;
};

struct SQClipRecord : SQClipTimes {
    SQClipSource source;
    std::uint32_t flags = 0;
    std::string name;
    Bytes settings; // empty: the module's own
    bool locked = false;
    SQOverlaySettings overlay = unsetOverlaySettings();
    std::optional<SQVolumeEnvelope> envelope;
    std::optional<SQPathEntry> path;
    std::vector<SQEffectEntry> effects;
};

using SQTrackRecord = std::vector<SQClipRecord>;

// By track index.
struct SQTimelineRecord {
    std::vector<SQTrackRecord> video;
    std::vector<SQTrackRecord> audio;
};

// Always in the current version.
void writeClipRecord(SQStreamWriter& stream, const SQClipRecord& record);

// The tracks that a project with these settings has; none when a chunk is damaged or a clip does
// not suit its track. The clips come at the project's rate, in order and without overlaps, even in
// the audio tracks once the linked clips have joined them.
std::optional<SQTimelineRecord> parseTracks(SQStreamReader& stream,
                                            const SQProjectSettings& settings);
