#include "imports/korva/matroska_tail.h"
#include "imports/korva/container.h"
#include "imports/korva/matroska_layout.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <unistd.h>
#include <utility>

namespace {

// So far before the end of a Matroska file its last clusters are looked for: FFmpeg writes clusters
// of at most 5 MB, and other writers as a rule of at most 5 s. Beyond, the clusters of a file
// without an index are walked over from the first.
constexpr int64_t clusterSearch = 16'000'000;
// Clusters follow each other within seconds: one far after the one before has a damaged time.
constexpr double longestClusterStep = 10;

uint64_t ticksOfLongestStep(const AVStream& guide)
{
    const double tick = av_q2d(guide.time_base);
    return tick > 0 ? static_cast<uint64_t>(longestClusterStep / tick) : UINT64_MAX;
}
// As much of what the search read as is kept for the reading of the last clusters.
constexpr int64_t mostKept = 8'000'000;

constexpr uint8_t voidId = 0xEC;
constexpr size_t voidHeadSize = 9;

// A Void element of that length, with a size of eight bytes, from `offset` on.
ssize_t readBlank(int64_t length, int64_t offset, std::span<uint8_t> into)
{
    std::array<uint8_t, voidHeadSize> head{voidId, 0x01};
    auto content = static_cast<uint64_t>(length) - voidHeadSize;
    for (size_t byte = voidHeadSize - 1; byte >= 2; --byte, content >>= 8)
        head[byte] = static_cast<uint8_t>(content);
    for (size_t at = 0; at < into.size(); ++at) {
        const auto place = static_cast<size_t>(offset) + at;
        into[at] = place < voidHeadSize ? head[place] : 0;
    }
    return static_cast<ssize_t>(into.size());
}

ssize_t readFile(const FileSplice& splice, int64_t place, std::span<uint8_t> into)
{
    const int64_t kept = place - splice.keptStart;
    if (kept >= 0 && kept < std::ssize(splice.kept)) {
        const auto count = std::min<size_t>(into.size(), splice.kept.size() - kept);
        std::copy_n(splice.kept.begin() + kept, count, into.begin());
        return static_cast<ssize_t>(count);
    }
    return pread(splice.descriptor, into.data(), into.size(), place);
}

} // namespace

namespace {

// What the search read from `start` to the end, where it read all of that.
void keepSearched(FileSplice& splice,
                  const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& searched,
                  int64_t start, int64_t end)
{
    std::vector<uint8_t> kept(static_cast<size_t>(end - start));
    // Where the windows have filled it so far, from the end back.
    int64_t filledFrom = end;
    for (const auto& [place, bytes] : searched) {
        const int64_t from = std::max(place, start);
        const int64_t to = std::min(place + std::ssize(bytes), end);
        if (from >= to || to < filledFrom)
            return;
        std::copy(bytes.begin() + (from - place), bytes.begin() + (to - place),
                  kept.begin() + (from - start));
        filledFrom = std::min(filledFrom, from);
        if (filledFrom == start)
            break;
    }
    if (filledFrom != start)
        return;
    splice.keptStart = start;
    splice.kept = std::move(kept);
}

} // namespace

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
        const ssize_t count = stretch.blank
                                  ? readBlank(stretch.length, offset, {buffer, wanted})
                                  : readFile(splice, stretch.start + offset, {buffer, wanted});
        if (count < 0)
            return AVERROR(errno);
        if (count == 0)
            break;
        splice.place += count;
        return static_cast<int>(count);
    }
    return AVERROR_EOF;
}

const std::optional<MatroskaLayout>& Container::matroskaLayout() const
{
    if (!layoutRead)
        layoutRead = isFormat("matroska") && canSeek()
                         ? readMatroskaLayout(readingFrom(file.get()), size())
                         : std::nullopt;
    return *layoutRead;
}

bool Container::holdsOneMatroskaCluster() const
{
    const std::optional<MatroskaLayout>& read = matroskaLayout();
    return read && read->oneCluster;
}

bool Container::lacksMatroskaIndex() const
{
    const std::optional<MatroskaLayout>& read = matroskaLayout();
    return read && !read->indexed;
}

std::optional<std::vector<MatroskaBlock>> Container::firstMatroskaBlocks() const
{
    const std::optional<MatroskaLayout>& layout = matroskaLayout();
    if (!layout)
        return std::nullopt;
    return matroskaBlocksAt(layout->firstCluster);
}

std::optional<std::vector<MatroskaBlock>> Container::matroskaBlocksAt(int64_t cluster) const
{
    // More than a cluster holds as a rule.
    constexpr size_t mostBlocks = 20'000;
    if (!matroskaLayout())
        return std::nullopt;
    return readClusterBlocks(readingFrom(file.get()), size(), cluster, mostBlocks);
}

