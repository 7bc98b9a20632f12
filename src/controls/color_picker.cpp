/*
 * Runs a dialog for choosing a colour, from a palette picture or by three number fields. The
 * fields hold the current choice: a click on the palette writes its colour into them, and a change
 * in a field recolours the preview from all three. The caller reads color() after the dialog has
 * closed, and gets the starting colour back unless it was accepted.
 */
#include "controls/color_picker.h"

#include "controls/buttons.h"
#include "controls/color_patch.h"
#include "controls/fields.h"
#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "platform/window_id.h"
#include "plugins/picture_reader.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

enum {
    client = 18401,
    redPatch = 18402,
    greenPatch = 18403,
    bluePatch = 18404,
    redField = 18405,
    greenField = 18406,
    blueField = 18407,
    channelRow = 18408,
    buttonRow = 18409,
    okButton = 18410,
    cancelButton = 18411,
    helpButton = 18412,
    paletteCanvas = 18413,
    previewStrip = 18414,
    redLabel = 20203,
    greenLabel = 20204,
    blueLabel = 20205,
};

constexpr QRect paletteArea{1, 1, 360, 200}; // inside the canvas's frame
// The frame adds one pixel on each side, which makes the canvas 362 by 202.
constexpr QSize paletteCanvasSize = paletteArea.size() + QSize(2, 2);
constexpr QSize previewSize{paletteCanvasSize.width(), 32};
constexpr QSize patchSize{15, 15};
constexpr int fullChannel = 255;
constexpr int channelDigits = 3;

SQSpinField* makeChannelField(int id)
{
    return new SQSpinField(id, 0, fullChannel, channelDigits);
}

} // namespace

SQColorPicker::SQColorPicker(QWidget* owner, SQColor startingColor)
    : SQDialog(id, owner), startingColor(startingColor),
      palettePicture(paletteArea.width(), paletteArea.height()),
      paletteMouse([this](const SQMouseEvent& event) {
          // Only pressing the button picks a colour; moving the mouse with it held does not.
          if (event.action == MouseAction::down)
              pickFromPalette(event.position);
      }),
      preview(new SQColorPatch(previewStrip, previewSize, startingColor)),
      red(makeChannelField(redField)), green(makeChannelField(greenField)),
      blue(makeChannelField(blueField))
{
    auto* column = withId(client, new QVBoxLayout(this));
    // The dialog keeps the size its contents ask for and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(makePalette(), 0, Qt::AlignHCenter);
    column->addWidget(preview, 0, Qt::AlignHCenter);
    column->addWidget(makeChannelRow());
    column->addWidget(new SQButtonBar(*this, {buttonRow, okButton, cancelButton, helpButton}));
    // The fields were made without a value, so they are filled here, once their change handlers
    // are in place.
    showColor(startingColor);
    centreOnDesktop();
}

SQColor SQColorPicker::color() const
{
    // Until the dialog is accepted the fields do not count, so cancelling leaves the caller's
    // colour as it was.
    return isAccepted() ? fieldsColor() : startingColor;
}

QWidget* SQColorPicker::makePalette()
{
    // The picture is read before the canvas shows it, and it is kept as a member because
    // pickFromPalette takes its colours from it.
    readPicture("vxpal.bmp", palettePicture);
    auto* canvas = new SQPictureCanvas(paletteCanvas, paletteCanvasSize);
    canvas->setFixedSize(paletteCanvasSize);
    canvas->setCursor(Qt::CrossCursor);
    canvas->showImage(palettePicture);
    paletteMouse.handleEventsFor(*canvas);
    return canvas;
}

QWidget* SQColorPicker::makeChannelRow()
{
    auto* holder = withId(channelRow, new QWidget);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins({});
    const auto add = [&](int patchId, SQColor pure, int labelId, SQSpinField* field) {
        // The space goes between the groups, so the first gets none in front of it.
        if (row->count() > 0)
            row->addStretch();
        row->addWidget(new SQColorPatch(patchId, patchSize, pure));
        row->addWidget(makeLabel(labelId));
        row->addWidget(field);
        // The handler reads all three fields, so it works the same for whichever one changed.
        field->setChangeHandler([this] { preview->setColor(fieldsColor()); });
    };
    add(redPatch, {fullChannel, 0, 0}, redLabel, red);
    add(greenPatch, {0, fullChannel, 0}, greenLabel, green);
    add(bluePatch, {0, 0, fullChannel}, blueLabel, blue);
    return holder;
}

void SQColorPicker::pickFromPalette(QPoint position)
{
    // The position counts from the canvas's corner, the pixel from the picture's: (1, 1) gives
    // pixel (0, 0) and (360, 200) gives (359, 199). A click on the frame, such as (0, 0), fails
    // the test below and changes nothing.
    const QPoint pixel = position - paletteArea.topLeft();
    if (paletteArea.contains(position))
        showColor(colorAt(palettePicture, pixel.x(), pixel.y()));
}

void SQColorPicker::showColor(SQColor color)
{
    red->setValue(color.red);
    green->setValue(color.green);
    blue->setValue(color.blue);
    // Set last and from the colour itself, so the preview ends up right even if it showed a
    // mixture while the fields changed one by one.
    preview->setColor(color);
}

SQColor SQColorPicker::fieldsColor() const
{
    return SQColor::of(red->value(), green->value(), blue->value());
}
