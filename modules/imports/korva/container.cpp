#include "imports/korva/container.h"

#include "imports/korva/matroska_layout.h"

#include <algorithm>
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
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

constexpr int inputBufferSize = 64 * 1024;
// Enough for the head of a fragment, which is all a look at a fragmented file reads of most.
constexpr int glancingBufferSize = 8 * 1024;
constexpr int mostFailedReads = 100;
constexpr double largestTicks = 1e18;
// So far before the end of a Matroska file its last clusters are looked for: FFmpeg writes clusters
// of at most 5 MB, and other writers as a rule of at most 5 s. Beyond, the file is read through.
constexpr int64_t smallestClusterSearch = 16'000'000;
constexpr int64_t clusterSearchShare = 10;
// What an MP4 or QuickTime header writes where the length is not known yet.
constexpr int64_t unknownLength = UINT32_MAX;
// Longer than the last packet of a film's stream lasts, as a rule.
constexpr double longestLastPacket = 2;
// No camera makes a picture narrower than this; a header that says so is damaged.
constexpr int mostStretchedShape = 16;
// By as much a track's packets may outlast the film before its clock is taken to be spoiled.
constexpr double spoiledClockFactor = 100;

// Lists of other files or addresses, and plain text, which FFmpeg would show as a terminal does.
constexpr std::string_view refusedFormats[] = {"concat", "dash", "hls", "imf", "sdp", "rtsp",
                                               "vobsub", "tty",  "bin", "adf", "idf", "xbin"};

int descriptorOf(void* opaque)
{
    return static_cast<const FileHandle*>(opaque)->get();
}

