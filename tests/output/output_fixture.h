#pragma once

#include "core/color.h"
#include "scripted_plugin.h"
#include "support/gui.h"
#include "support/timeline/timeline.h"

#include <gtest/gtest.h>

// An export plug-in, listed as "Scripted", that writes nothing and notes what it is given.
class RecordingExport final : public ExportScript {
public:
    struct Frame {
        QSize size;
        SQColor firstPixel;
        std::optional<int> audioBytes; // none for a null buffer
    };

    RecordingExport() { installScript<ExportScript>("exports/ExpScripted.dll", this); }

    // The red of each frame, which in a numbered video is its number.
    std::vector<int> frameNumbers() const;

    // Set before the job starts. Calls are named "start", "frame 0", "frame 1" and so on, "end".
    std::string failsAt;
    std::string blocksAt;
    bool refusesStart = false;
    bool wantsPalette = false;

    std::atomic<bool> isBlocked = false;
    SQEvent goOn;

    // To be read once the job has ended.
    int starts = 0;
    int ends = 0;
    int announcedFrames = -1;
    SQExportParams paramsAtStart{};
    std::vector<Frame> frames;

private:
    void config(SQExportParams& params) override;
    bool start(SQExportParams& params, int totalFrames) override;
    void encode(const SQImage& frame, const std::uint8_t* audio, int audioBytes) override;
    void end() override;
    const char* error() override { return failed ? "The disk is on fire." : nullptr; }
    void reach(const std::string& call);

    bool failed = false;
};

// A time line whose workers are held, as they are around the dialogs.
class OutputTest : public testing::Test {
protected:
    RecordingExport plugin;
    TestTimeline timeline;
    SQWorkerHold hold;
    SQExportParams& params = timeline.settings.exportParams;

    // Runs the dialog modally, taking the steps once it shows, until it has closed.
    template <typename Dialog>
    void runDialog(const std::function<void(QWidget&)>& steps)
    {
        Dialog dialog(&timeline.window, timeline.settings, timeline.videoPane, timeline.audioPane);
        const WhenShown shown(Dialog::frame, steps);
        dialog.runModal();
    }
};

// The message that the action brings up, sooner or later; it is dismissed.
std::string noticeAfter(const std::function<void()>& action);

void chooseByName(const QWidget& window, int listId, const QString& name);
void typeTime(const QWidget& window, int fieldId, int seconds, int frames);
std::string labelText(const QWidget& window, int id);

// The red of the first pixel of each frame of a file.
std::vector<int> frameNumbersIn(const std::string& file, QSize size);

// From first up to but without end, and then last.
std::vector<int> countThen(int first, int end, int last, int step = 1);
