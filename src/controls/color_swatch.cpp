/*
 * Turns a patch of colour into a button: a left click or double click, whichever opens names, or
 * the space bar leads to pickColor(), which runs the modal picker and, once that is accepted,
 * first shows the new colour and then reports it.
 */
#include "controls/color_swatch.h"

#include "controls/color_picker.h"
#include "controls/widgets.h"
#include "platform/resources.h"

#include <QMouseEvent>

namespace {

enum { clickHelp = 20201, doubleClickHelp = 20202 };
constexpr QSize swatchSize{20, 20};

} // namespace

SQColorSwatch::SQColorSwatch(int id, Opens opens, std::function<void(SQColor)> onPicked)
    : SQColorPatch(id, swatchSize, Colors::black), opens(opens), onPicked(std::move(onPicked))
{
    setFocusPolicy(Qt::TabFocus);
    setFlyOverHelp(*this, text(opens == Opens::onClick ? clickHelp : doubleClickHelp));
}

// Taking the press brings the release here.
void SQColorSwatch::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SQColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // The release counts only while the pointer is still over the swatch, so the user can take a
    // press back by dragging off.
    if (opens == Opens::onClick && event->button() == Qt::LeftButton &&
        rect().contains(event->pos()))
        pickColor();
}

void SQColorSwatch::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (opens == Opens::onDoubleClick && event->button() == Qt::LeftButton)
        pickColor();
}

void SQColorSwatch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        pickColor();
    else
        SQColorPatch::keyPressEvent(event);
}

void SQColorSwatch::pickColor()
{
    SQColorPicker picker(window(), color());
    picker.runModal();
    if (!picker.isAccepted())
        return;
    setColor(picker.color());
    if (onPicked)
        onPicked(color());
}
