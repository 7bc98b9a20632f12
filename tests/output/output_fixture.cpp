/*
 * Notes what an export job hands to the scripted plug-in, and gives the tests helpers for working
 * dialogs and reading frames back. The start, encode and end calls note their data first and then
 * go through reach, which can mark the job as failed or hold it at a named call until the test
 * posts goOn.
 */
#include "output_fixture.h"

#include "controls/fields.h"
#include "core/image.h"
#include "core/texts.h"
#include "support/media.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>

std::vector<int> RecordingExport::frameNumbers() const
{
    std::vector<int> numbers;
    for (const Frame& frame : frames)
        numbers.push_back(frame.firstPixel.red);
    return numbers;
}

void RecordingExport::config(SQExportParams& params)
{
    ++params.pluginArea[0];
}

bool RecordingExport::start(SQExportParams& params, int totalFrames)
{
    ++starts;
    failed = false;
    frames.clear();
    announcedFrames = totalFrames;
    // Copied before the palette request is added, so it shows what the job passed in.
    paramsAtStart = params;
    if (wantsPalette)
        params.paletteRequest = 1;
    reach("start");
    return !refusesStart;
}

void RecordingExport::encode(const SQImage& frame, const std::uint8_t* audio, int audioBytes)
{
    frames.push_back({QSize(frame.width, frame.height), colorAt(frame, 0, 0),
                      audio ? std::optional(audioBytes) : std::nullopt});
    // The frame is already in the list, so the first one is called "frame 0", and a job held at
    // "frame 4" has noted five.
    reach("frame " + std::to_string(frames.size() - 1));
}

void RecordingExport::end()
{
    ++ends;
    reach("end");
}

void RecordingExport::reach(const std::string& call)
{
    // Once set, the failure stays until the next start, which clears it before its own call gets
    // here.
    failed |= call == failsAt;
    if (call == blocksAt) {
        isBlocked = true;
        EXPECT_TRUE(goOn.waitFor(std::chrono::minutes(1)));
        isBlocked = false;
    }
}

std::string noticeAfter(const std::function<void()>& action)
{
    std::string message;
    const WhenShown notice(Text::messageTitle, [&](QWidget& box) {
        message = dynamic_cast<QMessageBox&>(box).text().toStdString();
        box.close();
    });
    action();
    EXPECT_TRUE(waitUntil([&] { return notice.hasRun(); }));
    return message;
}

void chooseByName(const QWidget& window, int listId, const QString& name)
{
    chooseEntry(window, listId,
                control<QComboBox>(window, listId).findText(name, Qt::MatchStartsWith));
}

void typeTime(const QWidget& window, int fieldId, int seconds, int frames)
{
    const auto& field = control<SQTimecodeField>(window, fieldId);
    typeInto(field, fieldId + 3, QString::number(seconds));
    typeInto(field, fieldId + 4, QString::number(frames));
}

std::string labelText(const QWidget& window, int id)
{
    return control<QLabel>(window, id).text().toStdString();
}

std::vector<int> frameNumbersIn(const std::string& file, QSize size)
{
    const Bytes pixels = decodeFrames(file);
    std::vector<int> numbers;
    // Red is the third byte of a four-byte pixel; at 64 by 40 the loop reads bytes 2, 10242, 20482
    // and so on.
    for (std::size_t red = 2; red < pixels.size(); red += 4 * size.width() * size.height())
        numbers.push_back(pixels[red]);
    return numbers;
}

std::vector<int> countThen(int first, int end, int last, int step)
{
    std::vector<int> numbers;
    // From 0 to 29 with 30 as last gives 0 to 28 and then 30.
    for (int number = first; number < end; number += step)
        numbers.push_back(number);
    numbers.push_back(last);
    return numbers;
}
