#pragma once

#include "controls/dialog.h"

class SQObject;

class SQClipInfoWindow : public SQDialog {
public:
    SQClipInfoWindow(QWidget* owner, const SQObject& clip);
};
