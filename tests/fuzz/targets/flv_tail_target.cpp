/*
 * Feeds any bytes to readFlvTail through a callback that records where and how often it reads.
 * After the walk it requires that no place was read twice, that the reads stayed within 2 * 64 =
 * 128 and that the times found are few and ordered. Content without a tail is refused with false,
 * which is no failure.
 */
#include "targets.h"

#include "imports/korva/flv_layout.h"
#include "support/media.h"

#include <algorithm>
#include <set>

namespace {

constexpr int mostTags = 64;
constexpr int64_t farthest = 1 << 20;
// A tag's size field and its head, with the first bytes of its data.
constexpr size_t mostBytesARead = 16;

} // namespace

bool FlvTailTarget::run(const Bytes& content)
{
    const auto size = static_cast<int64_t>(content.size());
    std::set<int64_t> places;
    size_t reads = 0;
    bool again = false;
    const ReadAt read = [&](int64_t place, std::span<uint8_t> into) -> size_t {
        ++reads;
        // Only noted here and required after the walk; insert() tells by its second value whether
        // the place is new.
        again = again || !places.insert(place).second;
        require(place >= 0 && into.size() <= mostBytesARead, "reads are small and in the file");
        if (place >= size)
            return 0;
        // Near the end fewer bytes are given than asked for: at place 90 of 100, a wish for 16
        // yields 10.
        const auto count = std::min<size_t>(into.size(), static_cast<size_t>(size - place));
        std::copy_n(content.begin() + place, count, into.begin());
        return count;
    };
    const std::optional<FlvTail> tail = readFlvTail(read, size, mostTags, farthest);
    require(!again, "each place is read once");
    require(reads <= 2 * mostTags, "the walk stops after so many tags");
    if (!tail)
        return false;
    for (const std::vector<int64_t>* times : {&tail->video, &tail->sound})
        require(times->size() <= 8, "a few times of each kind");
    // Sound comes in the order of its times; pictures in the order of decoding, not of showing.
    require(std::ranges::is_sorted(tail->sound, std::greater()), "the sound's times go back");
    return true;
}

std::vector<Bytes> FlvTailTarget::samples()
{
    return {ffmpeg("-f lavfi -i testsrc2=s=64x48:r=10 -f lavfi -i sine -t 1 -c:v libx264 "
                   "-c:a aac -f flv pipe:1"),
            ffmpeg("-f lavfi -i sine -t 1 -c:a libmp3lame -f flv pipe:1")};
}
