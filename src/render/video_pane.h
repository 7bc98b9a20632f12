#pragma once

#include "render/composer.h"
#include "render/track_pane.h"

class SQViewerWindow;

// The video half of the time line, the frame composer and the render thread.
class SQVideoPane : public SQTrackPane {
public:
    static constexpr int windowId = 16501;

    SQVideoPane(QWidget* parent, SQTimeRuler& ruler, SQWorkerSignal& drawSignal,
                SQCommandTarget& owner);
    ~SQVideoPane() override;

    // Lays the tracks out, makes the pane at least as high as they are and sizes the images. False
    // when memory is short for them: they then keep the size they had. The first call starts the
    // render thread. Needs an SQWorkerHold.
    [[nodiscard]] bool setupProject(const SQProjectSettings& settings);

    // Set it before the first setupProject(); it outlives the render thread.
    void setViewer(SQViewerWindow& window) { viewer = &window; }

    // The image is the pane's and valid until the next composition: where another thread may
    // compose, hold compositionLock from before the call until the image has been used.
    const SQImage& composeFrame(SQTimecode t);
    const SQImage& renderTrackAt(int track, int ms);

    // Composes at another size than the project's, until called with none. False when memory is
    // short, with the images as they were. Any thread.
    [[nodiscard]] bool setOutputSize(std::optional<QSize> size);

    // Has the previews of the transitions that touch the clip drawn again.
    void markTransitionsDirty(const SQObject& clip);

    // After the play position has moved.
    void updateCursor();

    enum class Render { ifMoved, always };
    void requestRender(Render when);
    void stopRenderThread();

    SQTrack& trackVa() const { return *trackSet.tracks()[VideoTrack::va]; }
    SQTrack& trackFx() const { return *trackSet.tracks()[VideoTrack::fx]; }
    SQTrack& trackVb() const { return *trackSet.tracks()[VideoTrack::vb]; }
    const SQProjectSettings& project() const { return settings; }

    std::recursive_mutex compositionLock;

private:
    void renderThread();
    void followCursor();

    SQTimeRuler& ruler;
    SQProjectSettings settings{};
    SQComposer composer;
    SQViewerWindow* viewer = nullptr;
    std::atomic<std::int32_t> lastRendered = -1; // a frame count
    SQWorkerSignal signal;
    SQThread renderWorker;
};

// The program's one video pane, for as long as it lives.
inline SQVideoPane* currentVideoPane = nullptr;
