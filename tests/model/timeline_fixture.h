#pragma once

#include "core/timecode.h"
#include "model/undo_history.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

#include <ostream>

inline const std::string solidColorPlugin = "imports\\impvarel.dll";
inline const std::string silencePlugin = "imports\\impnulto.dll";
inline const std::string dissolvePlugin = "vidtrans\\trnDissolve.dll";
inline const std::string blurPlugin = "videofx\\vfxBlur.dll";
inline const std::string greyPlugin = "videofx\\vfxGrey.dll";
inline const std::string movePlugin = "vidpath\\vptMove.dll";

inline void PrintTo(const SQTimecode& time, std::ostream* out)
{
    *out << time.toTextWithRate();
}

// The first and last frame of each clip.
using Spans = std::vector<std::pair<int, int>>;
Spans spansOf(const SQObjectContainer& container);

// A time line at 30 frames per second and one second per ruler unit: 3 frames are 8 pixels.
class TimelineFixture : public testing::Test, public TestTimeline {
public:
    TimelineFixture();

    SQTrack& track(std::string_view name) const;

    SQClip solidColor(int length) const;
    SQClip silence(int length) const;
    SQClip title(const std::string& text) const;

    // Over the whole clip.
    SQVideoEffectModule& addEffect(SQObject& clip, const std::string& library) const;

    // Takes a clip out of the tracks, and puts one on a track and on its linked one.
    void lift(const SQClip& clip);
    void put(SQTrack& target, const SQClip& clip, int start);

    void showWindow();
    void repaint(SQTrackSet::Repaint what = SQTrackSet::Repaint::changedClips);

    Bytes storedTracks() const;
    bool load(const Bytes& bytes);

    // In order, apart, at the project's rate, and with end = start + length.
    void expectSoundTracks() const;

    SQTrackSet& video = videoPane.trackSet;
    SQTrackSet& audio = audioPane.trackSet;
    SQUndoHistory history{*this, video, audio, settings};
};
