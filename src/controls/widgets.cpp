/*
 * Makes Qt widgets that carry a number, with captions looked up by that number or by a separate
 * one, and gives them shared behaviour and colours. Fly-over help is a timer that watches its
 * control's events and shows the tool tip itself.
 */
#include "controls/widgets.h"

#include "controls/painter.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolTip>

using namespace std::chrono_literals;

namespace {

constexpr auto flyOverDelay = 100ms;
constexpr int pagesPerSlider = 10;

template <typename Control>
Control* makeWithText(int id, OtherText textId)
{
    return withId(id, new Control(text(textId.value_or(id))));
}

// Shows a control's tool tip sooner than Qt would.
class FlyOverTimer : public QTimer {
public:
    // The control is the timer's parent, so the timer is deleted with it and the captured
    // reference does not outlive the control.
    explicit FlyOverTimer(QWidget& control) : QTimer(&control)
    {
        setSingleShot(true);
        callOnTimeout([&control] {
            // The text is read when the time is up, so help that was changed meanwhile appears in
            // its new form.
            QToolTip::showText(QCursor::pos(), control.toolTip(), &control, control.rect());
        });
        control.installEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter: start(flyOverDelay); break;
        case QEvent::Leave:
        case QEvent::Hide:
        case QEvent::MouseButtonPress: stop(); break;
        default: break;
        }
        // The filter only watches; true would keep the event from the control.
        return false;
    }
};

int leastWidth(const QWidget& widget)
{
    // The minimum width is 0 until someone sets it, so the hint supplies what the content needs.
    return std::max(widget.minimumWidth(), widget.minimumSizeHint().width());
}

} // namespace

QLabel* makeLabel(int id, OtherText textId)
{
    return makeWithText<QLabel>(id, textId);
}

QGroupBox* makeGroup(int id, OtherText textId)
{
    return makeWithText<QGroupBox>(id, textId);
}

QCheckBox* makeCheckBox(int id, OtherText textId)
{
    return makeWithText<QCheckBox>(id, textId);
}

QRadioButton* makeRadioButton(int id, OtherText textId)
{
    return makeWithText<QRadioButton>(id, textId);
}

QPushButton* makePushButton(SQCommandTarget& target, int id, OtherText textId)
{
    auto* button = makeWithText<QPushButton>(id, textId);
    // The target is held by reference and must outlive the button's last click.
    QObject::connect(button, &QPushButton::clicked, [&target, id] { target.postCommand(id); });
    return button;
}

QLabel* makeValueLabel(int id)
{
    auto* label = withId(id, new QLabel);
    label->setTextFormat(Qt::PlainText); // a name may look like markup
    return label;
}

QComboBox* makeDropDown(int id, std::initializer_list<int> entryTextIds)
{
    auto* list = withId(id, new QComboBox);
    for (const int textId : entryTextIds)
        list->addItem(text(textId));
    return list;
}

QListWidget* makeList(int id)
{
    return withId(id, new QListWidget);
}

QSlider* makeSlider(int id, int positions)
{
    auto* slider = withId(id, new QSlider(Qt::Horizontal));
    slider->setRange(0, positions - 1);
    // A tenth of the positions, but at least 1: 200 positions give 20, while 5 would give 0 and a
    // page step that moves nothing.
    slider->setPageStep(std::max(positions / pagesPerSlider, 1));
    return slider;
}

void equalizeWidths(QWidget& a, QWidget& b)
{
    // Both widths are measured before either is set, and neither widget ends up with a smaller
    // minimum than it had.
    const int width = std::max(leastWidth(a), leastWidth(b));
    a.setMinimumWidth(width);
    b.setMinimumWidth(width);
}

void showOnPaleYellow(QWidget& widget)
{
    QPalette colors;
    // Labels and windows paint with Window, lists with Base, so both roles are set; the lettering
    // has the same two sides.
    for (const auto background : {QPalette::Window, QPalette::Base})
        colors.setColor(background, toQColor(Colors::paleYellow));
    for (const auto lettering : {QPalette::WindowText, QPalette::Text})
        colors.setColor(lettering, Qt::black);
    widget.setPalette(colors);
}

void setFlyOverHelp(QWidget& control, const QString& help)
{
    // Must run before setToolTip, since the old text shows whether a timer is needed. Replacing
    // one help text by another adds no second timer.
    if (control.toolTip().isEmpty() && !help.isEmpty())
        new FlyOverTimer(control);
    control.setToolTip(help);
}

bool isEnterKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}
