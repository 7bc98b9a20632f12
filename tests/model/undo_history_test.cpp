/*
 * Tests that undo and redo bring back tracks, clips and settings exactly. An entry is recorded
 * before the edit it belongs to, so undoing it returns to the state at the time of record(). The
 * fixed tests cover depth, discarded entries, settings and the reuse of clips, by comparing
 * labels, spans, object identity or the stored bytes of the tracks. A long random run then walks
 * through its whole history backwards and forwards.
 */
#include "core/commands.h"
#include "model/timeline_fixture.h"
#include "plugins/module_factory.h"
#include "support/gui.h"
#include "support/media.h"

#include <filesystem>
#include <random>

namespace {

class Undo : public TimelineFixture {
protected:
    // An edit that adds a clip, so that the number of clips tells the state.
    SQUndoHistory::EntryId addClip(const QString& label)
    {
        const auto entry = history.record(label);
        // Clips of length 5 take 6 frames, so a distance of 10 keeps them apart.
        put(track("Va"), solidColor(5), 10 * clipCount());
        return entry;
    }

    int clipCount() const { return static_cast<int>(track("Va").clips().size()); }
};

TEST_F(Undo, KeepsAsManyEditsAsItsDepth)
{
    history.setDepth(2);
    for (const char* label : {"A", "B", "C"})
        addClip(label);
    // One undo more than the depth allows. A's entry was pushed out by C's, so the third call
    // changes nothing and A's clip stays.
    for (int i = 0; i < 3; ++i)
        history.undo();
    EXPECT_EQ(clipCount(), 1);
    EXPECT_FALSE(history.undoAvailable());
    EXPECT_EQ(history.redoLabel(), "B");

    history.redo();
    EXPECT_EQ(clipCount(), 2);
    EXPECT_EQ(history.undoLabel(), "B");
    // Setting the depth empties the history, even when the value stays the same.
    history.setDepth(2);
    EXPECT_FALSE(history.undoAvailable() || history.redoAvailable());
}

TEST_F(Undo, ANewEditEndsTheRedoChainAndAnAbandonedOneLeavesNoEntry)
{
    const auto first = addClip("A");
    const auto undone = addClip("B");
    history.undo();
    const auto abandoned = history.record("C");
    EXPECT_FALSE(history.redoAvailable());
    // The entry for B went with the redo chain, so its id is stale by now. Discarding it must not
    // touch C, the newest entry.
    history.discard(undone);
    EXPECT_EQ(history.undoLabel(), "C");
    history.discard(abandoned);
    EXPECT_EQ(history.undoLabel(), "A");
    history.discard(first);
    EXPECT_FALSE(history.undoAvailable());
}

TEST_F(Undo, SettingsComeBackBeforeTheTracksThatNeedThem)
{
    struct Owner : SQCommandTarget {
        explicit Owner(TestTimeline& timeline) : timeline(timeline) {}

        bool handleCommand(int command) override
        {
            // The stored tracks include a clip on V2, which does not exist while extraTracks is 0.
            // The layout has to be rebuilt inside this call, before the history puts the clips
            // back.
            if (command == Command::settingsRestored)
                timeline.setupProject();
            timeline.commands.push_back(command);
            return true;
        }

        TestTimeline& timeline;
    } owner(*this);
    SQUndoHistory withSettings(owner, video, audio, settings);
    withSettings.setDepth(1);
    // Start 1 and length 7 at 30 frames per second have no whole counterpart at 10, so converting
    // the times back could not give the same bytes.
    put(track("V2"), solidColor(7), 1);
    put(track("Va"), solidColor(7), 1);
    const Bytes before = storedTracks();

    withSettings.record("Preferences", SQUndoHistory::Scope::tracksAndSettings);
    settings.extraTracks = 0;
    settings.frameRate = 10;
    setupProject();
    const Bytes after = storedTracks();

    withSettings.undo();
    EXPECT_EQ(storedTracks(), before);
    // Right after undo() only the settings have been announced; the command for the project
    // arrives once pending events are handled by settle().
    EXPECT_EQ(commands, std::vector<int>{Command::settingsRestored});
    settle();
    EXPECT_EQ(commands.back(), Command::projectRestored);
    withSettings.redo();
    EXPECT_EQ(storedTracks(), after);
}

TEST_F(Undo, OpensNoMediaForClipsThatAreStillThere)
{
    const std::string file = makeVideo("movie.mkv", {.sound = true});
    const SQClip resting = addVideo(0, file, 0);
    const SQClip moved = addVideo(0, file, 100);
    const SQVideoEffectModule* effect = &addEffect(*moved, blurPlugin);
    history.record("Move");
    lift(moved);
    moved->length = time(20);
    put(track("V1"), moved, 30);
    resting->selected = moved->selected = true;
    resting->overlay = defaultOverlaySettings(Colors::white);
    // With the file gone, a clip that had to be opened again could not come back. Undo must
    // therefore reuse the objects, which the comparisons of pointers below confirm.
    std::filesystem::remove(file);

    history.undo();
    EXPECT_EQ(track("Va").clips(), (std::vector{resting, moved}));
    EXPECT_EQ(track("Aa").clips(), track("Va").clips());
    EXPECT_EQ(spansOf(track("Aa")), (Spans{{0, 60}, {100, 160}}));
    EXPECT_TRUE(track("V1").empty() && track("A1").empty());
    EXPECT_EQ(moved->effects.at(0).get(), effect);
    // The resting clip never left its track and keeps its selection, while the moved one returns
    // unselected.
    EXPECT_TRUE(resting->selected);
    EXPECT_FALSE(moved->selected);
}

TEST_F(Undo, AStaleSoundDoesNotCutALinkedClip)
{
    const SQClip movie = addVideo(0, makeVideo("movie.mkv", {.sound = true}), 0);
    history.record("Replace");
    lift(movie);
    // The silence takes frames 20 to 30 of Aa, where the movie's sound was. Undo must clear it
    // before the movie returns, or the movie would find its place occupied.
    put(track("Aa"), silence(10), 20);
    history.undo();
    EXPECT_EQ(spansOf(track("Va")), (Spans{{0, 60}}));
    EXPECT_EQ(track("Aa").clips(), track("Va").clips());
}

// Makes every kind of change that a clip's record holds.
class RandomEdits : public TimelineFixture {
protected:
    void edit()
    {
        // These are owning pointers, so a clip that change() lifts from its track stays alive
        // until the edit is over. A linked clip is listed twice, once from each set.
        std::vector<SQClip> clips;
        for (const SQTrackSet* set : {&video, &audio}) {
            for (const auto& each : set->tracks())
                std::ranges::copy(each->clips(), std::back_inserter(clips));
        }
        if (clips.size() < 8)
            putSomewhere(newClip());
        else
            change(clips[below(clips.size())]);
    }

private:
    // Gives 0 to limit - 1, so limit must not be 0. A plain remainder on a fixed seed repeats the
    // same edits with any standard library, unlike std::uniform_int_distribution.
    int below(std::size_t limit) { return static_cast<int>(random() % limit); }

