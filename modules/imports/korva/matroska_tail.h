#pragma once

#include <cstdint>
#include <vector>

// Stretches of a file, read one after the other as if they were one.
struct FileSplice {
    struct Stretch {
        int64_t start = 0;
        int64_t length = 0;
        // Read as a Matroska element of that length that holds nothing, without a look at the
        // file: a part of the header that the packets do not need.
        bool blank = false;
    };
    int descriptor = -1;
    std::vector<Stretch> stretches;
    // Counted over the stretches together.
    int64_t place = 0;
    // Bytes of the file from that place on, as read already: they are not read again.
    int64_t keptStart = 0;
    std::vector<uint8_t> kept;
};

// Reads on from the splice's place, as FFmpeg's input asks.
int readSpliced(void* splice, uint8_t* buffer, int size);
