/*
 * Runs the layout readers for Matroska, RIFF, MXF and framed sound over any bytes and requires
 * that their answers fit the file. Each run wraps the content in a Reading, whose callback counts
 * the bytes handed out, so that a reader going over the same bytes again and again exceeds its
 * budget. The count only grows, so a later step is measured from a value saved before it. A run
 * returns whether the content was recognised, and samples() makes small files with ffmpeg that
 * should be.
 */
#include "targets.h"

#include "imports/korva/matroska_layout.h"
#include "imports/korva/mxf_layout.h"
#include "imports/korva/riff_layout.h"
#include "imports/korva/sound_frames_layout.h"
#include "support/media.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes as a file, which counts what is read of it.
struct Reading {
    explicit Reading(const Bytes& content) : content(content) {}

    ReadAt reader()
    {
        // The callback keeps a pointer to this Reading, which therefore must stay in place for as
        // long as the callback is used.
        return [this](int64_t place, std::span<uint8_t> into) -> size_t {
            // A place outside the file gives no bytes and adds nothing to the count, so the
            // budgets limit bytes and not calls.
            if (place < 0 || place >= size() || into.empty())
                return 0;
            const size_t count = std::min(into.size(), content.size() - static_cast<size_t>(place));
            std::memcpy(into.data(), content.data() + place, count);
            read += count;
            return count;
        };
    }
    int64_t size() const { return static_cast<int64_t>(content.size()); }

    // Only a reference, so the bytes must outlive the Reading.
    const Bytes& content;
    int64_t read = 0;
};

// A few small files of the kind, as ffmpeg writes them.
std::vector<Bytes> filesMadeBy(const std::vector<std::string>& makings, const std::string& name)
{
    std::vector<Bytes> files;
    // All makings write to the same name, so each file is read before the next one replaces it.
    for (const std::string& making : makings) {
        ffmpeg(making + " " + name);
        files.push_back(readFile(name).value());
    }
    return files;
}

// Ten seconds in Matroska's usual ticks of a millisecond.
constexpr uint64_t longestStep = 10'000;

// The identifier of a Matroska cluster begins at that place.
bool clusterBeginsAt(const Bytes& content, int64_t place)
{
    constexpr uint8_t clusterId[] = {0x1F, 0x43, 0xB6, 0x75};
    // The bounds are tested first, so that the comparison does not run past the end for a place in
    // the last three bytes.
    return place >= 0 && place + 4 <= std::ssize(content) &&
           std::equal(std::begin(clusterId), std::end(clusterId), content.begin() + place);
}

// Ends in a space so that the codec options can be appended directly.
const std::string smallFilm = "-f lavfi -i testsrc=s=32x24:r=10 -f lavfi -i sine=r=8000 -t 2 ";

} // namespace

