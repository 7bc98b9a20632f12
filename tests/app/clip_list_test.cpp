/*
 * Drives the clip list window with real mouse clicks and compares the outcome with the clips of
 * the time line. The fixture builds a video track with linked sound and opens the window on both
 * tracks; the tests then select, delete and close, reading the state back through clips().
 */
#include "app/clip_list_window.h"
#include "support/busy_worker.h"
#include "support/gui.h"
#include "support/media.h"
#include "support/timeline/timeline.h"

#include <QListWidget>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

namespace {

enum { ok = 19603, listId = 19605, selectAll = 19607, deselectAll = 19608, deleteSelected = 19609 };

// Clips "a" to "d" on "Va"; "b" has sound and "d" is selected.
class ClipList : public testing::Test {
protected:
    ClipList()
    {
        const std::string mute = makeVideo("mute.mkv");
        const std::string talk = makeVideo("talk.mkv", {.sound = true});
        // The clips start at frames 30, 90, 150 and 210 and last 42 frames, which leaves gaps of
        // 18.
        int start = 30;
        for (const std::string name : {"a", "b", "c", "d"}) {
            const SQClip clip = timeline.addVideo(0, name == "b" ? talk : mute, start, 42);
            clip->name = name;
            clip->selected = name == "d";
            start += 60;
        }
        window.emplace(nullptr, video, &audio);
        window->show();
    }

    QListWidget& list() { return control<QListWidget>(*window, listId); }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint middle = list().visualItemRect(list().item(row)).center();
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, middle);
    }

    // The names of the track's clips, the selected ones in brackets.
    std::string clips() const
    {
        std::string names;
        for (const SQClip& clip : video.clips())
            names += clip->selected ? '[' + clip->name + ']' : clip->name;
        return names;
    }

    // Members are built in this order: the tracks refer into the timeline, and the window, which
    // uses both, comes last and is destroyed first.
    TestTimeline timeline;
    SQTrack& video = *timeline.videoPane.trackSet.tracks()[0];
    SQTrack& audio = *timeline.audioPane.trackSet.linkedTrack(0);
    std::optional<SQClipListWindow> window;
};

} // namespace

TEST_F(ClipList, SelectsOnTheTimeLineAtOnce)
{
    EXPECT_EQ(window->windowTitle(), "Va - Clip List");
    // Clip "a" ends at frame 72, which is 2 seconds and 12 frames at 30 a second.
    EXPECT_EQ(list().item(0)->text(), "a (0:00:01.00 - 0:00:02.12)");
    clickRow(1, Qt::ControlModifier);
    EXPECT_EQ(clips(), "a[b]c[d]");
    click(*window, selectAll);
    EXPECT_EQ(clips(), "[a][b][c][d]");
    click(*window, deselectAll);
    // With nothing selected this must delete nothing, and `changed` must stay false.
    click(*window, deleteSelected);
    EXPECT_EQ(clips(), "abcd");
    clickRow(2);
    click(*window, ok);
    EXPECT_FALSE(window->isVisible() || window->changed);
    window.reset();
    EXPECT_EQ(clips(), "ab[c]d");
}

TEST_F(ClipList, DeletesFromBothTracksOnceTheWorkersHaveLeft)
{
    // The plain click drops the selection of "d", and the shift click extends it from "b" to "c".
    clickRow(1);
    clickRow(2, Qt::ShiftModifier);
    // The condition describes the state before the deletion, with four clips and the sound still
    // in place.
    const BusyWorker worker([&] { return video.clips().size() == 4 && !audio.empty(); });
    click(*window, deleteSelected);
    EXPECT_TRUE(worker.wasWaitedFor());
    EXPECT_TRUE(window->changed && audio.empty());
    ASSERT_EQ(list().count(), 2);
    clickRow(1);
    EXPECT_EQ(clips(), "a[d]");
}