int readBytes(void* opaque, uint8_t* buffer, int size)
{
    const ssize_t count = read(descriptorOf(opaque), buffer, size);
    if (count < 0)
        return AVERROR(errno);
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence)
{
    if (whence & AVSEEK_SIZE) {
        struct stat status {};
        return fstat(descriptorOf(opaque), &status) == 0 ? status.st_size : AVERROR(errno);
    }
    const off_t position = lseek(descriptorOf(opaque), offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

} // namespace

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

namespace {

int readSpliced(void* opaque, uint8_t* buffer, int size)
{
    auto& splice = *static_cast<FileSplice*>(opaque);
    int64_t before = 0;
    for (const FileSplice::Stretch& stretch : splice.stretches) {
        const int64_t offset = splice.place - before;
        before += stretch.length;
        if (offset >= stretch.length)
            continue;
        const auto wanted = static_cast<size_t>(std::min<int64_t>(size, stretch.length - offset));
        const ssize_t count = pread(splice.descriptor, buffer, wanted, stretch.start + offset);
        if (count < 0)
            return AVERROR(errno);
        if (count == 0)
            break;
        splice.place += count;
        return static_cast<int>(count);
    }
    return AVERROR_EOF;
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

int64_t ticksOf(double seconds, const AVStream& stream)
{
    const double ticks = std::floor(seconds / av_q2d(stream.time_base));
    return static_cast<int64_t>(std::clamp(ticks, -largestTicks, largestTicks));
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

void Container::ReleaseInput::operator()(AVIOContext* input) const
{
    av_freep(&input->buffer);
    avio_context_free(&input);
}

// Without O_NONBLOCK, opening a named pipe would wait for a writer.
Container::Container(const std::string& path, Reads reads)
    : file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
{
    silenceFfmpeg();
    struct stat status {};
    if (!file.isOpen() || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw MediaError("not a readable regular file");
    openInput(reads == Reads::onward ? inputBufferSize : glancingBufferSize, &file, readBytes,
              seekBytes);
    openFormat(aliasFor(path));
    if (hasSpoiledClock()) {
        // The edit lists then leave out all but the first packets.
        avio_seek(input.get(), 0, SEEK_SET);
        openFormat(aliasFor(path), true);
        mendTrackClocks();
    }
    headerSufficed = headerSuffices();
    if (!headerSufficed)
        checked(avformat_find_stream_info(context.get(), nullptr));
}

// Its packets are only looked at, which needs no look at the streams' data first.
Container::Container(const Container& whole, std::unique_ptr<FileSplice> joined)
    : file(dup(whole.file.get())), splice(std::move(joined))
{
    if (!file.isOpen())
        throw MediaError("cannot read the file again");
    splice->descriptor = file.get();
    // It cannot seek, and so FFmpeg does not look for the parts of the file beyond.
    openInput(glancingBufferSize, splice.get(), readSpliced, nullptr);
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
}

Container::~Container() = default;

std::unique_ptr<Container> Container::lastClustersOfUnindexedMatroska(size_t clusters) const
{
    if (!isFormat("matroska") || !canSeek())
        return nullptr;
    const int descriptor = file.get();
    const ReadAt read = [descriptor](int64_t place, std::span<uint8_t> into) -> size_t {
        const ssize_t count = pread(descriptor, into.data(), into.size(), place);
        return count > 0 ? static_cast<size_t>(count) : 0;
    };
    const int64_t fileSize = size();
    const std::optional<MatroskaLayout> layout = readMatroskaLayout(read, fileSize);
    // An index at the front of a file cut short lists clusters that it lacks.
    const AVStream* video = stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* guide = video ? video : stream(AVMEDIA_TYPE_AUDIO);
    if (!layout || !guide || (layout->indexed && !listsPacketsBeyondEnd(*guide)))
        return nullptr;
    const std::vector<int64_t> found =
        findClustersFromEnd(read, fileSize, *layout, clusters,
                            std::max(smallestClusterSearch, fileSize / clusterSearchShare));
    if (found.size() < clusters)
        return nullptr;
    auto joined = std::make_unique<FileSplice>();
    joined->stretches = {{0, layout->firstCluster}, {found.back(), fileSize - found.back()}};
    try {
        return std::unique_ptr<Container>(new Container(*this, std::move(joined)));
    } catch (const MediaError&) {
        return nullptr;
    }
}

ReadAt Container::bytes() const
{
    const int descriptor = file.get();
    return [descriptor](int64_t place, std::span<uint8_t> into) -> size_t {
        const ssize_t count = pread(descriptor, into.data(), into.size(), place);
        return count > 0 ? static_cast<size_t>(count) : 0;
    };
}

std::vector<double> Container::lastClusterTimesOfUnindexedMatroska(size_t clusters) const
{
    const AVStream* video = stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* guide = video ? video : stream(AVMEDIA_TYPE_AUDIO);
    if (!isFormat("matroska") || !canSeek() || !guide)
        return {};
    const int descriptor = file.get();
    const ReadAt read = [descriptor](int64_t place, std::span<uint8_t> into) -> size_t {
        const ssize_t count = pread(descriptor, into.data(), into.size(), place);
        return count > 0 ? static_cast<size_t>(count) : 0;
    };
    const int64_t fileSize = size();
    const std::optional<MatroskaLayout> layout = readMatroskaLayout(read, fileSize);
    if (!layout || (layout->indexed && !listsPacketsBeyondEnd(*guide)))
        return {};
    std::vector<double> times;
    for (const int64_t place :
         findClustersFromEnd(read, fileSize, *layout, clusters,
                             std::max(smallestClusterSearch, fileSize / clusterSearchShare))) {
        const std::optional<uint64_t> timecode = clusterTimecodeAt(read, place);
        if (!timecode)
            break;
        times.push_back(static_cast<double>(*timecode) * av_q2d(guide->time_base));
    }
    return times;
}

void Container::openInput(int bufferSize, void* source, ReadPart read, SeekPart seek)
{
    auto* buffer = static_cast<uint8_t*>(allocated(av_malloc(bufferSize)));
    input.reset(avio_alloc_context(buffer, bufferSize, 0, source, read, nullptr, seek));
    if (!input) {
        av_free(buffer);
        throw std::bad_alloc();
    }
}

void Container::openFormat(const std::string& alias, bool withoutEditLists)
{
    context.reset();
    const AVInputFormat* found = nullptr;
    const int score =
        checked(av_probe_input_buffer2(input.get(), &found, alias.c_str(), nullptr, 0, 0));
    // FFmpeg itself calls a match this weak a likely mistake, as many files hold such bytes, but
    // some bare streams never look more alike. Their names tell them apart. A short MPEG program
    // stream has few packs to show, but its start codes are no bytes of text.
    const bool named = found->extensions && av_match_ext(alias.c_str(), found->extensions);
    const bool fewPacks = std::string_view(found->name) == "mpeg";
    if ((score <= AVPROBE_SCORE_RETRY && !named && !fewPacks) ||
        std::ranges::count(refusedFormats, found->name) > 0)
        throw MediaError("not a media file");

    openFormatAs(*found, alias, withoutEditLists);
}

void Container::openFormatAs(const AVInputFormat& format, const std::string& alias,
                             bool withoutEditLists)
{
    AVFormatContext* opened = allocated(avformat_alloc_context());
    opened->pb = input.get();
    opened->io_open = refuseOtherFile;
    opened->protocol_whitelist = av_strdup("none");
    AVDictionary* options = nullptr;
    if (withoutEditLists)
        av_dict_set(&options, "ignore_editlist", "1", 0);
    const int result = avformat_open_input(&opened, alias.c_str(), &format, &options);
    av_dict_free(&options);
    checked(result);
    context.reset(opened);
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
    const int packets = avformat_index_get_entries_count(&stream);
    if (stream.duration <= 0 || stream.duration == unknownLength)
        return false;
    if (!isFormat("mov") || packets == 0)
        return true;
    const double start =
        stream.start_time == AV_NOPTS_VALUE ? 0 : secondsOf(stream.start_time, stream);
    const double end = start + secondsOf(stream.duration, stream);
    // FFmpeg only reads the index, but asks for a stream that it may change.
    const AVIndexEntry* last =
        avformat_index_get_entry(const_cast<AVStream*>(&stream), packets - 1);
    const double lastPacket = secondsOf(last->timestamp, stream);
    return end > lastPacket && end - lastPacket <= longestLastPacket;
}

// One damaged field of an MP4 track, its time scale or the spacing of its samples, can spread its
// seconds of packets over days. The film's own length, in a box of its own, tells what the track
// covers: its clock becomes the one that makes its packets as long as the film, or where no clock
// can, its packets are spread evenly over its length.
namespace {

double filmSeconds(const AVFormatContext& context)
{
    return static_cast<double>(context.duration) / AV_TIME_BASE;
}

// How many ticks of its clock the track's packets cover, where that is far more than the film.
std::optional<double> spoiledTicks(const AVStream& stream, double film)
{
    const int packets = avformat_index_get_entries_count(&stream);
    if (film <= 0 || packets < 2 || stream.duration == unknownLength)
        return std::nullopt;
    auto& indexed = const_cast<AVStream&>(stream);
    const int64_t first = avformat_index_get_entry(&indexed, 0)->timestamp;
    const int64_t last = avformat_index_get_entry(&indexed, packets - 1)->timestamp;
    // The last packet lasts as long as the others on average.
    const double ticks = static_cast<double>(last - first) * packets / (packets - 1);
    if (ticks <= 0 || ticks * av_q2d(stream.time_base) <= spoiledClockFactor * film)
        return std::nullopt;
    return ticks;
}

// Where another track covers as long, or a track of sound counts its time in samples, it is the
// film's own length that is damaged.
bool borneOutByOthers(const AVStream& stream, const AVFormatContext& context)
{
    const auto seconds = [](const AVStream& track) {
        const int packets = avformat_index_get_entries_count(&track);
        if (packets < 2)
            return 0.0;
        auto& indexed = const_cast<AVStream&>(track);
        const int64_t first = avformat_index_get_entry(&indexed, 0)->timestamp;
        const int64_t last = avformat_index_get_entry(&indexed, packets - 1)->timestamp;
        return secondsOf(last - first, track) * packets / (packets - 1);
    };
    const auto agree = [](double a, double b) { return std::abs(a - b) <= 0.1 * std::max(a, b); };
    const double mine = seconds(stream);
    // A track of sound whose clock ticks a sample at a time.
    const AVCodecParameters& coding = *stream.codecpar;
    if (coding.codec_type == AVMEDIA_TYPE_AUDIO && coding.sample_rate > 1 &&
        av_cmp_q(stream.time_base, AVRational{1, coding.sample_rate}) == 0)
        return true;
    return std::ranges::any_of(
        std::span(context.streams, context.nb_streams),
        [&](const AVStream* other) { return other != &stream && agree(mine, seconds(*other)); });
}

} // namespace

bool Container::hasSpoiledClock() const
{
    return isFormat("mov") &&
           std::ranges::any_of(std::span(context->streams, context->nb_streams),
                               [&](const AVStream* stream) {
                                   return spoiledTicks(*stream, filmSeconds(*context)) &&
                                          !borneOutByOthers(*stream, *context);
                               });
}

void Container::mendTrackClocks()
{
    const double film = filmSeconds(*context);
    for (AVStream* stream : std::span(context->streams, context->nb_streams)) {
        const std::optional<double> ticks = spoiledTicks(*stream, film);
        if (!ticks)
            continue;
        const int packets = avformat_index_get_entries_count(stream);
        // A lost time scale: FFmpeg counts a tick a second.
        const AVRational tick = av_d2q(film / *ticks, INT_MAX);
        if (tick.num > 0 && std::abs(av_q2d(tick) * *ticks - film) < longestLastPacket) {
            stream->time_base = tick;
            stream->duration = static_cast<int64_t>(*ticks);
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                stream->avg_frame_rate = stream->r_frame_rate = av_d2q(packets / film, INT_MAX);
            continue;
        }
        // Where the track's own length is the film's, only the spacing of its samples is spoiled.
        if (stream->duration > 0 &&
            std::abs(secondsOf(stream->duration, *stream) - film) <= longestLastPacket) {
            const int64_t first = avformat_index_get_entry(stream, 0)->timestamp;
            // FFmpeg hands out its index as constant, but it is its own array of the packets.
            for (int packet = 0; packet < packets; ++packet)
                const_cast<AVIndexEntry*>(avformat_index_get_entry(stream, packet))->timestamp =
                    first + stream->duration * packet / packets;
        }
    }
}

bool Container::listsPacketsBeyondEnd(const AVStream& stream) const
{
    const int packets = avformat_index_get_entries_count(&stream);
    if (packets == 0)
        return false;
    const AVIndexEntry* last =
        avformat_index_get_entry(const_cast<AVStream*>(&stream), packets - 1);
    return last->pos + last->size > size();
}

std::optional<double> Container::lastHeldPacketTime(const AVStream& stream) const
{
    const int packets = avformat_index_get_entries_count(&stream);
    const int64_t fileSize = size();
    auto& indexed = const_cast<AVStream&>(stream);
    for (int packet = packets - 1; packet >= 0; --packet) {
        const AVIndexEntry* entry = avformat_index_get_entry(&indexed, packet);
        if (entry->pos + entry->size <= fileSize) {
            if (packet == packets - 1)
                return std::nullopt;
            return secondsOf(entry->timestamp, stream);
        }
    }
    return std::nullopt;
}

namespace {

int64_t littleEndian32(const uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | int64_t{bytes[3]} << 24;
}

} // namespace

std::optional<Container::CutAvi> Container::cutAvi() const
{
    if (!isFormat("avi"))
        return std::nullopt;
    const int64_t fileSize = size();
    // A file over a gigabyte goes on in further RIFF chunks, each with a list of its own. Only the
    // heads of the chunks are read.
    uint8_t head[12];
    const auto readHead = [&](int64_t place) {
        return place + 12 <= fileSize && pread(file.get(), head, sizeof head, place) == sizeof head;
    };
    for (int64_t riff = 0; readHead(riff) && std::memcmp(head, "RIFF", 4) == 0;) {
        const int64_t riffEnd = riff + 8 + littleEndian32(head + 4);
        for (int64_t chunk = riff + 12; chunk < std::min(riffEnd, fileSize) && readHead(chunk);) {
            const int64_t chunkEnd = chunk + 8 + littleEndian32(head + 4);
            if (std::memcmp(head, "LIST", 4) == 0 && std::memcmp(head + 8, "movi", 4) == 0) {
                const int64_t listStart = chunk + 12;
                if (chunkEnd <= fileSize)
                    break;
                if (riff > 0)
                    return CutAvi{};
                return CutAvi{static_cast<double>(fileSize - listStart) /
                              static_cast<double>(chunkEnd - listStart)};
            }
            chunk = chunkEnd + (chunkEnd & 1);
        }
        riff = riffEnd + (riffEnd & 1);
    }
    return std::nullopt;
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
    for (AVStream* other : std::span(context->streams, context->nb_streams))
        other->discard = other == &wanted ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
}

bool Container::read(AVPacket& packet)
{
    av_packet_unref(&packet);
    for (int attempt = 0; attempt < mostFailedReads; ++attempt) {
        const int result = av_read_frame(context.get(), &packet);
        if (result >= 0 || result == AVERROR_EOF)
            return result >= 0;
    }
    return false;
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
    const int64_t ticks = ticksOf(seconds, guide);
    const int anyPacket = landing == Landing::anyPacket ? AVSEEK_FLAG_ANY : 0;
    if (av_seek_frame(context.get(), guide.index, ticks, AVSEEK_FLAG_BACKWARD | anyPacket) < 0)
        return false;
    if (std::string_view(context->iformat->name) == "mpeg")
        skipTornFrame();
    return true;
}

// Where a format has no seek of its own, FFmpeg reads all packets up to the time. Told to be fast,
// the formats whose packets come at a steady rate compute the place from their header.
bool Container::seekComputed(const AVStream& stream, double seconds)
{
    if (!context->iformat->read_seek)
        return false;
    context->flags |= AVFMT_FLAG_FAST_SEEK;
    const bool sought = av_seek_frame(context.get(), stream.index, ticksOf(seconds, stream),
                                      AVSEEK_FLAG_BACKWARD) >= 0;
    context->flags &= ~AVFMT_FLAG_FAST_SEEK;
    return sought;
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
    const AVIndexEntry* key =
        avformat_index_get_entry_from_timestamp(&stream, ticksOf(to, stream), AVSEEK_FLAG_BACKWARD);
    return key && secondsOf(key->timestamp, stream) <= from;
}
