#pragma once

#include "controls/dialog.h"
#include "core/clip_records.h"
#include "core/timecode.h"
#include "platform/mouse.h"

class QLabel;
class QSlider;
class SQColorSwatch;
class SQObject;
class SQPictureCanvas;
class SQVideoPane;

// How a clip of an overlay track is keyed, with previews of the clip and of the composed frame. The
// result preview tries the settings out in the clip itself, so the workers must be held.
class SQOverlayDialog : public SQDialog {
public:
    SQOverlayDialog(QWidget* owner, SQObject& clip, SQVideoPane& videoPane);

    // Runs the dialog; true when it was left with OK. Otherwise the clip has the settings that it
    // had, or the defaults if it had none.
    bool edit();

private:
    struct Preview {
        SQPictureCanvas* picture = nullptr;
        QLabel* time = nullptr;
        QSlider* slider = nullptr;
        SQCatchUpThread thread;
    };

    QWidget* makePreview(Preview& preview, int groupId, int pictureId, int timeId, int sliderId);
    QWidget* makeKeyControls();
    QWidget* makeTransparencyControls();
    QWidget* makePercentField(int id, std::int32_t& field, int minimum);
    QWidget* makeFadeBox(int id, std::int32_t& field);

    bool handleClose() override;
    void showEvent(QShowEvent* event) override;
    void pickKeyColor(const SQMouseEvent& event);
    void setKeyColor(SQColor color);
    void showKeyColor();
    void change(std::int32_t& field, int value);

    SQTimecode timeAt(const Preview& preview) const;
    void requestSourcePreview();
    void requestResultPreview();
    void request(Preview& preview, SQTimecode time, std::function<void()> render);

    SQObject& clip;
    SQVideoPane& videoPane;
    const QSize pictureSize;
    const SQOverlaySettings savedRecord;
    SQOverlaySettings record;
    SQColorSwatch* swatch = nullptr;
    QLabel* colorText = nullptr;
    SQMouseHandler eyedropper;
    Preview source;
    Preview result;
    SQTwoPassClose closer;
};