bool MatroskaLayoutTarget::run(const Bytes& content)
{
    Reading file(content);
    const std::optional<MatroskaLayout> layout = readMatroskaLayout(file.reader(), file.size());
    if (!layout)
        return false;
    // Place 0 is ruled out for a cluster here, which lets the loop over the blocks further down
    // use 0 for a walk that found none.
    require(layout->firstCluster > 0 && layout->firstCluster < file.size(),
            "the first cluster lies within the file");
    require(file.read <= 2 * file.size() + 16 * 1024, "the header is read about once");
    for (size_t part = 0; part < layout->attachments.size(); ++part) {
        const auto [start, end] = layout->attachments[part];
        // The end of an attachment is exclusive: (100, 200) and (200, 300) may touch, but (100,
        // 200) and (199, 300) overlap and fail, as does an empty one.
        require(start < end && end <= layout->firstCluster &&
                    (part == 0 || layout->attachments[part - 1].second <= start),
                "the attachments lie in order in the header");
    }
    const int64_t before = file.read;
    const std::vector<MatroskaCluster> clusters =
        findClustersFromEnd(file.reader(), file.size(), *layout, 3, file.size(), longestStep);
    require(clusters.size() <= 3, "no more clusters than asked for");
    for (size_t cluster = 0; cluster < clusters.size(); ++cluster) {
        const int64_t place = clusters[cluster].place;
        require(place >= layout->firstCluster && place < file.size(),
                "the clusters lie after the header");
        // Going back through the file, places must fall while timecodes may stay equal. The order
        // is tested before the difference is taken, so that it cannot be negative. After 12000 a
        // timecode of 2000 passes with a step of 10000, but 1999 does not.
        require(cluster == 0 ||
                    (place < clusters[cluster - 1].place &&
                     clusters[cluster].timecode <= clusters[cluster - 1].timecode &&
                     clusters[cluster - 1].timecode - clusters[cluster].timecode <= longestStep),
                "the last first, each following the one before");
        require(clusterBeginsAt(content, place), "a cluster begins there");
    }
    require(file.read - before <= 2 * file.size() + 1024, "the clusters are looked for once");
    const int64_t beforeWalk = file.read;
    const std::vector<MatroskaCluster> walked =
        walkClustersFrom(file.reader(), file.size(), *layout, layout->firstCluster, 3, longestStep);
    require(walked.size() <= 3, "no more clusters walked to than asked for");
    // The same order of places as above, last first, but the timecodes are not compared here.
    for (size_t cluster = 0; cluster < walked.size(); ++cluster) {
        const int64_t place = walked[cluster].place;
        require(place >= layout->firstCluster && place < file.size() &&
                    (cluster == 0 || place < walked[cluster - 1].place),
                "the clusters walked to lie after the header, the last first");
        require(clusterBeginsAt(content, place), "a cluster begins where the walk went");
    }
    // A head takes two bytes at least, and a look at each takes in as much as a cluster's.
    require(file.read - beforeWalk <= 32 * file.size() + 1024, "each head is walked over once");
    const int64_t beforeJunkWalk = file.read;
    const WalkedClusters toJunk =
        walkClustersToJunk(file.reader(), file.size(), *layout, 3, longestStep);
    require(toJunk.last.size() <= 3, "no more clusters walked to than asked for");
    // The junk is optional. Where clusters were found it must lie beyond the newest, which is at
    // the front; without any, only the bounds of the file count.
    require(!toJunk.junk || (*toJunk.junk >= layout->firstCluster && *toJunk.junk < file.size() &&
                             (toJunk.last.empty() || *toJunk.junk > toJunk.last.front().place)),
            "the junk lies after the last cluster walked to, within the file");
    // Claimed in one direction only: when the walk from the first cluster found nothing, the walk
    // to the junk may still have found some.
    require(walked.empty() ||
                (!toJunk.last.empty() && toJunk.last.front().place == walked.front().place),
            "a walk that reached the end unhindered finds the same last cluster");
    require(file.read - beforeJunkWalk <= 32 * file.size() + 1024, "each head is walked over once");
    // Tries the first cluster and the last one walked to, which are the same in a file with one
    // cluster. Without a walked cluster it tries place 0, where the reader may answer with
    // nothing.
    for (const int64_t cluster : {layout->firstCluster, walked.empty() ? 0 : walked[0].place}) {
        const int64_t beforeBlocks = file.read;
        const std::optional<std::vector<MatroskaBlock>> blocks =
            readClusterBlocks(file.reader(), file.size(), cluster, 1000);
        if (!blocks)
            continue;
        require(blocks->size() <= 1000, "no more blocks than asked for");
        for (size_t block = 0; block < blocks->size(); ++block)
            require((*blocks)[block].place > cluster && (*blocks)[block].place < file.size() &&
                        (block == 0 || (*blocks)[block].place > (*blocks)[block - 1].place),
                    "the blocks lie in the file after their cluster's head, in order");
        require(file.read - beforeBlocks <= 32 * file.size() + 1024,
                "each block's head is read once");
    }
    // The header alone decides about acceptance; clusters or blocks that were not found do not
    // make the content refused.
    return true;
}

std::vector<Bytes> MatroskaLayoutTarget::samples()
{
    // Clusters limited to 200 milliseconds give the two seconds several of them, so that searching
    // from the end has more than the three it asks for. The others reserve room for an index and
    // write as for a live stream.
    return filesMadeBy({smallFilm + "-c:v mpeg4 -c:a pcm_s16le -cluster_time_limit 200",
                        smallFilm + "-c:v mpeg4 -c:a pcm_s16le -reserve_index_space 2000",
                        smallFilm + "-c:v mpeg4 -c:a pcm_s16le -live 1 -f matroska"},
                       "sample.mkv");
}

bool RiffLayoutTarget::run(const Bytes& content)
{
    Reading file(content);
    const std::vector<RiffPacketList> lists = readRiffPacketLists(file.reader(), file.size());
    require(file.read <= 2 * file.size() + 64, "each head is read about once");
    for (size_t list = 0; list < lists.size(); ++list) {
        require(lists[list].start > lists[list].chunk && lists[list].start <= file.size(),
                "a list begins within its chunk and the file");
        // In RIFF a list's size counts from its four-byte type, and the content starts after that
        // type. A list at 100 has its type at 108 and its content at 112, so a declared size of 0
        // ends at 108, which is start - 4.
        require(lists[list].declaredEnd >= lists[list].start - 4, "a list ends after its head");
        require(list == 0 || lists[list].chunk > lists[list - 1].chunk, "the lists in order");
        // A declared end beyond the file is accepted for the last list alone, as in a recording
        // that was cut off.
        require(list + 1 == lists.size() || lists[list].declaredEnd <= file.size(),
                "only the last runs beyond the end");
    }
    const int64_t before = file.read;
    if (const std::optional<RiffPackets> packets = countRiffPackets(file.reader(), file.size())) {
        require(packets->held.size() == packets->streams.size() && !packets->streams.empty(),
                "a count for each stream that the header tells");
        int64_t chunks = 0;
        int64_t bytes = 0;
        for (const RiffPackets::Held& held : packets->held) {
            require(held.filled <= held.throughLastFilled && held.throughLastFilled <= held.chunks,
                    "the chunks that hold bytes are among those counted");
            chunks += held.chunks;
            bytes += held.bytes;
        }
        // A chunk's head takes eight bytes, so ten chunks with 1000 bytes need at least 1080 in
        // the file. The sum runs over all streams, so a chunk counted for two of them can exceed
        // it.
        require(8 * chunks + bytes <= file.size(), "each chunk's head and bytes counted once");
    }
    require(file.read - before <= 4 * file.size() + 64 * 1024, "each head is read about once");
    return !lists.empty();
}