    SQClip newClip()
    {
        switch (below(5)) {
        case 0: return solidColor(below(40));
        case 1: return silence(below(40));
        case 2: return title(std::to_string(below(100)));
        case 3: return makeClip(dissolvePlugin, ModuleType::transition);
        default: return makeClip(movie);
        }
    }

    // A clip that finds no place is deleted.
    void putSomewhere(const SQClip& clip)
    {
        const SQTrackSet& set = clip->hasVideo() ? video : audio;
        SQObjectContainer dragSet;
        dragSet.append(clip);
        for (int attempt = 0; attempt < 20; ++attempt) {
            SQTrack& target = *set.tracks()[below(3)];
            const int start = below(150);
            const auto accepts = [&](const SQTrack& track) {
                return track.testDrop(dragSet, true, time(start)) != DropFit::refused;
            };
            // The order matters: Fx has no partner, but a picture is already refused there by the
            // first test, so the null pointer is not dereferenced. A linked clip needs room on
            // both tracks.
            if (accepts(target) && (!clip->isLinked() || accepts(*audio.linkedTrack(target.index))))
                return put(target, clip, start);
        }
    }

    void change(const SQClip& clip)
    {
        switch (below(12)) {
        case 0: return lift(clip);
        case 1: return putSomewhere(clip->copy(settings));
        case 2: clip->locked = !clip->locked; return;
        case 3: clip->name += 'x'; return;
        case 4: clip->overlay.tolerance = below(100); return;
        // emplace() starts from a new envelope, so handles moved by an earlier edit are lost.
        case 5: clip->envelope.emplace().handle[below(4)] = {below(9), 0, below(15)}; return;
        case 6: return changeSettings(*clip);
        case 7:
        case 8: return changeEffects(*clip);
        case 9: return changePath(*clip);
        default:
            lift(clip);
            clip->inPoint = time(below(5));
            return putSomewhere(clip);
        }
    }

    void changeSettings(SQObject& clip)
    {
        // Modules without settings return an empty block and are left alone.
        if (Bytes block = clip.settings(); !block.empty()) {
            ++block[4];
            clip.setSettings(block);
        }
    }

    void changeEffects(SQObject& clip)
    {
        // Keeps the number of effects swinging between one and two, so front() below has an effect
        // to change.
        if (clip.effects.size() > 1)
            clip.removeEffect(*clip.effects.front());
        else
            addEffect(clip, below(2) ? blurPlugin : greyPlugin);
        clip.effects.front()->effectStart = time(below(9));
        ++clip.effects.front()->values.at(4);
    }

    void changePath(SQObject& clip)
    {
        if (!clip.path)
            clip.path = createModule<SQPathModule>(movePlugin);
        else if (below(2))
            ++clip.path->path.point[1].x;
        else
            clip.path.reset();
    }

    std::mt19937 random{7};
    const std::string movie = makeVideo("movie.mkv", {.seconds = 1, .sound = true});
};

TEST_F(RandomEdits, AreUndoneAndRedoneExactly)
{
    constexpr int edits = 250;
    history.setDepth(edits);
    // states[0] is the start and states[i] follows edit i, which makes 251 states for 250 edits.
    // An edit that finds nothing to change still gets its entry, so the numbers stay in step.
    std::vector<Bytes> states{storedTracks()};
    for (int i = 0; i < edits; ++i) {
        history.record("Edit");
        edit();
        states.push_back(storedTracks());
    }
    const auto isInState = [&](int state) {
        expectSoundTracks();
        for (const auto& each : video.tracks()) {
            // A clip with sound must lie on the audio track that is partner to its video track,
            // and one without sound on none.
            for (const SQClip& clip : each->clips())
                EXPECT_EQ(audio.findTrackOf(*clip),
                          clip->hasAudio() ? audio.linkedTrack(each->index) : nullptr);
        }
        return storedTracks() == states[state];
    };
    for (int state = edits - 1; state >= 0; --state) {
        history.undo();
        ASSERT_TRUE(isInState(state)) << state;
    }
    for (int state = 1; state <= edits; ++state) {
        history.redo();
        ASSERT_TRUE(isInState(state)) << state;
    }
}

} // namespace
