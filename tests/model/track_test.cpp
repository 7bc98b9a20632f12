/*
 * Tests the tracks of the timeline: their layout, the search for clips, the rules for drops and
 * the painting of boxes and marks. The tests fill the tracks through the fixture, then question
 * the track sets or read pixels back from the panes. Times are frame numbers, and a clip covers
 * its start as well as its end, so one of length 10 placed at 10 takes frames 10 to 20. In the
 * panes the time axis begins at column 80, and 30 frames take 80 pixels.
 */
#include "controls/painter.h"
#include "model/timeline_fixture.h"
#include "support/gui.h"

#include <QPushButton>

namespace {

class Tracks : public TimelineFixture {
protected:
    static std::string bandsOf(const SQTrackSet& set)
    {
        std::string bands;
        for (const auto& track : set.tracks())
            bands += track->name + ' ' + std::to_string(track->bounds.top()) + '-' +
                     std::to_string(track->bounds.bottom()) + ' ';
        return bands;
    }

    static SQColor shown(SQSurface& pane, int x, int y)
    {
        return SQColor::ofRgb(static_cast<std::int32_t>(pane.shownImage().pixel(x, y)));
    }
};

TEST_F(Tracks, LayoutFollowsTheSettings)
{
    EXPECT_EQ(bandsOf(video), "Va 1-41 Fx 43-103 Vb 105-145 V1 147-187 V2 189-229 ");
    EXPECT_EQ(bandsOf(audio), "Aa 1-41 Ab 43-83 A1 85-125 A2 127-167 ");
    EXPECT_FALSE(video.isExtraTrack(track("Vb")));
    EXPECT_TRUE(audio.isExtraTrack(track("A1")));
    EXPECT_EQ(video.indexOf(track("A1")), -1);
    // Columns left of 80 belong to no track. The bottom row of a band still counts, so row 103 is
    // Fx, while row 230 is just below V2.
    EXPECT_EQ(video.trackAt({79, 50}), nullptr);
    EXPECT_EQ(video.trackAt({80, 103}), &track("Fx"));
    EXPECT_EQ(video.trackAt({80, 230}), nullptr);

    // A weak pointer, because a strong one would itself keep the clip alive once V2 is gone. The
    // label's id is read now, as the track can't be asked after setupProject().
    const std::weak_ptr<SQObject> onLastTrack = place(track("V2"), solidColor(10), 0);
    const int labelId = track("V2").labelId;
    settings.extraTracks = 1;
    setupProject();
    EXPECT_TRUE(onLastTrack.expired());
    EXPECT_THROW(control(videoPane, labelId), std::runtime_error);
}

TEST_F(Tracks, EveryTrackButFxHasAPartner)
{
    for (const auto& [picture, sound] : {std::pair{"Va", "Aa"}, {"Vb", "Ab"}, {"V2", "A2"}}) {
        // The index belongs to a track of the other set, and the set that is asked returns its own
        // partner for it. Fx has none, so callers must expect null.
        EXPECT_EQ(audio.linkedTrack(track(picture).index), &track(sound));
        EXPECT_EQ(video.linkedTrack(track(sound).index), &track(picture));
    }
    EXPECT_EQ(audio.linkedTrack(track("Fx").index), nullptr);
    EXPECT_EQ(audio.linkedTrack(-1), nullptr);
}

TEST_F(Tracks, LabelButtonsPostIdsThatAreNoOtherCommand)
{
    // Rebuilding over and over shows whether ids are used again. With 96 extra tracks the two sets
    // need 99 + 98 = 197 ids, so four such layouts would take 788 fresh ones, more than the 495
    // from 16505 to 16999.
    for (const int extraTracks : {96, 0, 96, 0, 96, 0, 96}) {
        settings.extraTracks = extraTracks;
        setupProject();
    }
    std::set<int> ids;
    for (const SQTrackSet* set : {&video, &audio}) {
        for (const auto& each : set->tracks())
            EXPECT_TRUE(ids.insert(each->labelId).second);
    }
    EXPECT_GE(*ids.begin(), 16505);
    EXPECT_LT(*ids.rbegin(), 17000);

    showWindow();
    const int id = track("Vb").labelId;
    click(videoPane, id);
    EXPECT_EQ(commands, std::vector{id});
    EXPECT_EQ(control<QPushButton>(videoPane, id).text(), "Vb");
    EXPECT_EQ(control(videoPane, id).focusPolicy(), Qt::NoFocus);
}

TEST_F(Tracks, FindClipsByTime)
{
    EXPECT_EQ(video.endTime().frameRate, 30);
    SQTrack& vb = track("Vb");
    const SQClip first = place(vb, solidColor(10), 10);
    const SQClip second = place(vb, solidColor(10), 22);
    put(track("V1"), solidColor(5), 0);
    EXPECT_EQ(vb.findObjectAt(time(9)), nullptr);
    EXPECT_EQ(vb.findObjectAt(time(20)), first);
    EXPECT_EQ(vb.findObjectAt(time(21)), nullptr);
    // Only a clip that starts at or after the time counts here, so frame 11, inside the first
    // clip, leads to the second.
    EXPECT_EQ(vb.findObjectFrom(time(11)), second);
    EXPECT_EQ(vb.findObjectFrom(time(22)), second);
    EXPECT_EQ(vb.findObjectFrom(time(23)), nullptr);
    EXPECT_EQ(video.findTrackOf(*second), &vb);
    EXPECT_EQ(video.endTime(), time(32));

    // Both ends of the range count, and frame 21 is the whole gap between the clips. The last
    // argument is a clip to overlook, which lets a clip be tested against its own place.
    EXPECT_TRUE(SQTrackSet::isRangeFree(vb, time(21), time(21), nullptr));
    EXPECT_FALSE(SQTrackSet::isRangeFree(vb, time(12), time(13), nullptr));
    EXPECT_TRUE(SQTrackSet::isRangeFree(vb, time(0), time(21), first.get()));
    EXPECT_FALSE(SQTrackSet::isRangeFree(vb, time(0), time(22), first.get()));
}

TEST_F(Tracks, TestDrops)
{
    put(track("Va"), solidColor(10), 100);
    addTransition(dissolvePlugin, 100, 10);
    SQObjectContainer picture, twoPictures, sound, transition, twoTransitions;
    picture.append(solidColor(21));
    sound.append(silence(21));
    for (SQObjectContainer* set : {&transition, &twoTransitions, &twoTransitions}) {
        const SQClip clip = makeClip(dissolvePlugin, ModuleType::transition);
        clip->length = time(10);
        set->append(clip);
    }
    twoPictures.append(solidColor(10));
    twoPictures.append(solidColor(10));

    using enum DropFit;
    // A single clip that starts on a free frame but runs into another is cut short: 21 from 78
    // ends at 99 and fits, from 79 it ends at 100 and is cut. Two clips of 10 take 22 frames and
    // are refused at 79 instead. Without strict, a sound may be aimed at frame 105 of Va although
    // a picture lies there, but a transition is still refused on Aa.
    const struct {
        const SQObjectContainer& set;
        const char* track;
        int start;
        DropFit expected;
        bool strict = true;
    } cases[] = {
        {picture, "Va", 78, fits},        {picture, "Va", 79, cutShort},
        {picture, "Va", 110, refused},    {picture, "Va", 111, fits},
        {twoPictures, "Va", 78, fits},    {twoPictures, "Va", 79, refused},
        {picture, "Fx", 0, refused},      {picture, "Aa", 0, fits, false},
        {sound, "Va", 0, refused},        {sound, "Va", 105, fits, false},
        {transition, "Va", 0, refused},   {transition, "Aa", 0, refused, false},
        {transition, "Fx", 89, fits},     {transition, "Fx", 90, cutShort},
        {transition, "Fx", 100, refused}, {twoTransitions, "Fx", 95, refused},
    };
    for (const auto& test : cases)
        EXPECT_EQ(track(test.track).testDrop(test.set, test.strict, time(test.start)),
                  test.expected)
            << "case " << &test - cases;
}

TEST_F(Tracks, BoxesFollowTheClipsAndTheScrollPosition)
{
    showWindow();
    const SQClip picture = place(track("Va"), solidColor(29), 30);
    const SQClip sound = place(track("Ab"), silence(2999), 0);
    repaint();
    // Frames 30 to 59 are 30 frames, hence 80 pixels from column 80 + 80. The sound runs far past
    // the view, so its box ends at the pane's edge.
    EXPECT_EQ(picture->videoRect, QRect(160, 1, 80, 41));
    EXPECT_EQ(sound->audioRect, QRect(80, 43, audioPane.width() - 80, 41));
    EXPECT_EQ(shown(videoPane, 200, 20), Colors::paleGrey);
    EXPECT_EQ(shown(audioPane, 200, 50), Colors::cyan);

    ruler.setVisibleStart(time(45));
    video.scrolling = true;
    repaint();
    // With the view starting at 45, only frames 45 to 59 are left, which gives 15 * 80 / 30 = 40
    // pixels.
    EXPECT_EQ(picture->videoRect, QRect(80, 1, 40, 41));
    EXPECT_EQ(shown(videoPane, 100, 20), Colors::yellow);
    EXPECT_EQ(shown(videoPane, 200, 20), settings.background());
    EXPECT_TRUE(video.isFullyDrawn());

    ruler.setVisibleStart(time(60));
    repaint();
    EXPECT_TRUE(picture->videoRect.isNull());
}

TEST_F(Tracks, PlainTracksNeverWakeTheDrawingThread)
{
    put(track("Va"), solidColor(60), 0);
    settings.plainTracks = 1;
    setupProject();
    showWindow();
    EXPECT_FALSE(drawSignal.event.isPosted());
    settings.plainTracks = 0;
    setupProject();
    EXPECT_TRUE(drawSignal.event.isPosted());
}

TEST_F(Tracks, MarksComeAndGoWithoutTrace)
{
    const SQClip clip = place(track("Va"), solidColor(29), 30);
    put(track("Va"), solidColor(29), 60);
    // Frame 9000 is far outside the view, so the bare picture holds no cursor line.
    ruler.setCursor(time(9000));
    showWindow();
    const QImage bare = videoPane.shownImage();
    EXPECT_NE(shown(videoPane, 240, 20), shown(videoPane, 230, 20)) << "neighbours merge";

    track("Va").selectObject(*clip, true);
    // The box covers columns 160 to 239 and rows 1 to 41, so the mark reaches beyond it on three
    // sides. Removing it must also restore pixels outside the clip's own box.
    for (const QPoint border : {QPoint(159, 20), {241, 20}, {200, 1}, {200, 42}})
        EXPECT_EQ(shown(videoPane, border.x(), border.y()), Colors::darkBlue);

    SQDragOutline outline{.rectangle = {400, 105, 200, 41}, .start = time(120), .end = time(194)};
    video.drawDragFeedback(outline);
    ruler.setCursor(time(150));
    const SQColor inverted = SQColor::ofRgb(~settings.background().rgb());
    EXPECT_EQ(shown(videoPane, 500, 140), Colors::darkGrey);
    // Row 200 lies in V2, well below the outline on Vb, so this is the guide line at the outline's
    // left edge. The cursor's frame 150 falls at 80 + 400 = 480.
    EXPECT_EQ(shown(videoPane, 400, 200), inverted);
    EXPECT_EQ(shown(videoPane, 481, 200), inverted);
    EXPECT_EQ(shown(videoPane, 600, 200), settings.background());

    outline.cutShort = outline.rightEdge = true;
    video.drawDragFeedback(outline);
    EXPECT_EQ(shown(videoPane, 500, 140), Colors::red);
    EXPECT_EQ(shown(videoPane, 600, 200), inverted);
    outline.filled = false;
    video.drawDragFeedback(outline);
    EXPECT_EQ(shown(videoPane, 500, 140), settings.background());

    track("Va").selectObject(*clip, false);
    video.drawDragFeedback({});
    ruler.setCursor(time(9000));
    EXPECT_EQ(videoPane.shownImage(), bare);
}

} // namespace
