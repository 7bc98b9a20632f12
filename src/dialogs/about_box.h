#pragma once

#include "controls/dialog.h"

#include <QTimer>

class SQPictureCanvas;

// The version, and a tall picture of credits that a button scrolls through.
class SQAboutBox : public SQDialog {
public:
    explicit SQAboutBox(QWidget* owner);

protected:
    bool handleCommand(int command) override;
    bool handleClose() override;

private:
    void startScrolling();
    void scrollOn();
    void showStep(int step);

    QImage picture; // null when it cannot be read
    SQPictureCanvas* pictureCanvas;
    QPushButton* scrollButton;
    QTimer scrollTimer;
    int scrollStep = 0;
};
