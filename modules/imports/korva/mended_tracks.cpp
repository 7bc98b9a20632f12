/*
 * Reads a file a second time through the descriptor that is already open, so that tracks with a
 * spoiled clock come from one FFmpeg context and the rest from the other. The opening pairs the
 * streams of both by index and discards each on one side, so no packet is handed out twice. Merged
 * reading keeps one packet waiting per side and hands out the one that lies earlier in the file. A
 * seek must drop those waiting packets, which belong to the old place.
 */
#include "imports/korva/mended_tracks.h"

#include <algorithm>
#include <cerrno>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

bool Container::Mended::isMended(unsigned index) const
{
    return std::ranges::any_of(clocks,
                               [&](const TrackClock& clock) { return clock.stream == int(index); });
}

int Container::Mended::FilePlace::read(void* opaque, uint8_t* buffer, int size)
{
    auto& source = *static_cast<FilePlace*>(opaque);
    // pread leaves the descriptor's own offset alone, so this reader cannot disturb others of the
    // same descriptor.
    const ssize_t count = pread(source.descriptor, buffer, size, source.place);
    if (count < 0)
        return AVERROR(errno);
    source.place += count;
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

int64_t Container::Mended::FilePlace::seek(void* opaque, int64_t offset, int whence)
{
    auto& source = *static_cast<FilePlace*>(opaque);
    struct stat status {};
    if (fstat(source.descriptor, &status) != 0)
        return AVERROR(errno);
    // FFmpeg asks for the size this way; the place stays as it is.
    if (whence & AVSEEK_SIZE)
        return status.st_size;
    const int from = whence & ~AVSEEK_FORCE;
    const int64_t base = from == SEEK_CUR ? source.place : from == SEEK_END ? status.st_size : 0;
    if (from != SEEK_SET && from != SEEK_CUR && from != SEEK_END)
        return AVERROR(EINVAL);
    // The base is never negative, so neither side of the test overflows. From place 100, an offset
    // of -101 with SEEK_CUR gives -1 and is refused.
    if (offset > INT64_MAX - base || base + offset < 0)
        return AVERROR(EINVAL);
    return source.place = base + offset;
}

void Container::openMendedTracks(const std::string& alias, int bufferSize)
{
    // On the heap from the start, as the input keeps the address of `source`, which must outlast
    // the move into `mended`.
    auto opened = std::make_unique<Mended>();
    opened->source.descriptor = file.get();
    opened->input =
        openInput(bufferSize, &opened->source, Mended::FilePlace::read, Mended::FilePlace::seek);
    opened->context = openContext(*opened->input, *context->iformat, alias, true);
    opened->clocks = mendedClocks(*opened->context);
    if (opened->clocks.empty() || opened->context->nb_streams != context->nb_streams)
        return;
    // FFmpeg's own reading with the edit lists tells where they start each track.
    for (TrackClock& clock : opened->clocks) {
        const AVStream& edited = *context->streams[clock.stream];
        const AVStream& whole = *opened->context->streams[clock.stream];
        // Ticks can be subtracted only in the same time base; otherwise the shift stays 0. Starts
        // of 0 edited and 1024 whole give -1024, which brings the first packet back to 0.
        if (edited.start_time != AV_NOPTS_VALUE && whole.start_time != AV_NOPTS_VALUE &&
            av_cmp_q(edited.time_base, whole.time_base) == 0)
            clock.shift = edited.start_time - whole.start_time;
    }
    for (unsigned index = 0; index < context->nb_streams; ++index) {
        const bool isMended = opened->isMended(index);
        context->streams[index]->discard = isMended ? AVDISCARD_ALL : AVDISCARD_DEFAULT;
        opened->context->streams[index]->discard = isMended ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    opened->sides[0].context = context.get();
    opened->sides[1].context = opened->context.get();
    mended = std::move(opened);
}

// The packets of both sides in the order in which they lie in the file.
bool Container::readMerged(AVPacket& packet)
{
    Mended::Side* next = nullptr;
    for (Mended::Side& side : mended->sides) {
        // An ended side is not read again until a seek clears the mark.
        if (side.active && !side.held && !side.ended) {
            side.held = readFrom(*side.context, *side.pending);
            side.ended = !side.held;
            AVStream* stream =
                side.held ? side.context->streams[side.pending->stream_index] : nullptr;
            // Times are corrected once, as the packet comes in, however long it then waits.
            if (TrackClock* clock = stream ? clockOf(*stream) : nullptr)
                correctTimes(*clock, *stream, *side.pending);
        }
        if (side.held && (!next || side.pending->pos < next->pending->pos))
            next = &side;
    }
    if (!next)
        return false;
    av_packet_move_ref(&packet, next->pending.get());
    next->held = false;
    return true;
}

void Container::readMergedOnly(const AVStream& wanted)
{
    AVStream& own = indexOf(wanted);
    for (AVStream* whole : std::span(mended->context->streams, mended->context->nb_streams))
        whole->discard = whole == &own ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    // An inactive side is neither read nor moved by a seek.
    for (Mended::Side& side : mended->sides)
        side.active = &contextOf(wanted) == side.context;
}

// The side that `guide` is read from has gone there already; the other goes to the same time by a
// stream of its own that is read.
void Container::seekMerged(const AVStream& guide, double seconds, int anyPacket)
{
    for (Mended::Side& side : mended->sides) {
        av_packet_unref(side.pending.get());
        side.held = side.ended = false;
        if (side.context == &contextOf(guide) || !side.active)
            continue;
        for (AVStream* other : std::span(side.context->streams, side.context->nb_streams)) {
            if (other->discard == AVDISCARD_ALL)
                continue;
            av_seek_frame(side.context, other->index, seekTicksOf(*other, seconds),
                          AVSEEK_FLAG_BACKWARD | anyPacket);
            // One stream is enough, since a seek moves the whole context.
            break;
        }
    }
}
