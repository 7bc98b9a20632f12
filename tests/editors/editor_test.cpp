/*
 * Gives the editor tests a small project, clips made for it, and the means to operate editor
 * windows and to judge their pictures. A test puts clips, effects or paths on the timeline,
 * changes them through an editor and hands that edit to expectEditLasts, which compares the
 * preview with the composed frame and then tries Undo, saving and loading. Changes to the timeline
 * are made under an SQWorkerHold, and frames are composed under the composition lock. The
 * functions after the fixture work on windows by control number and wait wherever a picture or a
 * text arrives later.
 */
#include "editors/editor_test.h"

#include "support/home.h"
#include "support/media.h"

#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTimer>

namespace {

// A fifth of 320 x 200 in each direction, so the clips have the shape of the project, and at the
// same rate one frame of a clip is one frame of the project.
const TestVideo projectShaped{.seconds = 6, .width = 64, .height = 40, .rate = 25};

} // namespace

// Runs while the timeline member is being initialised, so the test plug-ins are in place before
// the timeline exists.
SQProjectSettings EditorTest::prepareProject()
{
    addTestPlugin("videofx/vfxGate.dll");
    addTestPlugin("vidpath/vptShade.dll");
    SQProjectSettings settings = TestTimeline::smallProject();
    settings.pictureWidth = 320;
    settings.pictureHeight = 200;
    settings.frameRate = 25;
    return settings;
}

SQClip EditorTest::addColor(std::size_t track, const std::string& color, int start, int length)
{
    TestVideo video = projectShaped;
    video.color = color;
    return timeline.addVideo(track, makeVideo(color + ".mkv", video), start, length);
}

SQClip EditorTest::addNumbered(std::size_t track, int start, int length, int inPoint)
{
    // The hold covers both steps, so that no worker meets the clip before its inPoint is set.
    const SQWorkerHold hold;
    SQClip clip =
        timeline.addVideo(track, makeNumberedVideo("numbered.mkv", projectShaped), start, length);
    clip->inPoint = timeline.time(inPoint);
    return clip;
}

SQVideoEffectModule& EditorTest::addEffect(SQObject& clip, const std::string& library)
{
    auto effect = createModule<SQVideoEffectModule>("videofx\\" + library);
    // The times count from the start of the clip, so the effect covers all of it.
    effect->effectStart = timeline.time(0);
    effect->effectEnd = clip.length;
    const SQWorkerHold hold;
    EXPECT_TRUE(clip.addEffect(effect));
    // The clip owns the effect, so the reference is good only as long as the clip keeps it.
    return *clip.effects.back();
}

SQPathModule& EditorTest::addPath(SQObject& clip, const std::string& library)
{
    const SQWorkerHold hold;
    clip.path = createModule<SQPathModule>("vidpath\\" + library);
    return *clip.path;
}

QImage EditorTest::composed(int frame)
{
    const std::scoped_lock lock(timeline.videoPane.compositionLock);
    const SQImage& image = timeline.videoPane.composeFrame(timeline.time(frame));
    // This QImage only refers to the pixels of the pane. The copy is made while the lock is still
    // held, so a later frame cannot change the result.
    return QImage(image.pixels, int(image.width), int(image.height), image.bytesPerRow,
                  QImage::Format_RGB32)
        .copy();
}

void EditorTest::expectEditLasts(int frame, const std::function<QImage()>& edit)
{
    SQTrackSet& video = timeline.videoPane.trackSet;
    SQTrackSet& audio = timeline.audioPane.trackSet;
    SQUndoHistory history(timeline, video, audio, timeline.settings);
    history.setDepth(1);
    const QImage before = composed(frame);
    {
        // The hold ends with this block, before the edit runs, because editors wait for the
        // workers themselves.
        const SQWorkerHold hold;
        history.record("Edit");
    }

    const QImage previewed = edit();
    const QImage after = composed(frame);
    // Without this check an edit without any effect would pass all the others.
    EXPECT_FALSE(after == before) << "The edit has changed nothing";
    EXPECT_TRUE(after == previewed) << "The preview showed something else";

    const SQWorkerHold hold;
    // The tracks are written before Undo, while they still contain the edit.
    SQStreamWriter saved;
    writeTracks(saved, video, audio);
    history.undo();
    EXPECT_TRUE(composed(frame) == before) << "Undo has not taken it back";

    // With empty tracks, the last comparison can only succeed through what has been read. The
    // clips are new ones from here on, so references to the old effects and paths no longer lead
    // into the tracks.
    video.clearAllTracks();
    audio.clearAllTracks();
    SQStreamReader loaded;
    loaded.attach(saved.bytes());
    ASSERT_TRUE(readTracks(loaded, video, audio));
    EXPECT_TRUE(composed(frame) == after) << "It has not survived saving and loading";
}

