#pragma once

#include "imports/korva/container.h"

#include <array>
#include <vector>

// The file opened without its edit lists, which would leave out all but the first packets of a
// track whose clock is spoiled. Only those tracks are read from it; the others keep their edits,
// which leave out a codec's lead-in and the delay of reordered pictures. A mended track is handed
// out as the file opened with its edit lists gives it, with the start that they set; its packets
// and its index come from the file opened without them.
struct Container::Mended {
    // One side of a file that is read twice: its packets, the next of which waits to be handed
    // out.
    struct Side {
        AVFormatContext* context = nullptr;
        PacketPtr pending = makePacket();
        bool held = false;
        bool ended = false;
        bool active = true;
    };
    // A reader of its own of the file, which keeps its own place in it.
    struct FilePlace {
        int descriptor = -1;
        int64_t place = 0;

        // As FFmpeg's input asks.
        static int read(void* opaque, uint8_t* buffer, int size);
        static int64_t seek(void* opaque, int64_t offset, int whence);
    };

    FilePlace source;
    InputPtr input;
    ContextPtr context;
    std::vector<TrackClock> clocks;
    // The file as first opened, and this.
    std::array<Side, 2> sides;

    bool isMended(unsigned index) const;
};
