#pragma once

#include "imports/korva/read_at.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where the lists of packets of an AVI file lie, read from its own bytes. A file over a gigabyte
// goes on in further RIFF chunks, each with a list of its own.
struct RiffPacketList {
    // Of the RIFF chunk that holds it, and of the list's content.
    int64_t chunk = 0;
    int64_t start = 0;
    // Where the list's size says that it ends, which may lie beyond the end of a file cut short.
    int64_t declaredEnd = 0;
};

// The first list of packets of each RIFF chunk, in order, up to the first that runs on beyond the
// file's end. Only the heads of the chunks are read, through a buffer, and the walk ends after a
// bounded number of them.
std::vector<RiffPacketList> readRiffPacketLists(const ReadAt& read, int64_t size);

// A stream of an AVI file as its header (its strh) tells it: a chunk of its packets lasts `scale`
// over `rate` seconds, or each `sampleSize` bytes of it do where that is not zero.
struct RiffStream {
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t sampleSize = 0;
};

// What an AVI file's lists of packets hold of each stream, by its number.
struct RiffPackets {
    struct Held {
        int64_t chunks = 0;
        // Of those, the chunks that hold any bytes, and the chunks up to the last such one.
        int64_t filled = 0;
        int64_t throughLastFilled = 0;
        int64_t bytes = 0;
    };
    std::vector<RiffStream> streams;
    std::vector<Held> held;
};

// The chunks of packets of each stream that the file holds, counted by a walk over their heads
// alone, from list to list, to the end of the file; the last may be torn off by the end, whose
// bytes count as far as the file holds them. Nothing where the header tells no streams, or where
// a head is no chunk's before the end: then only FFmpeg, which looks for the next, can tell what
// follows.
std::optional<RiffPackets> countRiffPackets(const ReadAt& read, int64_t size);
