#pragma once

#include <cstdint>
#include <vector>

// Stretches of a file, read one after the other as if they were one.
struct FileSplice {
    struct Stretch {
        int64_t start = 0;
        int64_t length = 0;
    };
    int descriptor = -1;
    std::vector<Stretch> stretches;
    // Counted over the stretches together.
    int64_t place = 0;
};

// Reads on from the splice's place, as FFmpeg's input asks.
int readSpliced(void* splice, uint8_t* buffer, int size);
