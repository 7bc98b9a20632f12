/*
 * Checks what clips take from their modules, what a copy carries over, and how containers and
 * tracks keep clips in order. The tests build clips with the fixture's helpers and mostly read the
 * outcome as spans of first and last frame. A clip's end is its start plus its length and still
 * belongs to the clip, which is why append() leaves the next one a frame further on.
 */
#include "model/timeline_fixture.h"
#include "plugins/module_factory.h"
#include "support/media.h"

#include <filesystem>

namespace {

using Clips = TimelineFixture;
using Containers = TimelineFixture;

TEST_F(Clips, TakeFlagsNameAndLengthFromTheirModule)
{
    const SQClip movie = makeClip(makeVideo("movie.mkv", {.sound = true}));
    // 0x1 stands for a picture and 0x10 for sound, as the two generated clips below show; a film
    // with sound has both.
    EXPECT_EQ(movie->flags, 0x11u);
    EXPECT_EQ(movie->name, "movie.mkv");
    EXPECT_EQ(movie->end, time(60));
    EXPECT_EQ(solidColor(1)->flags, 0x1u);
    EXPECT_EQ(silence(1)->flags, 0x10u);
    EXPECT_TRUE(makeClip(dissolvePlugin, ModuleType::transition)->isTransition());
    EXPECT_EQ(title("still")->length, time(30));
}

TEST_F(Clips, HoldTwentyEffectsInOrder)
{
    const SQClip clip = solidColor(10);
    std::vector<SQVideoEffectModule*> chain;
    for (int i = 0; i < 20; ++i)
        chain.push_back(&addEffect(*clip, greyPlugin));
    auto refused = createModule<SQVideoEffectModule>(blurPlugin);
    // A refused effect stays with the caller, whose pointer is still filled afterwards.
    EXPECT_FALSE(clip->addEffect(refused));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(clip->removeEffect(*refused));

    EXPECT_EQ(clip->removeEffect(*chain[1]).get(), chain[1]);
    ASSERT_EQ(clip->effects.size(), 19u);
    EXPECT_EQ(clip->effects[1].get(), chain[2]);
}

TEST_F(Clips, ACopyHasItsOwnModuleAndNoEffectsOrPath)
{
    const SQClip clip = makeClip(makeVideo("movie.mkv", {.sound = true}));
    clip->name = "Scene 1";
    clip->inPoint = time(6);
    clip->locked = clip->selected = true;
    clip->overlay = defaultOverlaySettings(Colors::red);
    clip->envelope->handle[2].level = 7;
    addEffect(*clip, blurPlugin);
    clip->path = createModule<SQPathModule>(movePlugin);

    const SQClip copy = clip->copy(settings);
    EXPECT_EQ(copy->module->sourceFile, clip->module->sourceFile);
    EXPECT_EQ(copy->name, "Scene 1");
    EXPECT_TRUE(copy->hasTimesOf(*clip));
    EXPECT_TRUE(sameBytes(copy->overlay, clip->overlay));
    EXPECT_TRUE(sameBytes(*copy->envelope, *clip->envelope));
    EXPECT_FALSE(copy->locked || copy->selected || copy->path || !copy->effects.empty());

    std::filesystem::remove("movie.mkv");
    // A copy opens the source anew, so without the file there is none.
    EXPECT_FALSE(clip->copy(settings));
}

TEST_F(Clips, CopiesOfGeneratedClipsShowTheSamePicture)
{
    const SQClip green = solidColor(10);
    Bytes values = green->settings();
    // The colour follows a four-byte number, low byte first, so byte 5 is the middle one of
    // 0x00FF00.
    values.at(5) = 0xFF;
    green->setSettings(values);
    const SQClip copy = green->copy(settings);
    EXPECT_FALSE(copy->envelope);
    put(track("Va"), copy, 0);
    EXPECT_EQ(colorAt(videoPane.composeFrame(time(0)), 5, 5), SQColor::ofRgb(0x00FF00));
    EXPECT_EQ(readTitleBlock(title("Fin")->copy(settings)->settings())->text, "Fin");
}

TEST_F(Containers, AppendPlacesEachClipOneFrameAfterTheLast)
{
    SQObjectContainer container;
    EXPECT_FALSE(container.next(nullptr));
    const SQClip first = solidColor(60);
    const SQClip second = silence(30);
    first->moveTo(time(500));
    EXPECT_EQ(container.append(first), 0);
    EXPECT_EQ(container.append(second), 1);
    EXPECT_EQ(spansOf(container), (Spans{{0, 60}, {61, 91}}));
    EXPECT_EQ(container.endTime(), time(91));

    EXPECT_EQ(container.next(nullptr), first);
    EXPECT_EQ(container.next(first.get()), second);
    EXPECT_EQ(container.previous(second.get()), first);
    EXPECT_FALSE(container.next(second.get()) || container.previous(first.get()));

    const SQClip stranger = solidColor(1);
    // Removing a clip that the container does not hold changes nothing.
    container.remove(*stranger);
    EXPECT_EQ(container.getObjetNr(*stranger), -1);
    EXPECT_FALSE(container.next(stranger.get()) || container.previous(stranger.get()));
    container.remove(*first);
    EXPECT_EQ(container.getObjetNr(*second), 0);
}

TEST_F(Containers, InsertSortedCutsOnlyTheNewClipAndOnlyAtItsFollower)
{
    SQTrack& va = track("Va");
    put(va, solidColor(30), 240);
    // 150 + 120 would reach 270, over the clip at 240, so the new one ends at 239 and is 89 long.
    // The 49 frames from 100 end at 149 and fit as they are.
    const SQClip cut = place(va, solidColor(120), 150);
    put(va, solidColor(49), 100);
    // With equal starts the new clip goes behind the old one, and neither is cut.
    put(va, solidColor(5), 240);
    EXPECT_EQ(spansOf(va), (Spans{{100, 149}, {150, 239}, {240, 270}, {240, 245}}));
    EXPECT_EQ(cut->length, time(89));
}

TEST_F(Containers, ANewRateLeavesNoOverlapAndCoversEffectsAndEnvelopes)
{
    const SQClip movie = addVideo(0, makeVideo("movie.mkv", {.sound = true}), 81, 60);
    put(track("Va"), solidColor(30), 142);
    movie->inPoint = time(12);
    movie->envelope->handle[1].frames = -12;
    SQVideoEffectModule& effect = addEffect(*movie, blurPlugin);
    effect.effectStart = time(6);

    // Frames 141 and 142 both become 118.
    put(track("Ab"), silence(0), 141);
    put(track("Ab"), silence(12), 142);

    settings.frameRate = 25;
    setupProject();
    expectSoundTracks();
    // 81 * 25 / 30 is 67.5 and becomes 68. The end would become 118, where the next clip starts,
    // so the film gives way and ends at 117.
    EXPECT_EQ(spansOf(track("Va")), (Spans{{68, 117}, {118, 143}}));
    // A clip of length 0 cannot be cut, so its follower starts one frame later and keeps its end:
    // 154 becomes 128.
    EXPECT_EQ(spansOf(track("Ab")), (Spans{{118, 118}, {119, 128}}));
    EXPECT_EQ(movie->inPoint, time(10));
    EXPECT_EQ(movie->envelope->handle[1].frames, -10);
    EXPECT_EQ(effect.effectStart, time(5));
    // The effect's times are converted by themselves: it ends at 50 though the clip is now 49
    // long.
    EXPECT_EQ(effect.effectEnd, time(50));
    EXPECT_EQ(movie->module->maxLength, time(50));
}

} // namespace