std::unique_ptr<QObject> EditorTest::keepRendering(int frame)
{
    timeline.ruler.setCursor(timeline.time(frame));
    auto timer = std::make_unique<QTimer>();
    // The timer fires only while events are processed, for instance while an editor is open. It
    // uses the fixture, so it must not outlive the test.
    timer->callOnTimeout([this] { timeline.videoPane.requestRender(SQVideoPane::Render::always); });
    timer->start(1);
    return timer;
}

QImage pictureIn(const QWidget& window, int id)
{
    const QImage shown = control<SQSurface>(window, id).shownImage();
    // A picture of 320 with one pixel of bevel on each side is 322 wide, and 322 % 4 / 2 = 1;
    // without a bevel 320 gives 0. A bevel of two pixels would go unnoticed.
    const int bevel = shown.width() % 4 / 2; // a picture's own width is a multiple of 4
    return shown.copy(shown.rect().adjusted(bevel, bevel, -bevel, -bevel));
}

bool comesToShow(const QWidget& window, int id, QPoint point, QRgb color)
{
    return waitUntil([&] { return pictureIn(window, id).pixel(point) == color; });
}

void slideTo(const QWidget& window, int tick, const QString& time, int sliderId, int label)
{
    auto& slider = control<QSlider>(window, sliderId);
    // The distance is counted once, and each key is taken to move one tick: from 3 to 7 takes four
    // presses to the right.
    for (int steps = tick - slider.value(); steps != 0; steps += steps > 0 ? -1 : 1)
        pressKey(slider, steps > 0 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_TRUE(waitUntil([&] { return control<QLabel>(window, label).text() == time; }))
        << control<QLabel>(window, label).text().toStdString();
}

void clickAt(QWidget& widget, QPoint point, Qt::MouseButton button)
{
    sendMouse(widget, QEvent::MouseButtonPress, point, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, point, button, {});
}

QPoint rowCentre(const QWidget& window, int listId, int row)
{
    auto& list = control<QListWidget>(window, listId);
    // Scrolling comes first, because the rectangle of the item depends on the scroll position.
    list.scrollToItem(list.item(row));
    return list.visualItemRect(list.item(row)).center();
}

void clickRow(const QWidget& window, int listId, int row)
{
    // The point is relative to the viewport, so the click has to go there and not to the list
    // itself.
    clickAt(*control<QListWidget>(window, listId).viewport(), rowCentre(window, listId, row));
}

void pickColor(QRgb color, const std::function<void()>& open)
{
    enum { picker = 18400, red = 18405, green = 18406, blue = 18407, ok = 18410 };
    const WhenShown steps(picker, [color](QWidget& window) {
        typeInto(window, red, QString::number(qRed(color)));
        typeInto(window, green, QString::number(qGreen(color)));
        typeInto(window, blue, QString::number(qBlue(color)));
        click(window, ok);
    });
    open();
}

std::unique_ptr<WhenShown> inSettingsOf(int dialogId, int row, int editorId,
                                        std::function<void(QWidget&)> steps)
{
    enum Offset { usedList = 5, settings = 9, close = 13 };
    // The steps are copied into the callback, which runs after this function has returned. The
    // caller has to keep the result until the dialog has been shown.
    return std::make_unique<WhenShown>(dialogId, [=](QWidget& dialog) {
        // Set up before the click on the settings button that brings up the editor.
        const WhenShown inEditor(editorId, steps);
        clickRow(dialog, dialogId + usedList, row);
        click(dialog, dialogId + settings);
        click(dialog, dialogId + close);
    });
}
