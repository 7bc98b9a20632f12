/*
 * Shows the start-up window, a picture above a status line, and puts the module names it is given
 * into that line.
 */
#include "app/splash_window.h"

#include "controls/painter.h"
#include "controls/widgets.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <thread>

namespace {

enum Id : int { frame = 19280, pictureControl = 19281, pictureBitmap = 19282, statusLine = 19284 };

constexpr QSize windowSize(485, 335);
constexpr std::chrono::milliseconds timeToRead(10);

} // namespace

SQSplashWindow::SQSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint), status(makeLabel(statusLine))
{
    withId(frame, this);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, toQColor(Colors::black));
    colors.setColor(QPalette::WindowText, toQColor(Colors::paleGrey));
    setPalette(colors);

    auto* picture = withId(pictureControl, new QLabel);
    picture->setPixmap(QPixmap::fromImage(bitmap(pictureBitmap)));
    status->setIndent(6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(picture);
    // The stretch gives the status line the height that the picture leaves.
    layout->addWidget(status, 1);

    setFixedSize(windowSize);
    // Needs the final size, so it follows setFixedSize.
    centreOver(*this, desktopArea());
    show();
}

void SQSplashWindow::showModuleName(const std::string& name)
{
    status->setText(QString::fromStdString(name));
    // Lets the window paint while its caller is busy and not returning to the event loop. Clicks
    // and keys are kept for later, so they start nothing in the meantime.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
    // Each name adds this pause to the start of the program.
    std::this_thread::sleep_for(timeToRead);
}
