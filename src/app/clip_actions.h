#pragma once

#include "app/main_commands.h"
#include "model/object.h"

// What can be done with a clip: through the menu bar to the selection, through the pop-up menu to
// the clip under the pointer.
struct SQClipAction {
    int item;
    int popupItem;
};

constexpr SQClipAction clipActions[] = {
    {Item::cut, PopupItem::cut},
    {Item::copy, PopupItem::copy},
    {Item::remove, PopupItem::remove},
    {Item::libraryPath, PopupItem::libraryPath},
    {Item::clipInfo, PopupItem::clipInfo},
    {Item::motionPath, PopupItem::motionPath},
    {Item::videoEffects, PopupItem::videoEffects},
    {Item::clipProperties, PopupItem::clipProperties},
    {Item::overlay, PopupItem::overlay},
    {Item::detachAudio, PopupItem::detachAudio},
};

inline bool appliesTo(int item, const SQObject& clip, bool onOverlayTrack)
{
    switch (item) {
    case Item::motionPath:
    case Item::videoEffects: return clip.hasVideo();
    case Item::overlay: return clip.hasVideo() && onOverlayTrack;
    case Item::detachAudio: return clip.isLinked();
    default: return true;
    }
}
