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
    std::uint32_t flags = 0; // without placeTakenMark
    // Of a clip that was left out when it was stored, and whose place a clip that opened had
    // taken: should both open later, the other one keeps the place.
    bool placeTaken = false;
    std::string name;
    Bytes settings; // empty: the module's own
    bool locked = false;
    SQOverlaySettings overlay = unsetOverlaySettings();
    std::optional<SQVolumeEnvelope> envelope;
    std::optional<SQPathEntry> path;
    std::vector<SQEffectEntry> effects;
};

// The bit of the stored flags that holds placeTaken. No clip has it in its own flags.
constexpr std::uint32_t placeTakenMark = 1u << 29;

using SQTrackRecord = std::vector<SQClipRecord>;

// By track index.
struct SQTimelineRecord {
    std::vector<SQTrackRecord> video;
    std::vector<SQTrackRecord> audio;
};

// Always in the current version.
void writeClipRecord(SQStreamWriter& stream, const SQClipRecord& record);

// The tracks that a project with these settings has; none when a chunk is damaged or a clip does
// not suit its track. The clips come at the project's rate and in start order, each track's in the
// order of its chunk where they start together. They may overlap: which of them stay is known only
// once their modules have been made.
std::optional<SQTimelineRecord> parseTracks(SQStreamReader& stream,
                                            const SQProjectSettings& settings);

// Whether the two would share a frame on a track: both have video, or both sound.
bool collide(const SQClipTimes& a, std::uint32_t aFlags, const SQClipTimes& b,
             std::uint32_t bFlags);

// Ends the overlaps of the clips of a video track and its audio track, which may be given in any
// order, by cutting the earlier of two neighbours.
void separateClips(std::vector<SQClipRecord*> records);
