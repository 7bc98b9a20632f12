#pragma once

#include "core/image.h"
#include "output/export_plan.h"
#include "platform/thread.h"

class SQAudioPane;
class SQExportModule;
class SQVideoPane;

struct SQExportProgress {
    enum class Pass { collectingColors, encoding };

    Pass pass;
    int counter; // colours found, or frames encoded
    SQTimecode time;
    std::int64_t elapsedMs; // since the first frame of the pass
};

// Writes a range of the time line through an export plug-in, on a thread of its own, for the export
// and for the preview alike. The workers are held, and nobody else composes, until it has ended.
class SQExportJob {
public:
    // Both are called on the job's thread.
    struct Watcher {
        std::function<void(const SQExportProgress&, const SQImage& frame)> onFrame;
        std::function<void(const std::optional<QString>& failure)> onEnd;
    };

    // It composes at the block's output size and cuts the block's crop rectangle out of that. The
    // block is the job's and the plug-in's until the end.
    SQExportJob(SQVideoPane& videoPane, SQAudioPane& audioPane, SQExportModule& module,
                SQExportParams& params, const SQTimeRange& range);

    // Cancels and waits.
    ~SQExportJob();

    void start(Watcher watcher);

    // Ends the file after the frame in hand, which is no failure. Any thread.
    void cancel() { cancelled = true; }

private:
    using Failure = std::optional<QString>;

    // Takes the frame of that index and time and answers with the pass's counter, or with none to
    // end the pass.
    using FrameStep = std::function<std::optional<int>(const SQImage&, int, SQTimecode)>;

    Failure run();
    Failure writeFile();
    void fillPalette();
    void buildOptimisedPalette();
    Failure encodeFrames();
    void runPass(SQExportProgress::Pass pass, const FrameStep& step);
    const SQImage& fetchFrame(SQTimecode time);
    Failure pluginFailure();

    SQVideoPane& videoPane;
    SQAudioPane& audioPane;
    SQExportModule& module;
    SQExportParams& params;
    const SQFramePlan plan;
    const QSize composedSize;
    const QRect crop;

    SQImageBuffer cropImage; // without pixels when the whole frame is wanted
    Watcher watcher;
    std::atomic<bool> cancelled = false;
    SQThread thread;
};
