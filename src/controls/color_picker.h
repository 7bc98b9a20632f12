#pragma once

#include "controls/dialog.h"
#include "core/image.h"
#include "platform/mouse.h"

class SQColorPatch;
class SQSpinField;

// Lets the user click into a palette or set red, green and blue.
class SQColorPicker : public SQDialog {
public:
    static constexpr int id = 18400;

    SQColorPicker(QWidget* owner, SQColor startingColor);

    // The starting colour, unless the dialog was accepted.
    SQColor color() const;

private:
    QWidget* makePalette();
    QWidget* makeChannelRow();
    void pickFromPalette(QPoint position);
    void showColor(SQColor color);
    SQColor fieldsColor() const;

    const SQColor startingColor;
    SQImageBuffer palettePicture;
    SQMouseHandler paletteMouse;
    SQColorPatch* preview;
    SQSpinField* red;
    SQSpinField* green;
    SQSpinField* blue;
};