std::unique_ptr<Container> Container::lastMatroskaClusters(size_t clusters) const
{
    const std::vector<MatroskaCluster> found = lastMatroskaClusterPlaces(clusters);
    if (found.size() < clusters)
        return nullptr;
    const std::optional<MatroskaLayout>& layout = matroskaLayout();
    const int64_t fileSize = size();
    // The header, but for its attachments, which may be large, and the last clusters.
    auto joined = std::make_unique<FileSplice>();
    int64_t header = 0;
    for (const auto& [start, end] : layout->attachments) {
        if (end - start < static_cast<int64_t>(voidHeadSize))
            continue;
        joined->stretches.push_back({header, start - header});
        joined->stretches.push_back({start, end - start, true});
        header = end;
    }
    joined->stretches.push_back({header, layout->firstCluster - header});
    joined->stretches.push_back({found.back().place, fileSize - found.back().place});
    keepSearched(*joined, searchedWindows, found.back().place, fileSize);
    try {
        return std::unique_ptr<Container>(new Container(*this, std::move(joined)));
    } catch (const MediaError&) {
        return nullptr;
    }
}

// The windows that a search for the last clusters read are kept, up to a bound, and not read again
// by the next search.
ReadAt Container::searchReading() const
{
    return [this, read = readingFrom(file.get())](int64_t place, std::span<uint8_t> into) {
        const auto kept = std::ranges::find_if(searchedWindows, [&](const auto& window) {
            return window.first == place && window.second.size() == into.size();
        });
        if (kept != searchedWindows.end()) {
            std::ranges::copy(kept->second, into.begin());
            return into.size();
        }
        const size_t count = read(place, into);
        searchedBytes += static_cast<int64_t>(count);
        if (searchedBytes <= mostKept)
            searchedWindows.emplace_back(place,
                                         std::vector<uint8_t>(into.begin(), into.begin() + count));
        return count;
    };
}

// Where a file cut short is followed by the rest of the space that was set aside for it, its end
// holds no cluster: the clusters are walked over from the first by their heads, up to where the
// bytes are no longer parts of a segment's. Junk between clusters, which FFmpeg passes over, leaves
// clusters near the end.
std::optional<int64_t> Container::matroskaDataEnd() const
{
    const std::optional<MatroskaLayout>& layout = matroskaLayout();
    const AVStream* video = stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* guide = video ? video : stream(AVMEDIA_TYPE_AUDIO);
    if (!layout || layout->indexed || layout->oneCluster || !guide)
        return std::nullopt;
    const ReadAt read = readingFrom(file.get());
    const int64_t fileSize = size();
    const uint64_t longestStep = ticksOfLongestStep(*guide);
    const std::optional<int64_t> junk =
        walkClustersToJunk(read, fileSize, *layout, 1, longestStep).junk;
    if (!junk ||
        !findClustersFromEnd(read, fileSize, *layout, 1, clusterSearch, longestStep).empty())
        return std::nullopt;
    return junk;
}

std::vector<MatroskaCluster> Container::lastMatroskaClusterPlaces(size_t clusters,
                                                                  bool walkedOnly) const
{
    const std::optional<MatroskaLayout>& layout = matroskaLayout();
    if (!layout)
        return {};
    const ReadAt read = readingFrom(file.get());
    const int64_t fileSize = size();
    // An index at the front of a file cut short lists clusters that it lacks. Of a file whose first
    // cluster is its last, reading on from the head reads what a search would find.
    const AVStream* video = stream(AVMEDIA_TYPE_VIDEO);
    const AVStream* guide = video ? video : stream(AVMEDIA_TYPE_AUDIO);
    if (!guide || layout->oneCluster)
        return {};
    // An index that lists the clusters of a file that holds them all tells where the last that it
    // lists begins; the clusters after it are walked over by their heads.
    std::vector<MatroskaCluster> found;
    if (layout->indexed) {
        // The last that the file holds, of one cut short.
        std::optional<int64_t> last;
        for (int entry = avformat_index_get_entries_count(&indexOf(*guide)) - 1;
             entry >= 0 && !last; --entry) {
            const int64_t place = avformat_index_get_entry(&indexOf(*guide), entry)->pos;
            if (place < fileSize)
                last = place;
        }
        if (last)
            found = walkClustersFrom(read, fileSize, *layout, *last, clusters,
                                     ticksOfLongestStep(*guide));
    }
    if (walkedOnly)
        return found;
    // Otherwise the search reads the end of the file backwards, in windows that join.
    if (found.empty())
        found = findClustersFromEnd(searchReading(), fileSize, *layout, clusters, clusterSearch,
                                    ticksOfLongestStep(*guide));
    return found;
}
