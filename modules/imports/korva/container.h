#pragma once

#include "imports/korva/matroska_layout.h"
#include "imports/korva/stream_clock.h"
#include "media/ffmpeg.h"
#include "media/file_handle.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stretches of a file, read one after the other as if they were one.
struct FileSplice;

// A file as FFmpeg reads it: to its end, or to `end` where that comes first.
struct HeldFile {
    const FileHandle* file = nullptr;
    int64_t end = INT64_MAX;
};

// The packets of one regular local file. FFmpeg never learns the file's name and can open nothing
// else, so neither a name nor a file's content can lead to a URL, a playlist or a pattern.
class Container {
public:
    // Reading on fills a large buffer at a time, as decoders do; looks here and there, as at the
    // heads of a fragmented file's fragments, waste less of a small one.
    enum class Reads { onward, glances };
    // Throws MediaError for what is not such a file, or not media.
    explicit Container(const std::string& path, Reads reads = Reads::onward);
    ~Container();

    const AVFormatContext& format() const { return *context; }
    // True when the streams are known from the file's header, without a look at their data.
    bool describedByHeader() const { return headerSufficed; }
    // True when the header gives the stream a length that its packets may be taken to bear out.
    bool declaresLength(const AVStream& stream) const;
    bool holdsOnePicture() const;
    // True when the index that the header gives ends with packets that the file, cut short, lacks.
    bool listsPacketsBeyondEnd(const AVStream& stream) const;
    // For a file cut short whose index lists packets beyond its end, the time of the stream's last
    // packet that it holds.
    std::optional<double> lastHeldPacketTime(const AVStream& stream) const;
    // Where the index of the stream's packets lists them to the end of the file, as the tables of
    // MP4 and the index of AVI do, the time from which a look at the tail reads the last that the
    // file holds: a few packets before the last where every packet is listed, else the last key
    // frame. None where the index does not reach near the end.
    std::optional<double> listedTailStart(const AVStream& stream) const;
    // An AVI file whose list of packets runs on beyond its end, as one cut short, has lost the
    // index that follows it. Where the cut falls in the first list, whose packets the header
    // counts, the share of the list's bytes that it holds is known.
    struct CutAvi {
        std::optional<double> heldShare;
    };
    std::optional<CutAvi> cutAvi() const;
    // An MXF file that ends before the footer partition that its header places. Its index lies
    // in the footer, and FFmpeg stamps the packets after a seek by where it sought, whatever they
    // hold, so that a file cut short seems to hold all that its header says.
    bool isCutMxf() const;
    // For a Matroska file that holds no index of its clusters, as one cut short or written as a
    // stream, FFmpeg would read every cluster to find the last; in one whose index lists only
    // some key frames, a seek to near the end reads all from the last of those. Here the file's
    // header joined to its last `clusters` is opened on its own, with the same streams, and their
    // packets tell where the streams end. Null for other files, and where there are not as many
    // to be found.
    std::unique_ptr<Container> lastMatroskaClusters(size_t clusters) const;
    // The places of those clusters, the last first; none where they are not found. Only those that
    // a walk from the last that the index lists reaches where `walkedOnly`, which ends with the
    // file: a search from the end passes over a last cluster whose time is damaged.
    std::vector<MatroskaCluster> lastMatroskaClusterPlaces(size_t clusters,
                                                           bool walkedOnly = false) const;
    // The blocks of a Matroska file's first cluster, and of the cluster at that place, by their
    // heads; nothing for another file, or where no cluster is there.
    std::optional<std::vector<MatroskaBlock>> firstMatroskaBlocks() const;
    std::optional<std::vector<MatroskaBlock>> matroskaBlocksAt(int64_t cluster) const;
    // True for a Matroska file whose first cluster is its last.
    bool holdsOneMatroskaCluster() const;
    // True for a Matroska file that holds no index of its clusters that FFmpeg can read.
    bool lacksMatroskaIndex() const;
    // Reads the file's own bytes, wherever FFmpeg is in it.
    ReadAt bytes() const;
    // Whether FFmpeg's name of the format begins so.
    bool isFormat(std::string_view name) const;
    // True for a bare stream, whose times are counted from the lengths of its packets.
    bool timesCounted() const { return context->iformat->flags & AVFMT_GENERIC_INDEX; }

    // The stream of that type to use, or null. Cover art is no video.
    AVStream* stream(AVMediaType type) const;
    // From now on other streams' packets are passed over as cheaply as the format allows.
    void readOnly(const AVStream& wanted);

    // False at the end, and where the file is too damaged to go on.
    bool read(AVPacket& packet);

