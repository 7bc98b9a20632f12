/*
 * Shows how an export is getting on. The job's thread delivers pictures and figures through
 * showFrame: the picture goes straight to the canvas, while the figures travel through a
 * latest-value slot to the main thread, where showProgress writes them into labels found by their
 * ids. Cancel and the close box pass the wish on and leave the window open, so its owner has to
 * remove it once the job has ended.
 */
#include "output/export_progress_window.h"

#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/texts.h"
#include "output/output_controls.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr QSize smallestPicture(122, 82);
constexpr QSize smallestBar(380, 30);

enum StatusText : int {
    writingFile = 18614,
    collectingColors = 18615,
    colorsFound = 18616,
    framesWritten = 18618,
};

void addValueRow(QFormLayout& form, int labelId, int valueId, const QString& firstValue)
{
    QLabel* value = makeValueLabel(valueId);
    value->setText(firstValue);
    form.addRow(makeLabel(labelId), value);
}

} // namespace

SQExportProgressWindow::SQExportProgressWindow(QWidget* mainWindow, const SQTimeRange& range,
                                               QSize pictureSize, std::function<void()> onCancel)
    : SQFrame(frame, mainWindow), range(range), onCancel(std::move(onCancel)),
      canvas(makePictureCanvas(picture, smallestPicture, pictureSize)),
      progressBar(withId(bar, new QProgressBar)),
      latest([this](const SQExportProgress& progress) { showProgress(progress); })
{
    // The window's id is also the number of its title text, just as the StatusText values are text
    // numbers.
    setWindowTitle(text(frame));
    // Set before the window is shown, because Qt hides a window whose flags change. The button is
    // what lets the user trigger changeEvent's minimising.
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    progressBar->setMinimumSize(smallestBar);
    progressBar->setValue(0);

    auto* top = new QHBoxLayout;
    top->addLayout(makeTimecodes(), 1);
    top->addWidget(canvas);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(makeStatus());
    layout->addWidget(progressBar);
    layout->addLayout(makeClocks());
    layout->addWidget(makePushButton(*this, cancelButton, Text::cancel), 0, Qt::AlignRight);

    setModal(true);
    centreOnDesktop();
}

SQExportProgressWindow::~SQExportProgressWindow()
{
    if (QWidget* mainWindow = parentWidget(); mainWindow && minimised) {
        // Clears one bit and leaves the others, so a maximised main window comes back maximised.
        // If the user has already restored it, this changes nothing and the window is just
        // activated.
        mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
        mainWindow->activateWindow();
    }
}

QLayout* SQExportProgressWindow::makeTimecodes()
{
    auto* form = new QFormLayout;
    addValueRow(*form, currentLabel, currentTime, timecodeText(range.start));
    addValueRow(*form, remainingLabel, remainingTime, timecodeText(range.end - range.start));
    addValueRow(*form, endLabel, endTime, timecodeText(range.end));
    return form;
}

QLayout* SQExportProgressWindow::makeStatus()
{
    auto* row = new QHBoxLayout;
    // These labels stay empty until the first report, since their wording depends on the pass.
    row->addWidget(withId(counterLabel, new QLabel));
    row->addWidget(withId(counter, new QLabel), 1);

    auto* column = new QVBoxLayout;
    column->addWidget(withId(statusLine, new QLabel));
    column->addLayout(row);
    return column;
}

QLayout* SQExportProgressWindow::makeClocks()
{
    auto* form = new QFormLayout;
    addValueRow(*form, elapsedLabel, elapsedClock, formatDuration(0));
    addValueRow(*form, leftLabel, leftClock, formatDuration(0));
    addValueRow(*form, totalLabel, totalClock, formatDuration(0));
    return form;
}

void SQExportProgressWindow::showFrame(const SQExportProgress& progress, const SQImage& image)
{
    // The image is lent for the length of this call; the job may reuse its pixels for the next
    // frame. Every picture is passed to the canvas, whereas figures that have not been shown yet
    // may be replaced by newer ones.
    canvas->showImage(image);
    latest.set(progress);
}

void SQExportProgressWindow::showProgress(const SQExportProgress& progress)
{
    // Runs on the main thread, the one place where Qt allows labels and the bar to be changed.
    const bool encoding = progress.pass == SQExportProgress::Pass::encoding;
    setValue(statusLine, text(encoding ? writingFile : collectingColors));
    setValue(counterLabel, text(encoding ? framesWritten : colorsFound));
    setValue(counter, QString::number(progress.counter));
    setValue(currentTime, timecodeText(progress.time));
    setValue(remainingTime, timecodeText(range.end - progress.time));
    setValue(elapsedClock, formatDuration(progress.elapsedMs));
    // At the range's start there is no estimate, so both clocks keep their text: zero in the first
    // pass, the last figures of the colour pass in the second.
    if (const auto totalMs = estimateTotalMs(range, progress.time, progress.elapsedMs)) {
        setValue(totalClock, formatDuration(*totalMs));
        setValue(leftClock, formatDuration(*totalMs - progress.elapsedMs));
    }
    // Counted from the project's zero, so a range from 60 s to 120 s starts at 50 per cent. With
    // two passes the bar runs through its span twice.
    progressBar->setValue(percentDone(progress.time, range.end));
}

void SQExportProgressWindow::setValue(Id label, const QString& value)
{
    // The id serves as the object name. It must belong to a label made in the constructor, as the
    // result of the search is used without a test for null.
    findChild<QLabel*>(QString::number(label))->setText(value);
}

bool SQExportProgressWindow::handleCommand(int command)
{
    if (command != cancelButton)
        return false;
    onCancel();
    return true;
}

bool SQExportProgressWindow::handleClose()
{
    // The answer false keeps the window open, since the job may still be finishing a frame and
    // reporting to it.
    onCancel();
    return false;
}

void SQExportProgressWindow::changeEvent(QEvent* event)
{
    // The same event also arrives when the window is restored or maximised, hence the second test.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && parentWidget()) {
        minimised = true;
        parentWidget()->showMinimized();
    }
    SQFrame::changeEvent(event);
}
