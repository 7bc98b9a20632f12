/*
 * Builds the small controls for editors: a preview slider, time labels and spin fields tied to a
 * number.
 */
#include "editors/editor_controls.h"

#include "controls/fields.h"
#include "controls/widgets.h"

#include <QLabel>
#include <QSlider>

QSlider* makePreviewSlider(int id)
{
    constexpr QSize smallestSlider(150, 30);
    // Ticks count from 0, hence one more than the last.
    QSlider* slider = makeSlider(id, lastPreviewTick + 1);
    slider->setMinimumSize(smallestSlider);
    return slider;
}

QLabel* makeTimeLabel(int id)
{
    QLabel* label = makeValueLabel(id);
    label->setAlignment(Qt::AlignCenter);
    label->setText("00:00:00.00");
    return label;
}

void showTime(QLabel& label, SQTimecode time)
{
    label.setText(QString::fromStdString(time.toText()));
}

// The minus sign counts as a digit: -100 to 50 needs 4.
int digitsFor(int minimum, int maximum)
{
    return static_cast<int>(
        std::max(QString::number(minimum).size(), QString::number(maximum).size()));
}

// The handler keeps a reference to field, which must outlive the spin field.
QWidget* makeSpinFor(std::int32_t& field, int id, int minimum, int maximum,
                     std::function<void()> onChanged)
{
    auto* spin = new SQSpinField(id, minimum, maximum, digitsFor(minimum, maximum));
    spin->setValue(field);
    spin->setChangeHandler([spin, &field, onChanged = std::move(onChanged)] {
        // Stored first, so that onChanged already finds the new value.
        field = spin->value();
        onChanged();
    });
    return spin;
}
