/*
 * Holds shared pointers to clips in a vector and finds them by address, so equal content never
 * counts as the same clip. Several methods rely on start order: insertSorted() searches by it,
 * endTime() takes the last clip for the latest, and re-timing compares neighbours only. insertAt()
 * takes the index as given, so its caller must keep that order.
 */
#include "model/object_container.h"

#include "platform/trace.h"

#include <algorithm>

namespace {

auto find(const std::vector<SQClip>& clips, const SQObject* clip)
{
    return std::ranges::find(clips, clip, [](const SQClip& held) { return held.get(); });
}

} // namespace

int SQObjectContainer::append(SQClip clip)
{
    // endTime() must be read before the clip is added. After a last end of 99 the clip starts at
    // 100.
    clip->moveTo(empty() ? SQTimecode(clip->length.wholeRate()) : nextFrame(endTime()));
    items.push_back(std::move(clip));
    return static_cast<int>(items.size()) - 1;
}

void SQObjectContainer::insertSorted(SQClip clip)
{
    // Finds the first clip with a later start, so the cut leaves at least one frame. With starts
    // 0, 50 and 100, a clip from 50 to 120 gets index 2 and ends at 99.
    const auto follower = std::ranges::upper_bound(items, clip->start, {}, &SQObject::start);
    if (follower != items.end())
        clip->cutBefore((*follower)->start);
    insertAt(static_cast<int>(follower - items.begin()), std::move(clip));
}

void SQObjectContainer::insertAt(int index, SQClip clip)
{
    items.insert(items.begin() + index, std::move(clip));
}

void SQObjectContainer::remove(const SQObject& clip)
{
    if (const int index = getObjetNr(clip); index >= 0)
        items.erase(items.begin() + index);
}

void SQObjectContainer::clear()
{
    items.clear();
}

int SQObjectContainer::getObjetNr(const SQObject& clip) const
{
    if (const auto found = find(items, &clip); found != items.end())
        return static_cast<int>(found - items.begin());
    trace("SQObjectContainer :: getObjetNr : Invalid Object!");
    return -1;
}

bool SQObjectContainer::contains(const SQObject& clip) const
{
    return find(items, &clip) != items.end();
}

SQClip SQObjectContainer::next(const SQObject* clip) const
{
    if (!clip)
        return empty() ? nullptr : items.front();
    const auto found = find(items, clip);
    // The distance is 0 for a clip that isn't here and 1 for the last one.
    return items.end() - found > 1 ? found[1] : nullptr;
}

SQClip SQObjectContainer::previous(const SQObject* clip) const
{
    const auto found = find(items, clip);
    return found != items.end() && found != items.begin() ? found[-1] : nullptr;
}

SQTimecode SQObjectContainer::endTime() const
{
    return empty() ? SQTimecode() : items.back()->end;
}

bool SQObjectContainer::hasVideoObject() const
{
    return std::ranges::any_of(items, &SQObject::hasVideo);
}

bool SQObjectContainer::hasAudioObject() const
{
    return std::ranges::any_of(items, &SQObject::hasAudio);
}

bool SQObjectContainer::hasTransitionObject() const
{
    return std::ranges::any_of(items, &SQObject::isTransition);
}

void SQObjectContainer::setProjectFormat(const SQProjectSettings& project)
{
    SQObject* earlier = nullptr;
    for (const SQClip& clip : items) {
        clip->setProjectFormat(project);
        // Start and length are converted separately, so neighbours can come to overlap; both must
        // be at the new rate before they are compared.
        if (earlier)
            separate(*earlier, *clip);
        earlier = clip.get();
    }
}
