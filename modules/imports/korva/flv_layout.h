#pragma once

#include "imports/korva/matroska_layout.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where the last packets of an FLV file lie, read from its own bytes. Each tag ends with its own
// size, and so the tags can be walked from the end back, without a look at what lies before.

struct FlvTail {
    // The times at which the last packets of each kind are shown, in milliseconds as the tags
    // give them, the last first. Headers of a codec's setup are no packets.
    std::vector<int64_t> video;
    std::vector<int64_t> sound;
};

// Walks back from the end over at most `mostTags` tags that lie within `farthest` bytes of it,
// each once. It stops at a tag whose size differs from the one that follows it, and at one whose
// time comes after that of the next tag of its kind; nothing where the file does not end with a
// tag.
std::optional<FlvTail> readFlvTail(const ReadAt& read, int64_t size, int mostTags,
                                   int64_t farthest);
