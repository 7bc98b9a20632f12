#pragma once

#include "imports/korva/read_at.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Where an MXF file's header partition says that its footer partition lies, read from its own
// bytes: none where the header does not say, as that of a file still being written. A file that
// ends before the footer's place was cut short. Only the head of the file is read, once.
std::optional<int64_t> readMxfFooterPlace(const ReadAt& read, int64_t size);

// What an MXF file holds of one track's essence elements: how many, and how many of their bytes.
struct MxfElements {
    int64_t count = 0;
    int64_t bytes = 0;
};

// The essence elements of those tracks, by the numbers that their keys end with, counted by a walk
// over the heads of the file's triplets of key, length and value, from the header partition on to
// the end of the file: a few bytes of each, each place once, and a bounded number of them. The
// last may be torn off by the end: its bytes count as far as the file holds them, as FFmpeg hands
// out such a packet. Nothing where the key of what seems an element of theirs is none, the walk is
// too long, or it ends far from the last element, as where a spoiled length led it astray.
std::optional<std::map<uint32_t, MxfElements>>
countMxfElements(const ReadAt& read, int64_t size, const std::vector<uint32_t>& tracks);

// The track of the essence element whose key begins at that place; none where no such key does.
std::optional<uint32_t> mxfElementTrackAt(const ReadAt& read, int64_t place);
