#pragma once

#include "controls/color_patch.h"

#include <functional>

// A sunken 20 x 20 field of one colour that opens the colour picker, also with the space bar.
class SQColorSwatch : public SQColorPatch {
public:
    enum class Opens { onClick, onDoubleClick };

    // onPicked is called when the user has accepted a colour, which the swatch then shows.
    SQColorSwatch(int id, Opens opens, std::function<void(SQColor)> onPicked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pickColor();

    const Opens opens;
    const std::function<void(SQColor)> onPicked;
};
