#pragma once

#include "controls/dialog.h"
#include "editors/preview_pictures.h"

class QRadioButton;
class SQEditorPreviewPane;
class SQPictureCanvas;

// What the transition, effect and path editors share: settings on the left and a live preview on
// the right, of the clip or of sample pictures. An editor works on copies of the settings and hands
// each render job copies of those, so neither the time line's workers nor its own render thread
// ever see a value change.
class SQPreviewEditor : public SQDialog {
public:
    // The clip whose settings are edited; it outlives the editor.
    struct ClipInProject {
        const SQObject& clip;
        const SQProjectSettings& project;
    };
    using OptionalClip = std::optional<ClipInProject>;

protected:
    struct Ids {
        int window;
        int client;
        int previewSide;
        int picture;
        int sourceChoice;
    };

    // Runs on the render thread, and so must not refer to the editor.
    using RenderJob = std::function<SQImageBuffer()>;

    // Positions run from 0 to maximumPosition. Without a clip there is nothing to accept.
    SQPreviewEditor(const Ids& ids, QWidget* owner, const SQModule& module, int maximumPosition,
                    const OptionalClip& edited);

    virtual RenderJob sampleJob(int position) const = 0;
    virtual RenderJob clipJob(int position, SQTimecode intoClip) const = 0;

    // One more choice beside the clip and the sample picture; it is previewed by sampleJob().
    void addSource(QRadioButton* choice);

    // The last step of construction. The settings are disabled while the animation plays.
    void showBesidePreview(QWidget* settings);

    // After every change of the settings.
    void requestPreview();

    // At the size of the clip's preview.
    SQClipFrame frameOf(const SQObject& source, SQTimecode sourceTime) const;

    const SQObject* const clip; // null: the module is only tried out
    const QSize clipPictureSize;

private:
    QWidget* makePreviewSide();
    void renderPreview(const RenderJob& job, SQTimecode time);
    void showEvent(QShowEvent* event) override;
    bool handleClose() override;

    const Ids ids;
    const int maximumPosition;
    const QSize pictureArea; // holds the clip's preview and the sample picture alike
    QWidget* settingsSide = nullptr;
    SQPictureCanvas* picture;
    SQEditorPreviewPane* pane;
    QWidget* sourceChoice;
    QRadioButton* useClip;
    SQCatchUpThread renderThread;
    SQTwoPassClose closer;
};
