#include "imports/korva/container.h"

#include "imports/korva/matroska_tail.h"
#include "imports/korva/mended_tracks.h"
#include "imports/korva/mxf_layout.h"
#include "imports/korva/riff_layout.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

constexpr int inputBufferSize = 64 * 1024;
// Enough for the head of a fragment, which is all a look at a fragmented file reads of most.
constexpr int glancingBufferSize = 8 * 1024;
constexpr int mostFailedReads = 100;
// As much as FFmpeg's first look at a file takes in.
constexpr size_t probedPackBytes = 2048;
// Where a transport stream's first packet is looked for.
constexpr size_t probedTransportBytes = 8192;
// What an MP4 or QuickTime header writes where the length is not known yet.
constexpr int64_t unknownLength = UINT32_MAX;
// Longer than the last packet of a film's stream lasts, as a rule.
constexpr double longestLastPacket = 2;
// No camera makes a picture narrower than this; a header that says so is damaged.
constexpr int mostStretchedShape = 16;
// At most as much is read ahead to see how a stream of sound is stamped.
constexpr int mostPeekedPackets = 64;
constexpr int64_t mostPeekedBytes = 256 * 1024;

// Lists of other files or addresses, and plain text, which FFmpeg would show as a terminal does.
constexpr std::string_view refusedFormats[] = {"concat", "dash", "hls", "imf", "sdp", "rtsp",
                                               "vobsub", "tty",  "bin", "adf", "idf", "xbin"};

int readBytes(void* opaque, uint8_t* buffer, int size)
{
    const HeldFile& held = *static_cast<const HeldFile*>(opaque);
    const int descriptor = held.file->get();
    int64_t wanted = size;
    if (held.end != INT64_MAX) {
        const off_t place = lseek(descriptor, 0, SEEK_CUR);
        if (place < 0)
            return AVERROR(errno);
        wanted = std::clamp<int64_t>(held.end - place, 0, size);
    }
    const ssize_t count = wanted > 0 ? read(descriptor, buffer, static_cast<size_t>(wanted)) : 0;
    if (count < 0)
        return AVERROR(errno);
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence)
{
    const HeldFile& held = *static_cast<const HeldFile*>(opaque);
    const int descriptor = held.file->get();
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return fstat(descriptor, &status) == 0 ? std::min<int64_t>(status.st_size, held.end)
                                               : AVERROR(errno);
    }
    const off_t position = lseek(descriptor, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

} // namespace

