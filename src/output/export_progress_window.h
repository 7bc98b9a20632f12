#pragma once

#include "output/export_job.h"
#include "output/latest_value.h"
#include "platform/frame.h"

class QLabel;
class QLayout;
class QProgressBar;
class SQPictureCanvas;

// Stands in for the export dialog while the job runs. It never closes by itself: Cancel and the
// close box only call onCancel. Minimising it takes the main window along until it goes.
class SQExportProgressWindow : public SQFrame {
public:
    enum Id : int {
        frame = 18600,
        currentLabel = 18604,
        currentTime = 18605,
        picture = 18606,
        cancelButton = 18608,
        remainingLabel = 18609,
        remainingTime = 18610,
        statusLine = 18611,
        counterLabel = 18612,
        counter = 18613,
        bar = 18617,
        elapsedLabel = 18619,
        elapsedClock = 18620,
        leftLabel = 18621,
        leftClock = 18622,
        totalLabel = 18623,
        totalClock = 18624,
        endLabel = 18626,
        endTime = 18627,
    };

    SQExportProgressWindow(QWidget* mainWindow, const SQTimeRange& range, QSize pictureSize,
                           std::function<void()> onCancel);
    ~SQExportProgressWindow() override;

    // Any thread; does not wait for the main thread.
    void showFrame(const SQExportProgress& progress, const SQImage& image);

private:
    QLayout* makeTimecodes();
    QLayout* makeStatus();
    QLayout* makeClocks();
    void showProgress(const SQExportProgress& progress);
    void setValue(Id label, const QString& value);

    bool handleCommand(int command) override;
    bool handleClose() override;
    void changeEvent(QEvent* event) override;

    const SQTimeRange range;
    const std::function<void()> onCancel;
    SQPictureCanvas* const canvas;
    QProgressBar* const progressBar;
    bool minimised = false;
    SQLatestValue<SQExportProgress> latest;
};
