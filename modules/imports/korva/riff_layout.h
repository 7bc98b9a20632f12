#pragma once

#include "imports/korva/read_at.h"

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
