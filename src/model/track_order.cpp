/*
 * Derives a pane's tracks from a table of fixed names and the project's number of extra tracks,
 * which follow the fixed ones in index order.
 */
#include "model/track_order.h"

#include <span>

namespace {

std::span<const char* const> fixedNames(TrackKind kind)
{
    static constexpr const char* video[] = {"Va", "Fx", "Vb"};
    static constexpr const char* audio[] = {"Aa", "Ab"};
    // The arrays differ in length, so each needs its own return to become a span.
    if (kind == TrackKind::video)
        return video;
    return audio;
}

} // namespace

int fixedTrackCount(TrackKind kind)
{
    return static_cast<int>(fixedNames(kind).size());
}

int trackCount(TrackKind kind, const SQProjectSettings& settings)
{
    return fixedTrackCount(kind) + settings.extraTracks;
}

std::string trackName(TrackKind kind, int index)
{
    // Video index 3 gives 1, thus "V1"; audio index 2 gives "A1".
    const int extraNumber = index - fixedTrackCount(kind) + 1;
    if (extraNumber < 1)
        return fixedNames(kind)[static_cast<std::size_t>(index)];
    return (kind == TrackKind::video ? 'V' : 'A') + std::to_string(extraNumber);
}

bool isTransitionIndex(TrackKind kind, int index)
{
    return kind == TrackKind::video && index == VideoTrack::transitions;
}

std::optional<int> linkedIndex(TrackKind kind, int otherIndex)
{
    if (otherIndex < 0 || (kind == TrackKind::audio && otherIndex == VideoTrack::transitions))
        return std::nullopt;
    if (otherIndex == 0)
        return 0;
    // The audio pane has no "Fx", so indexes after it differ by one: video 2 pairs with audio 1,
    // video 3 with audio 2.
    return kind == TrackKind::video ? otherIndex + 1 : otherIndex - 1;
}
