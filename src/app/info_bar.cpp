/*
 * Shows a message beside three time fields, each captioned with the text that has the field's own
 * number. The fields stand in the order start, end, length, although showTimes() takes the length
 * first. Menu help hides them to gain the whole width, and clear() empties everything and brings
 * them back.
 */
#include "app/info_bar.h"

#include "controls/widgets.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

enum Id : int {
    clockBitmap = 608,
    bar = 16503,
    lengthLabel = 17012,
    startLabel = 17013,
    endLabel = 17014,
    messageLine = 20101,
};

constexpr int barHeight = 20;

QLabel* addTimeField(QLayout& row, int id)
{
    QLabel* field = makeValueLabel(id);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row.addWidget(field);
    return field;
}

void showTime(QLabel& field, SQTimecode time)
{
    field.setText(text(idOf(field)) + ": " + QString::fromStdString(time.toText()));
}

} // namespace

SQInfoBar::SQInfoBar() : message(makeValueLabel(messageLine)), times(new QWidget)
{
    withId(bar, this);
    setFixedHeight(barHeight);
    // Keeps Qt from reading a name that contains tags as rich text.
    message->setTextFormat(Qt::PlainText);
    // The text's own width does not count in the layout, so a long message is cut off instead of
    // widening the window.
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* timesRow = new QHBoxLayout(times);
    timesRow->setContentsMargins({});
    timesRow->setSpacing(3);
    startField = addTimeField(*timesRow, startLabel);
    endField = addTimeField(*timesRow, endLabel);
    lengthField = addTimeField(*timesRow, lengthLabel);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(bitmap(clockBitmap)));
    timesRow->addWidget(picture);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 2, 0);
    row->addWidget(message, 1);
    row->addWidget(times);
    // Comes last because it writes to the message and all three fields.
    clear();
}

void SQInfoBar::showTimes(SQTimecode length, SQTimecode start, SQTimecode end)
{
    showTime(*lengthField, length);
    showTime(*startField, start);
    showTime(*endField, end);
}

// A name that differs only in letter case counts as the same, and the one shown stays.
void SQInfoBar::showText(const QString& line)
{
    if (line.compare(message->text(), Qt::CaseInsensitive) != 0)
        message->setText(line);
}

void SQInfoBar::showMenuHelp(const QString& line)
{
    times->hide();
    // Set directly, so a line that differs only in letter case does replace the old one.
    message->setText(line);
}

void SQInfoBar::clear()
{
    showTimes({}, {}, {});
    showText({});
    times->show();
}
