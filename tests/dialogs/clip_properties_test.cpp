/*
 * Types values into the clip properties dialog, then checks the end time that it shows and what OK
 * or Cancel leaves in the clip. The fixture fills a timeline with three clips and opens the dialog
 * on the first. endAfter and editAll fill in the fields, and described puts the state of the clip
 * into one line for comparison. Positions are in frames at 30 per second, so 180 frames are 6 s.
 */
#include "dialogs/clip_properties_dialog.h"
#include "platform/resources.h"
#include "support/busy_worker.h"
#include "support/gui.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

enum { name = 18802, ok = 18805, cancel = 18806, endText = 18811, lock = 18821 };
enum { startSeconds = 18812, inSeconds = 18816, outSeconds = 18818 };
enum { badRange = 18818, collision = 18819 };

// A clip of 6 s with sound at the start, a picture from 20 to 22 s and a sound from 30 to 36 s.
class ClipProperties : public testing::Test {
protected:
    ClipProperties()
    {
        const std::string file = makeVideo("talk.mkv", {.seconds = 6, .sound = true});
        clip = timeline.addVideo(0, file, 0, 180);
        clip->name = "Talk";
        timeline.addVideo(0, makeVideo("mute.mkv"), 600, 60);
        ffmpeg("-f lavfi -i sine=d=6 tone.wav");
        timeline.addSound(0, "tone.wav", 900);
        // The dialog needs the finished clip, so it is created here, after the tracks are filled,
        // and not with the other members.
        dialog.emplace(nullptr, clip, timeline.videoPane.trackSet, timeline.audioPane.trackSet);
        dialog->show();
    }

    // Labels and groups share these numbers with the fields' parts.
    void setSeconds(int part, int seconds)
    {
        typeInto(*dialog, part + 10000, QString::number(seconds));
    }

    QString endAfter(int start, int in, int out)
    {
        setSeconds(startSeconds, start);
        setSeconds(inSeconds, in);
        setSeconds(outSeconds, out);
        return control<QLabel>(*dialog, endText).text();
    }

    std::string described() const
    {
        return clip->name + ' ' + clip->start.toText() + '-' + clip->end.toText() + " from " +
               clip->inPoint.toText() + " for " + clip->length.toText() +
               (clip->locked ? " locked" : "");
    }

    void editAll(int start)
    {
        typeInto(*dialog, name, "New");
        endAfter(start, 1, 5);
        click(*dialog, lock);
    }

    TestTimeline timeline;
    SQClip clip;
    std::optional<SQClipPropertiesDialog> dialog;
};

} // namespace

TEST_F(ClipProperties, EndFollowsTheTimesOrSaysWhatIsWrong)
{
    EXPECT_EQ(control<QLabel>(*dialog, endText).text(), "0:00:06.00");
    // The end is start + out - in, here 10 + 5 - 1 = 14.
    EXPECT_EQ(endAfter(10, 1, 5), "0:00:14.00");
    // Here out lies before in; in the next line it lies beyond the 6 s of the file.
    EXPECT_EQ(endAfter(0, 3, 2), text(badRange));
    EXPECT_EQ(endAfter(0, 0, 7), text(badRange));
    EXPECT_EQ(endAfter(16, 1, 5), text(collision));
    EXPECT_EQ(endAfter(28, 1, 5), text(collision));
    // From 1 to 7 the clip overlaps only its own present place, 0 to 6, which is allowed.
    EXPECT_EQ(endAfter(1, 0, 6), "0:00:07.00");
}

TEST_F(ClipProperties, OkMovesTheClipOnBothTracksOnceTheWorkersHaveLeft)
{
    editAll(40);
    // The condition describes the unedited clip, so that a change made before the worker has left
    // is noticed.
    const BusyWorker worker([&] { return clip->name == "Talk" && clip->start.seconds == 0; });
    click(*dialog, ok);
    EXPECT_TRUE(worker.wasWaitedFor());
    EXPECT_EQ(described(), "New 0:00:40.00-0:00:44.00 from 0:00:01.00 for 0:00:04.00 locked");
    for (const SQTrackSet* set : {&timeline.videoPane.trackSet, &timeline.audioPane.trackSet}) {
        ASSERT_EQ(set->tracks()[0]->clips().size(), 2u);
        // The clip was first on both tracks; at 40 s it comes after the picture at 20 and the
        // sound at 30.
        EXPECT_EQ(set->tracks()[0]->clips()[1], clip);
    }
}

TEST_F(ClipProperties, OkWithInvalidTimesOnlyRenames)
{
    // From 19 to 23 the clip would run into the picture at 20. The name is taken nevertheless, but
    // the lock is dropped along with the times.
    editAll(19);
    click(*dialog, ok);
    EXPECT_EQ(described(), "New 0:00:00.00-0:00:06.00 from 0:00:00.00 for 0:00:06.00");
}

TEST_F(ClipProperties, CancelChangesNothing)
{
    editAll(40);
    click(*dialog, cancel);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(described(), "Talk 0:00:00.00-0:00:06.00 from 0:00:00.00 for 0:00:06.00");
}
