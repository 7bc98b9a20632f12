#pragma once

#include "editors/editors.h"
#include "model/undo_history.h"
#include "plugins/module_factory.h"
#include "support/gui.h"
#include "support/timeline/timeline.h"

#include <QImage>
#include <gtest/gtest.h>

// The numbers that the transition, effect and path editors share.
namespace Shared {
enum : int {
    useClip = 18339,
    useSample = 18340,
    ok = 19001,
    cancel = 19002,
    time = 19006,
    play = 19007,
    slider = 19008,
};
} // namespace Shared

constexpr std::size_t trackVa = 0;
constexpr std::size_t trackVb = 2;
constexpr std::size_t overlayTrack = 3;
constexpr QRgb pureRed = 0xFFFF0000;
constexpr QRgb pureBlue = 0xFF0000FF;

// A project of 320 x 200 pixels, the size at which the editors preview it, at 25 frames per second.
class EditorTest : public testing::Test {
protected:
    using Steps = std::function<void(QWidget&)>;

    SQClip addColor(std::size_t track, const std::string& color, int start, int length);
    SQClip addNumbered(std::size_t track, int start, int length, int inPoint);
    SQVideoEffectModule& addEffect(SQObject& clip, const std::string& library);
    SQPathModule& addPath(SQObject& clip, const std::string& library);

    QImage composed(int frame);

    // The edit, which returns what its preview showed of the frame, makes just that of it. The
    // result survives saving and loading, and Undo takes it back. Clips may be replaced by this.
    void expectEditLasts(int frame, const std::function<QImage()>& edit);

    // Keeps the time line's render thread composing for as long as the result lives.
    std::unique_ptr<QObject> keepRendering(int frame);

    TestTimeline timeline{prepareProject()};
    const SQProjectSettings& project = timeline.settings;

private:
    static SQProjectSettings prepareProject();
};

// What a picture window shows, without its bevel if it has one.
QImage pictureIn(const QWidget& window, int id);

// Waits until the picture has this colour at that point.
[[nodiscard]] bool comesToShow(const QWidget& window, int id, QPoint point, QRgb color);

// Moves a slider with the keys and waits for the time of the frame that it has asked for.
void slideTo(const QWidget& window, int tick, const QString& time, int slider = Shared::slider,
             int label = Shared::time);

void clickAt(QWidget& widget, QPoint point, Qt::MouseButton button = Qt::LeftButton);
QPoint rowCentre(const QWidget& window, int listId, int row);
void clickRow(const QWidget& window, int listId, int row);

// Runs the colour picker that `open` brings up.
void pickColor(QRgb color, const std::function<void()>& open);

// Opens the editor of one row of the effect or path dialog, and closes the dialog afterwards.
std::unique_ptr<WhenShown> inSettingsOf(int dialogId, int row, int editorId,
                                        std::function<void(QWidget&)> steps);