    // Otherwise the only way back is to open the file again.
    bool canSeek() const;
    // Where a seek may land: for a look at the packets' times, a packet that cannot be decoded
    // without those before it will do, and spares the read from the key frame before it.
    enum class Landing { keyFrame, anyPacket };
    // Goes near that time, as a rule before it. Only the packets tell where it really landed.
    bool seek(const AVStream& stream, double seconds, Landing landing = Landing::keyFrame);
    // A seek to that time that the format computes from its header, without reading packets.
    bool seekComputed(const AVStream& stream, double seconds);
    // True where FFmpeg finds a time by halving the file, reading some of it at each step, as in a
    // broadcast or program stream, which has no index.
    bool seeksByHalves() const;
    // Goes to that place in the file, from which the next packet that begins is read.
    bool seekToByte(int64_t place);
    int64_t size() const { return avio_size(context->pb); }
    // True when the file's index shows that a seek to `to` would start no later than `from`.
    bool lacksKeyFrameBetween(AVStream& stream, double from, double to) const;
    // A time of FFmpeg's index of the stream, as its packets come: on the mended clock where the
    // header spoiled it.
    int64_t packetTicksOf(const AVStream& stream, int64_t indexTicks) const;
    // True where the header spoiled the stream's clock, whose packets are then read without the
    // edit lists: as one stretch.
    bool mendsClockOf(const AVStream& stream) const;

    // The length of a tick of the stream's times: its time base, unless a damaged header spoiled
    // its clock, whose correction this file holds. The stream is one of this file's.
    AVRational tick(const AVStream& stream) const;
    // Times in this plug-in are seconds on the file's own clock, which need not start at zero.
    double secondsOf(int64_t ticks, const AVStream& stream) const
    {
        return static_cast<double>(ticks) * av_q2d(tick(stream));
    }
    // The usual number of pictures a second: that of the mended clock, where there is one.
    double frameRateOf(const AVStream& stream) const;

private:
    struct ReleaseInput {
        void operator()(AVIOContext* input) const;
    };

    using InputPtr = std::unique_ptr<AVIOContext, ReleaseInput>;
    using ContextPtr = std::unique_ptr<AVFormatContext, ReleaseWith<avformat_close_input>>;
    struct Mended;

    Container(const Container& whole, std::unique_ptr<FileSplice> joined);

    using ReadPart = int (*)(void* source, uint8_t* buffer, int size);
    using SeekPart = int64_t (*)(void* source, int64_t offset, int whence);
    static InputPtr openInput(int bufferSize, void* source, ReadPart read, SeekPart seek);
    // A decoder's opening takes the streams' codecs from FFmpeg's look at their data, but leaves
    // their frame rates and lengths to the header and to what the file's facts tell.
    static ContextPtr openContext(AVIOContext& input, const AVInputFormat& format,
                                  const std::string& alias, bool withoutEditLists,
                                  bool forDecoding = false);
    void openFormat(const std::string& alias);
    void openFormatAs(const AVInputFormat& format, const std::string& alias);
    // Where the header spoiled the clock of an MP4 track, the file is opened once more without its
    // edit lists, and the packets of both openings are merged.
    void openMendedTracks(const std::string& alias, int bufferSize);
    bool headerSuffices() const;
    void skipTornFrame();
    std::optional<CutAvi> findCutAvi() const;
    void countSamplesWhereBlocksShow();
    void forgetPacketsBefore();
    // Whether the stream is one of this file's, from either opening of it.
    bool holds(const AVStream& stream) const;
    const TrackClock* clockOf(const AVStream& stream) const;
    TrackClock* clockOf(const AVStream& stream);
    // The stream whose index and packets tell the stream's own.
    AVStream& indexOf(const AVStream& stream) const;
    AVFormatContext& contextOf(const AVStream& stream) const;
    int64_t seekTicksOf(const AVStream& stream, double seconds) const;
    bool readMerged(AVPacket& packet);
    // The other streams of the second opening are passed over, and the side that does not hold
    // the stream is not read.
    void readMergedOnly(const AVStream& wanted);
    // After a seek of the side that reads `guide`, to the time in seconds.
    void seekMerged(const AVStream& guide, double seconds, int anyPacket);
    // False at the end, and where the file is too damaged to go on.
    static bool readFrom(AVFormatContext& context, AVPacket& packet);
    // Read once, where asked for; nothing for a file that is no Matroska.
    const std::optional<MatroskaLayout>& matroskaLayout() const;
    // Where the clusters of a Matroska file without an index give way to bytes that are no part of
    // them, and no cluster follows near the end; none where they do not.
    std::optional<int64_t> matroskaDataEnd() const;
    ReadAt searchReading() const;

    FileHandle file;
    // What FFmpeg reads of it: up to where its data gives way to the space set aside for more, as
    // after a Matroska film cut short, as if the file ended there.
    HeldFile held{&file};
    Reads reads = Reads::glances;
    std::unique_ptr<FileSplice> splice;
    InputPtr input;
    ContextPtr context;
    bool headerSufficed = false;
    // The tracks whose clock the header spoiled, read from the file opened once more.
    std::unique_ptr<Mended> mended;
    // Of sound stamped in its samples on a time base that says otherwise.
    std::vector<TrackClock> sampleClocks;
    // Read to see how the packets are stamped, and handed out before any others.
    std::deque<PacketPtr> peeked;
    mutable std::optional<std::optional<MatroskaLayout>> layoutRead;
    // The walk over an AVI file's chunks takes in all their heads: it is made once.
    mutable std::optional<std::optional<CutAvi>> cutAviFound;
    // What the searches for a Matroska file's last clusters read, by place, up to a bound.
    mutable std::vector<std::pair<int64_t, std::vector<uint8_t>>> searchedWindows;
    mutable int64_t searchedBytes = 0;
};
