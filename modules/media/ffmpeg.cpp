/*
 * Turns FFmpeg's error codes and failed allocations into exceptions, and switches its logging off
 * once per process.
 */
#include "media/ffmpeg.h"

#include <mutex>

int checked(int result)
{
    if (result >= 0)
        return result;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw MediaError(reason);
}

FramePtr makeFrame()
{
    return FramePtr(allocated(av_frame_alloc()));
}

PacketPtr makePacket()
{
    return PacketPtr(allocated(av_packet_alloc()));
}

void silenceFfmpeg()
{
    static std::once_flag once;
    // Concurrent first callers wait until the level is set.
    std::call_once(once, av_log_set_level, AV_LOG_QUIET);
}
