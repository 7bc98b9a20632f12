#pragma once

#include "controls/dialog.h"

class SQObject;

// What is known about a clip. Any click closes it. A value's id is its label's plus valueIdOffset.
class SQClipInfoWindow : public SQDialog {
public:
    static constexpr int valueIdOffset = 10000;

    SQClipInfoWindow(QWidget* owner, const SQObject& clip);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
