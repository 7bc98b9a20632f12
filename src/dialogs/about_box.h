#pragma once

#include "controls/dialog.h"

class SQAboutBox : public SQDialog {
public:
    explicit SQAboutBox(QWidget* owner);
};
