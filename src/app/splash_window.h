#pragma once

#include <QWidget>

#include <string>

class QLabel;

// The start-up window, shown from its construction on and above all others.
class SQSplashWindow : public QWidget {
public:
    SQSplashWindow();

    // The name is on the screen when this returns.
    void showModuleName(const std::string& name);

private:
    QLabel* status;
};