std::vector<Bytes> RiffLayoutTarget::samples()
{
    return filesMadeBy(
        {smallFilm + "-c:v mpeg4 -c:a pcm_s16le", smallFilm + "-c:v mpeg4 -c:a libmp3lame"},
        "sample.avi");
}

bool MxfLayoutTarget::run(const Bytes& content)
{
    Reading file(content);
    const std::optional<int64_t> footer = readMxfFooterPlace(file.reader(), file.size());
    // A fixed budget that does not grow with the file, so looking for the footer's place may not
    // turn into a walk through it.
    require(file.read <= 80 * 1024, "only the head is read");
    require(!footer || *footer > 0, "the footer lies after the header's start");
    const int64_t before = file.read;
    // The tracks of pictures and sound as ffmpeg numbers them, and that of the first element.
    std::vector<uint32_t> tracks = {0x15010500, 0x16010300};
    // The first 12 bytes of an element's 16-byte key; the last four are its track number.
    const uint8_t elementKey[] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02,
                                  0x01, 0x01, 0x0D, 0x01, 0x03, 0x01};
    const auto element =
        std::search(content.begin(), content.end(), std::begin(elementKey), std::end(elementKey));
    // Without a match search() returns the end and the difference is 0. A match closer than 16
    // bytes to the end is a key cut short, which need not tell its track.
    if (content.end() - element >= 16) {
        const std::optional<uint32_t> track =
            mxfElementTrackAt(file.reader(), element - content.begin());
        require(track.has_value(), "an element's key tells its track");
        // May repeat one of the two numbers above. The result is a map by track, so its size still
        // cannot exceed the list's.
        tracks.push_back(*track);
    }
    const std::optional<std::map<uint32_t, MxfElements>> elements =
        countMxfElements(file.reader(), file.size(), tracks);
    // The head once more, and then each triplet's head once, at most 25 bytes of 17 or more.
    require(file.read - before <= 80 * 1024 + 2 * file.size(), "each head is read once");
    if (elements) {
        int64_t count = 0;
        int64_t bytes = 0;
        require(elements->size() <= tracks.size(), "only the tracks asked for");
        for (const auto& [track, held] : *elements) {
            require(held.count >= 0 && held.bytes >= 0, "no negative counts");
            count += held.count;
            bytes += held.bytes;
        }
        // An element takes a key of 16 bytes and at least one byte of length, so ten elements with
        // 500 bytes need at least 670.
        require(17 * count + bytes <= file.size(), "each element's head and bytes counted once");
    }
    // Either finding is enough: a file without a footer's place is accepted when elements were
    // counted.
    return footer.has_value() || (elements && !elements->empty());
}

std::vector<Bytes> MxfLayoutTarget::samples()
{
    return filesMadeBy({"-f lavfi -i testsrc=s=32x24:r=25 -f lavfi -i sine=r=48000 -t 1 -c:v "
                        "mpeg2video -c:a pcm_s16le"},
                       "sample.mxf");
}

bool SoundFramesTarget::run(const Bytes& content)
{
    bool any = false;
    for (const FramedSound kind : {FramedSound::adts, FramedSound::ac3}) {
        // A new Reading for each kind, so that the count starts at 0 and the budget holds for one
        // pass.
        Reading file(content);
        const std::optional<SoundFrames> frames =
            countSoundFrames(file.reader(), file.size(), 0, kind);
        // A frame takes seven bytes at least, of which a head reads seven.
        require(file.read <= file.size() + 7, "each head is read once");
        if (!frames)
            continue;
        require(frames->frames >= 0 && 7 * frames->frames <= file.size(),
                "each frame counted once");
        // An ADTS head can announce up to four blocks of 1024 samples, which makes 4096; an AC-3
        // frame holds at most 1536.
        require(frames->samples >= 0 && frames->samples <= 4096 * frames->frames,
                "no frame holds more samples than its head can tell");
        require(frames->frames == 0 || frames->sampleRate > 0, "the frames tell their rate");
        any = any || frames->frames > 0;
    }
    // The same bytes are tried as both kinds, and frames of one of them are enough.
    return any;
}

std::vector<Bytes> SoundFramesTarget::samples()
{
    const std::string tone = "-f lavfi -i sine=r=44100 -t 1 ";
    std::vector<Bytes> files = filesMadeBy({tone + "-c:a aac -f adts"}, "sample.aac");
    // The loop keeps the returned vector alive until it ends, so its files can be moved out
    // instead of copied.
    for (Bytes& file : filesMadeBy({tone + "-c:a ac3", tone + "-c:a eac3 -ac 6"}, "sample.ac3"))
        files.push_back(std::move(file));
    return files;
}
