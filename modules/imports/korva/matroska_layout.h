#pragma once

#include "imports/korva/read_at.h"

#include <optional>
#include <utility>
#include <vector>

// Where the parts of a Matroska file lie, read from its own bytes: FFmpeg keeps them to itself.

struct MatroskaLayout {
    // All before it is the file's header: its tracks, and where to find the rest.
    int64_t firstCluster = 0;
    // True when the first cluster is the last: it reaches the end of the file, or all after it
    // that its size leaves are other parts.
    bool oneCluster = false;
    // True when the index of the clusters (its cues) lies wholly within the file, and its parts
    // fill it as they should.
    bool indexed = false;
    // The numbers that the header gives its tracks; none where it could not be read.
    std::vector<uint64_t> tracks;
    // Where the header's attachments begin and end, in order.
    std::vector<std::pair<int64_t, int64_t>> attachments;
};

struct MatroskaCluster {
    int64_t place = 0;
    // In the segment's ticks.
    uint64_t timecode = 0;
};

// Nothing where the file does not begin as Matroska does.
std::optional<MatroskaLayout> readMatroskaLayout(const ReadAt& read, int64_t size);

// The last clusters of the file, up to `most` of them, the last first: as many as begin
// within `farthest` bytes of the end and after the header. A cluster counts where its head lies
// whole in the file, its first block is of a track that the header lists, and its time is neither
// behind that of the cluster before it nor more than `longestStep` ticks after it.
std::vector<MatroskaCluster> findClustersFromEnd(const ReadAt& read, int64_t size,
                                                 const MatroskaLayout& layout, size_t most,
                                                 int64_t farthest, uint64_t longestStep);

// The last clusters of the file, up to `most` of them, the last first, found by a walk over the
// heads of the parts that follow the one at `from`, as the index tells it: each cluster counts as
// `findClustersFromEnd` tells. Only the heads are read, and the walk ends after a bounded number
// of parts, at one that is no part of a segment's, or at a cluster whose time does not follow
// that of the one before; then nothing is found.
std::vector<MatroskaCluster> walkClustersFrom(const ReadAt& read, int64_t size,
                                              const MatroskaLayout& layout, int64_t from,
                                              size_t most, uint64_t longestStep);

// What a walk over the heads of the parts from the first cluster on found, where the file lost its
// index: the last clusters, up to `most`, the last first; and where it met bytes that are no part
// of a segment's, as the rest of a file cut short, which ends the walk, or a cluster whose head or
// time is damaged. Only the heads are read, up to a bounded number of them; nothing where none is
// found.
struct WalkedClusters {
    std::vector<MatroskaCluster> last;
    std::optional<int64_t> junk;
};
WalkedClusters walkClustersToJunk(const ReadAt& read, int64_t size, const MatroskaLayout& layout,
                                  size_t most, uint64_t longestStep);

// A block of a cluster, by its head alone.
struct MatroskaBlock {
    // Where its content begins, as FFmpeg tells a packet's place.
    int64_t place = 0;
    uint64_t track = 0;
    // In the segment's ticks: the cluster's time and the block's own.
    int64_t time = 0;
    // Where its group tells one.
    std::optional<int64_t> duration;
    // It holds more than one frame.
    bool laced = false;
};

// The blocks of the cluster at `place` that lie whole in the file, in order, read by their heads
// alone: a few bytes each. At most `most` of them; nothing where no cluster begins there.
std::optional<std::vector<MatroskaBlock>> readClusterBlocks(const ReadAt& read, int64_t size,
                                                            int64_t place, size_t most);
