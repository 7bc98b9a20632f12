/*
 * Makes clips for the model tests, puts them on tracks or takes them off, and checks the rules
 * that the tracks must keep. The solid colour and the silence need no media file. storedTracks()
 * and load() pass the tracks through their stored form, and expectSoundTracks() can follow a
 * change to see whether the outcome still holds together.
 */
#include "model/timeline_fixture.h"

#include "plugins/module_factory.h"
#include "support/gui.h"

namespace {

SQClip withLength(SQClip clip, SQTimecode length)
{
    clip->length = length;
    // Moving the clip to where it already is makes its end follow the new length.
    clip->moveTo(clip->start);
    return clip;
}

void expectSound(const SQTrack& track, int rate)
{
    SCOPED_TRACE(track.name);
    // -1 lets the first clip start at frame 0.
    int lastFrame = -1;
    for (const SQClip& clip : track.clips()) {
        EXPECT_GT(clip->start.frameCount(), lastFrame);
        lastFrame = clip->end.frameCount();
        EXPECT_EQ(lastFrame, clip->start.frameCount() + clip->length.frameCount());
        for (const SQTimecode& time : {clip->start, clip->end, clip->inPoint, clip->length})
            EXPECT_EQ(time.frameRate, rate);
        EXPECT_EQ(clip->isTransition(), track.isTransitionTrack());
        EXPECT_TRUE(track.kind == TrackKind::video ? clip->hasVideo() : clip->hasAudio());
    }
}

} // namespace

Spans spansOf(const SQObjectContainer& container)
{
    Spans spans;
    for (const SQClip& clip : container.clips())
        spans.emplace_back(clip->start.frameCount(), clip->end.frameCount());
    return spans;
}

TimelineFixture::TimelineFixture()
{
    history.setDepth(settings.undoDepth);
}

SQTrack& TimelineFixture::track(std::string_view name) const
{
    // A name that starts with A is looked for among the audio tracks, another among the video
    // tracks.
    for (const auto& candidate : (name.starts_with('A') ? audio : video).tracks()) {
        if (candidate->name == name)
            return *candidate;
    }
    throw std::runtime_error("No track " + std::string(name));
}

SQClip TimelineFixture::solidColor(int length) const
{
    return withLength(makeClip("", ModuleType::importer, solidColorPlugin), time(length));
}

SQClip TimelineFixture::silence(int length) const
{
    return withLength(makeClip("", ModuleType::importer, silencePlugin), time(length));
}

SQClip TimelineFixture::title(const std::string& text) const
{
    SQTitle content = defaultTitle(settings.pictureWidth, settings.pictureHeight);
    content.text = text;
    content.options.animated = 0;
    return SQObject::make(createModule("Title", ModuleType::title), settings,
                          makeTitleBlock(content));
}

SQVideoEffectModule& TimelineFixture::addEffect(SQObject& clip, const std::string& library) const
{
    auto effect = createModule<SQVideoEffectModule>(library);
    effect->effectStart = time(0);
    effect->effectEnd = clip.length;
    EXPECT_TRUE(clip.addEffect(effect));
    // The clip has taken the module over, so the reference comes from the clip's own list.
    return *clip.effects.back();
}

void TimelineFixture::lift(const SQClip& clip)
{
    const SQWorkerHold hold;
    for (const SQTrackSet* set : {&video, &audio}) {
        // A linked clip lies in both sets, so the search goes on after the first find.
        if (SQTrack* holder = set->findTrackOf(*clip))
            holder->remove(*clip);
    }
}

void TimelineFixture::put(SQTrack& target, const SQClip& clip, int start)
{
    place(target, clip, start);
    // The same clip, not a copy, goes on the audio track that belongs to the target's index, so a
    // linked clip needs a video track as its target.
    if (clip->isLinked())
        place(*audio.linkedTrack(target.index), clip, start);
}

void TimelineFixture::showWindow()
{
    window.show();
    settle();
}

void TimelineFixture::repaint(SQTrackSet::Repaint what)
{
    video.paint(what);
    audio.paint(what);
}

Bytes TimelineFixture::storedTracks() const
{
    SQStreamWriter stream;
    writeTracks(stream, video, audio);
    return stream.bytes();
}

bool TimelineFixture::load(const Bytes& bytes)
{
    const SQWorkerHold hold;
    SQStreamReader stream;
    stream.attach(bytes);
    const bool sound = areTracksSound(stream, settings);
    // The check and the reading have to agree: what the check refuses must not be read either.
    EXPECT_EQ(readTracks(stream, video, audio), sound);
    return sound;
}

void TimelineFixture::expectSoundTracks() const
{
    for (const SQTrackSet* set : {&video, &audio}) {
        for (const auto& each : set->tracks())
            expectSound(*each, settings.wholeRate());
    }
}