namespace {

// Whether a pack of an MPEG program stream begins near the start of the file: its start code and
// the marker bits of an MPEG-1 or MPEG-2 pack's head.
bool beginsPack(int descriptor)
{
    std::array<uint8_t, probedPackBytes> bytes{};
    const ssize_t count = pread(descriptor, bytes.data(), bytes.size(), 0);
    for (ssize_t at = 0; at + 5 <= count; ++at) {
        if (bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1 && bytes[at + 3] == 0xBA &&
            ((bytes[at + 4] & 0xC4) == 0x44 || (bytes[at + 4] & 0xF1) == 0x21))
            return true;
    }
    return false;
}

// Whether a run of MPEG transport packets begins within the file's first bytes: their sync byte at
// each packet's start, in one of the packet sizes in use. Junk before the first packet, and between
// packets, may have FFmpeg's probe take such a file for something else at a weak score, and rate
// the transport stream lower still.
bool holdsTransportPackets(int descriptor)
{
    constexpr std::array<size_t, 3> packetSizes = {188, 192, 204};
    constexpr size_t packetsInRun = 4;
    std::array<uint8_t, probedTransportBytes> bytes{};
    const ssize_t count = pread(descriptor, bytes.data(), bytes.size(), 0);
    for (size_t at = 0; count > 0 && at < static_cast<size_t>(count); ++at) {
        const auto runs = [&](size_t size) {
            if (at + size * packetsInRun > static_cast<size_t>(count))
                return false;
            for (size_t packet = 0; packet < packetsInRun; ++packet) {
                if (bytes[at + size * packet] != 0x47)
                    return false;
            }
            return true;
        };
        if (std::ranges::any_of(packetSizes, runs))
            return true;
    }
    return false;
}

int refuseOtherFile(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Some formats can only be told by their extension; nothing else of the name is passed on.
std::string aliasFor(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension();
    std::erase_if(extension, [](unsigned char letter) { return !std::isalnum(letter); });
    return "media." + extension;
}

bool isUsable(const AVStream& stream, AVMediaType type)
{
    const AVCodecParameters& coding = *stream.codecpar;
    if (coding.codec_type != type || (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) ||
        stream.time_base.num <= 0 || !avcodec_find_decoder(coding.codec_id))
        return false;
    return type == AVMEDIA_TYPE_VIDEO ? coding.width > 0 && coding.height > 0
                                      : coding.sample_rate > 0 && coding.ch_layout.nb_channels > 0;
}

} // namespace

bool Container::readFrom(AVFormatContext& context, AVPacket& packet)
{
    for (int attempt = 0; attempt < mostFailedReads; ++attempt) {
        const int result = av_read_frame(&context, &packet);
        if (result >= 0 || result == AVERROR_EOF)
            return result >= 0;
    }
    return false;
}

void Container::ReleaseInput::operator()(AVIOContext* input) const
{
    av_freep(&input->buffer);
    avio_context_free(&input);
}

// Without O_NONBLOCK, opening a named pipe would wait for a writer.
Container::Container(const std::string& path, Reads reads)
    : file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)), reads(reads)
{
    silenceFfmpeg();
    struct stat status {};
    if (!file.isOpen() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw MediaError("not a readable regular file");
    const int bufferSize = reads == Reads::onward ? inputBufferSize : glancingBufferSize;
    input = openInput(bufferSize, &held, readBytes, seekBytes);
    openFormat(aliasFor(path));
    // A look at the file's packets would read on through zeros after a Matroska film's last
    // cluster, as FFmpeg looks for more.
    if (reads == Reads::glances) {
        if (const std::optional<int64_t> end = matroskaDataEnd())
            held.end = *end;
    }
    if (isFormat("mov") && hasSpoiledClock(*context))
        openMendedTracks(aliasFor(path), bufferSize);
    headerSufficed = headerSuffices();
    if (!headerSufficed)
        checked(avformat_find_stream_info(context.get(), nullptr));
    if (!mended)
        countSamplesWhereBlocksShow();
}

// Its packets are only looked at, which needs no look at the streams' data first.
Container::Container(const Container& whole, std::unique_ptr<FileSplice> joined)
    : file(dup(whole.file.get())), splice(std::move(joined))
{
    if (!file.isOpen())
        throw MediaError("cannot read the file again");
    splice->descriptor = file.get();
    // It cannot seek, and so FFmpeg does not look for the parts of the file beyond.
    input = openInput(glancingBufferSize, splice.get(), readSpliced, nullptr);
    openFormatAs(*whole.context->iformat, "media.mkv");
    const auto sameStreams = [&] {
        for (unsigned index = 0; index < context->nb_streams; ++index) {
            const AVStream& mine = *context->streams[index];
            const AVStream& theirs = *whole.context->streams[index];
            if (mine.codecpar->codec_id != theirs.codecpar->codec_id ||
                av_cmp_q(mine.time_base, theirs.time_base) != 0)
                return false;
        }
        return true;
    };
    if (context->nb_streams != whole.context->nb_streams || !sameStreams())
        throw MediaError("the end of the file tells other streams");
    // Its blocks are stamped as the whole file's are.
    for (TrackClock clock : whole.sampleClocks) {
        clock.forgetSteps();
        sampleClocks.push_back(clock);
    }
}

Container::~Container() = default;

// The first packets of a stream of sound whose time base is far from its samples tell whether its
// blocks are stamped in samples all the same. They are handed out again by read().
void Container::countSamplesWhereBlocksShow()
{
    std::vector<const AVStream*> candidates;
    for (const AVStream* stream : std::span(context->streams, context->nb_streams)) {
        if (isUsable(*stream, AVMEDIA_TYPE_AUDIO) && mayCountSamples(*stream))
            candidates.push_back(stream);
    }
    if (candidates.empty())
        return;
    // How many blocks of each have begun, by their places in the file.
    std::vector<std::pair<int64_t, int>> blocks(context->nb_streams, {-1, 0});
    const auto enoughSeen = [&] {
        return std::ranges::all_of(candidates, [&](const AVStream* stream) {
            return blocks[stream->index].second > blocksToCountSamples;
        });
    };
    int64_t bytes = 0;
    while (std::ssize(peeked) < mostPeekedPackets && bytes < mostPeekedBytes && !enoughSeen()) {
        PacketPtr packet = makePacket();
        if (!readFrom(*context, *packet))
            break;
        bytes += packet->size;
        auto& [place, begun] = blocks.at(packet->stream_index);
        if (packet->pos < 0 || packet->pos != place)
            ++begun;
        place = packet->pos;
        peeked.push_back(std::move(packet));
    }
    std::vector<const AVPacket*> packets;
    for (const PacketPtr& packet : peeked)
        packets.push_back(packet.get());
    for (const AVStream* stream : candidates) {
        if (const std::optional<TrackClock> clock = sampleClockOf(*stream, packets))
            sampleClocks.push_back(*clock);
    }
}

void Container::forgetPacketsBefore()
{
    peeked.clear();
    for (TrackClock& clock : sampleClocks)
        clock.forgetSteps();
}

ReadAt Container::bytes() const
{
    return readingFrom(file.get());
}

Container::InputPtr Container::openInput(int bufferSize, void* source, ReadPart read, SeekPart seek)
{
    auto* buffer = static_cast<uint8_t*>(allocated(av_malloc(bufferSize)));
    InputPtr opened(avio_alloc_context(buffer, bufferSize, 0, source, read, nullptr, seek));
    if (!opened) {
        av_free(buffer);
        throw std::bad_alloc();
    }
    return opened;
}

void Container::openFormat(const std::string& alias)
{
    context.reset();
    const AVInputFormat* found = nullptr;
    const int score =
        checked(av_probe_input_buffer2(input.get(), &found, alias.c_str(), nullptr, 0, 0));
    // FFmpeg itself calls a match this weak a likely mistake, as many files hold such bytes, but
    // some bare streams never look more alike. Their names tell them apart. A short MPEG program
    // stream has few packs to show, and FFmpeg rates them as it rates the loose start codes that
    // other sound, as MP3, may hold: a pack's head, which such sound lacks, tells them apart.
    const bool named = found->extensions && av_match_ext(alias.c_str(), found->extensions);
    const bool fewPacks = std::string_view(found->name) == "mpeg" && beginsPack(file.get());
    const bool weak = score <= AVPROBE_SCORE_RETRY && !named && !fewPacks;
    // FFmpeg's reader of transport streams passes over junk before and between its packets.
    if (weak && holdsTransportPackets(file.get()))
        found = av_find_input_format("mpegts");
    else if (weak || std::ranges::count(refusedFormats, found->name) > 0)
        throw MediaError("not a media file");

    openFormatAs(*found, alias);
}

void Container::openFormatAs(const AVInputFormat& format, const std::string& alias)
{
    context = openContext(*input, format, alias, false, reads == Reads::onward);
}

Container::ContextPtr Container::openContext(AVIOContext& input, const AVInputFormat& format,
                                             const std::string& alias, bool withoutEditLists,
                                             bool forDecoding)
{
    AVFormatContext* opened = allocated(avformat_alloc_context());
    opened->pb = &input;
    opened->io_open = refuseOtherFile;
    opened->protocol_whitelist = av_strdup("none");
    // Else the look at the streams reads on for as many pictures as guess a frame rate, megabytes
    // of a film of high bit rate, and the times at the end of a file without an index.
    if (forDecoding) {
        opened->fps_probe_size = 0;
        opened->skip_estimate_duration_from_pts = 1;
    }
    AVDictionary* options = nullptr;
    if (withoutEditLists)
        av_dict_set(&options, "ignore_editlist", "1", 0);
    const int result = avformat_open_input(&opened, alias.c_str(), &format, &options);
    av_dict_free(&options);
    checked(result);
    return ContextPtr(opened);
}

bool Container::isFormat(std::string_view name) const
{
    return std::string_view(context->iformat->name).starts_with(name);
}

// Most cameras write MP4 or QuickTime, and a look at the data would cost a decoded picture for each
// clip of a project and each file of a folder.
bool Container::headerSuffices() const
{
    const auto isTimed = [this](const AVStream* stream) {
        return stream->start_time != AV_NOPTS_VALUE && declaresLength(*stream) &&
               stream->nb_frames > 1;
    };
    // The frames have the last word on their size, and decoding one tells it.
    const auto isSized = [](const AVStream* stream) {
        const int width = stream->codecpar->width;
        const int height = stream->codecpar->height;
        return av_image_check_size(width, height, 0, nullptr) >= 0 &&
               std::max(width, height) <= mostStretchedShape * std::min(width, height);
    };
    const AVStream* video = stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* sound = stream(AVMEDIA_TYPE_AUDIO);
    return isFormat("mov") && video && isTimed(video) && isSized(video) &&
           (!sound || declaresLength(*sound));
}

// A recorder that writes its film in fragments cannot know the length when it writes the header,
// and leaves it unknown there or guesses. The tables of the packets, which FFmpeg gathers from all
// fragments, tell better: a length that ends before the last packet, or long after it starts, is
// no more than a guess.
bool Container::declaresLength(const AVStream& stream) const
{
    const int packets = avformat_index_get_entries_count(&indexOf(stream));
    if (stream.duration <= 0 || stream.duration == unknownLength)
        return false;
    if (!isFormat("mov") || packets == 0)
        return true;
    const double start =
        stream.start_time == AV_NOPTS_VALUE ? 0 : secondsOf(stream.start_time, stream);
    const double end = start + secondsOf(stream.duration, stream);
    // FFmpeg only reads the index, but asks for a stream that it may change.
    const AVIndexEntry* last = avformat_index_get_entry(&indexOf(stream), packets - 1);
    const double lastPacket = secondsOf(packetTicksOf(stream, last->timestamp), stream);
    return end > lastPacket && end - lastPacket <= longestLastPacket;
}

bool Container::listsPacketsBeyondEnd(const AVStream& stream) const
{
    AVStream& indexed = indexOf(stream);
    const int packets = avformat_index_get_entries_count(&indexed);
    if (packets == 0)
        return false;
    const AVIndexEntry* last = avformat_index_get_entry(&indexed, packets - 1);
    return last->pos + last->size > size();
}

std::optional<double> Container::lastHeldPacketTime(const AVStream& stream) const
{
    AVStream& indexed = indexOf(stream);
    const int packets = avformat_index_get_entries_count(&indexed);
    const int64_t fileSize = size();
    for (int packet = packets - 1; packet >= 0; --packet) {
        const AVIndexEntry* entry = avformat_index_get_entry(&indexed, packet);
        if (entry->pos + entry->size <= fileSize) {
            if (packet == packets - 1)
                return std::nullopt;
            return secondsOf(packetTicksOf(stream, entry->timestamp), stream);
        }
    }
    return std::nullopt;
}

std::optional<double> Container::listedTailStart(const AVStream& stream) const
{
    // So many packets, read before the last, hold the last to show of reordered pictures.
    constexpr int tailPackets = 8;
    // No more than this lies beyond the last packet that an index lists: the index itself, and the
    // last cluster's packets after its key frame.
    constexpr int64_t farthestFromEnd = 16'000'000;
    // A Matroska index, as a rule, lists a key frame only where a cluster begins: seconds before
    // the end.
    if (!isFormat("mov") && !isFormat("avi"))
        return std::nullopt;
    AVStream& indexed = indexOf(stream);
    const int64_t fileSize = size();
    const auto heldWhole = [&](int entry) {
        const AVIndexEntry* listed = avformat_index_get_entry(&indexed, entry);
        return listed->pos + listed->size <= fileSize;
    };
    int last = avformat_index_get_entries_count(&indexed) - 1;
    while (last >= 0 && !heldWhole(last))
        --last;
    if (last < 0)
        return std::nullopt;
    const AVIndexEntry* held = avformat_index_get_entry(&indexed, last);
    if (held->pos + held->size < fileSize - farthestFromEnd)
        return std::nullopt;
    // An index of key frames alone lists none but them; the last is where the look begins.
    bool everyPacket = false;
    for (int entry = last; entry >= 0 && entry > last - tailPackets; --entry)
        everyPacket |= !(avformat_index_get_entry(&indexed, entry)->flags & AVINDEX_KEYFRAME);
    const int first = everyPacket ? std::max(0, last - tailPackets) : last;
    return secondsOf(packetTicksOf(stream, avformat_index_get_entry(&indexed, first)->timestamp),
                     stream);
}

std::optional<Container::CutAvi> Container::cutAvi() const
{
    if (!cutAviFound)
        cutAviFound = findCutAvi();
    return *cutAviFound;
}

std::optional<Container::CutAvi> Container::findCutAvi() const
{
    if (!isFormat("avi"))
        return std::nullopt;
    const int64_t fileSize = size();
    const std::vector<RiffPacketList> lists =
        readRiffPacketLists(readingFrom(file.get()), fileSize);
    if (lists.empty() || lists.back().declaredEnd <= fileSize)
        return std::nullopt;
    const RiffPacketList& cut = lists.back();
    if (cut.chunk > 0)
        return CutAvi{};
    return CutAvi{static_cast<double>(fileSize - cut.start) /
                  static_cast<double>(cut.declaredEnd - cut.start)};
}

bool Container::isCutMxf() const
{
    constexpr int64_t keySize = 16;
    if (!isFormat("mxf"))
        return false;
    const std::optional<int64_t> footer = readMxfFooterPlace(readingFrom(file.get()), size());
    return footer && *footer > size() - keySize;
}

bool Container::holdsOnePicture() const
{
    return isFormat("image2") || std::string_view(context->iformat->name).ends_with("_pipe");
}

AVStream* Container::stream(AVMediaType type) const
{
    AVStream* first = nullptr;
    for (AVStream* candidate : std::span(context->streams, context->nb_streams)) {
        if (!isUsable(*candidate, type))
            continue;
        if (candidate->disposition & AV_DISPOSITION_DEFAULT)
            return candidate;
        if (!first)
            first = candidate;
    }
    return first;
}

void Container::readOnly(const AVStream& wanted)
{
    AVStream& own = indexOf(wanted);
    for (AVStream* other : std::span(context->streams, context->nb_streams))
        other->discard = other == &own ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    if (mended)
        readMergedOnly(wanted);
}

bool Container::read(AVPacket& packet)
{
    av_packet_unref(&packet);
    if (mended)
        return readMerged(packet);
    bool held = false;
    // What was read ahead before other streams were passed over.
    while (!held && !peeked.empty()) {
        const PacketPtr next = std::move(peeked.front());
        peeked.pop_front();
        held = context->streams[next->stream_index]->discard != AVDISCARD_ALL;
        if (held)
            av_packet_move_ref(&packet, next.get());
    }
    if (!held && !readFrom(*context, packet))
        return false;
    if (TrackClock* clock =
            sampleClocks.empty() ? nullptr : clockOf(*context->streams[packet.stream_index]))
        correctTimes(*clock, *context->streams[packet.stream_index], packet);
    return true;
}

// The frames of an animation build on all before them, whatever their packets claim.
bool Container::canSeek() const
{
    return !(context->iformat->flags & AVFMT_NOTIMESTAMPS) && !holdsOnePicture() &&
           !isFormat("gif") && !isFormat("apng");
}

bool Container::seek(const AVStream& wanted, double seconds, Landing landing)
{
    // A Matroska film has an index of its pictures only.
    const AVStream* video = isFormat("matroska") ? stream(AVMEDIA_TYPE_VIDEO) : nullptr;
    const AVStream& guide = video ? *video : wanted;
    const int64_t ticks = seekTicksOf(guide, seconds);
    const int anyPacket = landing == Landing::anyPacket ? AVSEEK_FLAG_ANY : 0;
    if (av_seek_frame(&contextOf(guide), guide.index, ticks, AVSEEK_FLAG_BACKWARD | anyPacket) < 0)
        return false;
    forgetPacketsBefore();
    if (mended)
        seekMerged(guide, seconds, anyPacket);
    if (std::string_view(context->iformat->name) == "mpeg")
        skipTornFrame();
    return true;
}

// Where a format has no seek of its own, FFmpeg reads all packets up to the time. Told to be fast,
// the formats whose packets come at a steady rate compute the place from their header.
bool Container::seekComputed(const AVStream& stream, double seconds)
{
    if (!context->iformat->read_seek || mended)
        return false;
    context->flags |= AVFMT_FLAG_FAST_SEEK;
    const bool sought = av_seek_frame(context.get(), stream.index, seekTicksOf(stream, seconds),
                                      AVSEEK_FLAG_BACKWARD) >= 0;
    context->flags &= ~AVFMT_FLAG_FAST_SEEK;
    if (sought)
        forgetPacketsBefore();
    return sought;
}

bool Container::seeksByHalves() const
{
    const AVInputFormat& format = *context->iformat;
    return !format.read_seek && !format.read_seek2 && format.read_timestamp &&
           !(format.flags & AVFMT_NO_BYTE_SEEK);
}

bool Container::seekToByte(int64_t place)
{
    if (mended || av_seek_frame(context.get(), -1, place, AVSEEK_FLAG_BYTE) < 0)
        return false;
    forgetPacketsBefore();
    if (std::string_view(context->iformat->name) == "mpeg")
        skipTornFrame();
    return true;
}

// In an MPEG program stream a seek lands inside a frame, whose remainder takes the time of the one
// after it. The error lasts until the next packet that has a place, and so a time, of its own.
void Container::skipTornFrame()
{
    const PacketPtr packet = makePacket();
    for (int placed = 0; placed < 2 && read(*packet);)
        placed += packet->pos >= 0;
}

bool Container::lacksKeyFrameBetween(AVStream& stream, double from, double to) const
{
    // The index of a broadcast stream holds no more than the places where seeks happened to look.
    if (context->iformat->flags & AVFMT_TS_DISCONT)
        return false;
    const AVIndexEntry* key = avformat_index_get_entry_from_timestamp(
        &indexOf(stream), seekTicksOf(stream, to), AVSEEK_FLAG_BACKWARD);
    return key && secondsOf(packetTicksOf(stream, key->timestamp), stream) <= from;
}
