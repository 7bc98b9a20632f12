#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Where the parts of a Matroska file lie, read from its own bytes: FFmpeg keeps them to itself.

// Fills as much of `into` as the file holds at that place, and says how much that was.
using ReadAt = std::function<size_t(int64_t place, std::span<uint8_t> into)>;

struct MatroskaLayout {
    // All before it is the file's header: its tracks, and where to find the rest.
    int64_t firstCluster = 0;
    // True when the index of the clusters (its cues) lies wholly within the file.
    bool indexed = false;
};

// Nothing where the file does not begin as Matroska does.
std::optional<MatroskaLayout> readMatroskaLayout(const ReadAt& read, int64_t size);

// Where the last clusters of the file begin, up to `most` of them, the last first: as many as begin
// within `farthest` bytes of the end and after the header.
std::vector<int64_t> findClustersFromEnd(const ReadAt& read, int64_t size,
                                         const MatroskaLayout& layout, size_t most,
                                         int64_t farthest);

// The Timecode of the cluster that begins at that place, in the file's ticks; nothing where none
// begins there.
std::optional<uint64_t> clusterTimecodeAt(const ReadAt& read, int64_t place);
