#include "imports/korva/matroska_tail.h"
#include "imports/korva/container.h"
#include "imports/korva/matroska_layout.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// So far before the end of a Matroska file its last clusters are looked for: FFmpeg writes clusters
// of at most 5 MB, and other writers as a rule of at most 5 s. Beyond, the file is read through.
constexpr int64_t smallestClusterSearch = 16'000'000;
constexpr int64_t clusterSearchShare = 10;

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

std::unique_ptr<Container> Container::lastClustersOfUnindexedMatroska(size_t clusters) const
{
    if (!isFormat("matroska") || !canSeek())
        return nullptr;
    const ReadAt read = readingFrom(file.get());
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
