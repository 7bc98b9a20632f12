/*
 * Shows the player's window and ties its controls to an SQPlayback. Commands and slider moves go
 * to the playback, whose statuses come back through latestStatus into showStatus, which updates
 * faces, time and slider. That loop must not feed itself, so slider moves made by the program are
 * kept from becoming seeks. The playback is created after the widgets and ended in handleClose,
 * before they go.
 */
#include "output/player_window.h"

#include "controls/buttons.h"
#include "controls/painter.h"
#include "controls/widgets.h"
#include "output/output_texts.h"
#include "output/time_display.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>

namespace {

enum Face : int {
    stopActive = 13075,
    stopInactive = 13076,
    stopPressed = 13077,
    play = 13091,
    playPressed = 13092,
    pause = 13093,
    pausePressed = 13094,
    playInactive = 13095,
};

constexpr int tickCount = 50;
constexpr int msPerSecond = 1000;
constexpr int narrowestSlider = 160;

// What the window needs of the screen besides its picture: borders, title, menu and controls.
constexpr QSize roomAroundPicture(40, 140);

// The surface is the canvas that the constructor hands over with this function. The picture is
// drawn into its full size, so zooming means no more than resizing the canvas.
void drawPicture(void* surface, const SQImage* picture)
{
    SQPainter painter(*static_cast<SQSurface*>(surface));
    painter.drawImage({0, 0, painter.width(), painter.height()}, *picture);
}

// The command's number also selects its text.
QAction* addCommand(QMenu& menu, SQCommandTarget& target, int command)
{
    return withId(command, menu.addAction(text(command),
                                          [&target, command] { target.postCommand(command); }));
}

} // namespace

SQPlayerWindow::SQPlayerWindow(QWidget* owner, SQImportModule& module, const std::string& title)
    : SQFrame(frame, owner),
      pictureSize(module.hasVideo ? QSize(module.frameWidth(), module.frameHeight()) : QSize()),
      totalMs(module.defaultLength.wholeMilliseconds()),
      canvas(new SQSurface(picture, this, Qt::black)),
      playFace(new SQBitmapButton(*this, playButton)),
      stopFace(new SQBitmapButton(*this, stopButton)),
      slider(makeSlider(positionSlider, tickCount)),
      display(new SQTimeDisplay(timeDisplay, totalMs / msPerSecond)),
      latestStatus([this](const SQPlayback::Status& status) { showStatus(status); })
{
    setWindowTitle(QString::fromStdString(title));
    playFace->setFaces(playInactive, playInactive);
    stopFace->setFaces(stopInactive, stopInactive);
    slider->setMinimumWidth(narrowestSlider);
    canvas->setHidden(pictureSize.isEmpty());

    auto* controls = new QHBoxLayout;
    controls->addWidget(playFace);
    controls->addWidget(stopFace);
    controls->addWidget(slider, 1);
    controls->addWidget(display);

    auto* layout = new QVBoxLayout(this);
    // The window takes its size from its contents, so setZoom has to fix the canvas size and
    // nothing else.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(makeMenuBar());
    layout->addWidget(canvas, 0, Qt::AlignCenter);
    layout->addLayout(controls);
    setZoom(1);

    // Made once the widgets stand, as its statuses are shown in them. The handlers below
    // dereference it and therefore follow.
    playback.emplace(module, SQPlayerCanvas{canvas, drawPicture},
                     [this](const SQPlayback::Status& status) { latestStatus.set(status); });
    canvas->setPaintHandler([this] { playback->redraw(); });
    connect(slider, &QSlider::sliderPressed, this, [this] { playback->setHeld(true); });
    connect(slider, &QSlider::sliderReleased, this, [this] { playback->setHeld(false); });
    connect(slider, &QSlider::valueChanged, this,
            [this](int tick) { playback->seek(positionOfTick(tick, totalMs)); });
    // Posted, so that playing starts after the constructor has finished.
    postCommand(playOrPause);
}

int SQPlayerWindow::positionOfTick(int tick, int totalMs)
{
    // Tick 0 is the start, any other tick the end of its step. With 10000 ms, tick 1 gives 400 and
    // tick 49 gives 10000. The product is formed in 64 bits because a long clip times 50 can
    // exceed an int.
    return tick == 0 ? 0 : static_cast<int>(std::int64_t{totalMs} * (tick + 1) / tickCount);
}

int SQPlayerWindow::tickOfPosition(int ms, int totalMs)
{
    // A clip without length would otherwise cause a division by zero.
    if (totalMs <= 0)
        return 0;
    // With 10000 ms, 399 gives tick 1 and 400 already gives tick 2, although tick 1 seeks to 400.
    // The end would give 50 and is held at 49, the last tick.
    return static_cast<int>(
        std::min<std::int64_t>(std::int64_t{ms} * tickCount / totalMs, tickCount - 1));
}

QWidget* SQPlayerWindow::makeMenuBar()
{
    auto* bar = new QMenuBar;
    QMenu* playbackMenu = bar->addMenu(text(OutputText::playbackMenu));
    for (const int command : {playOrPause, stop, rewind})
        addCommand(*playbackMenu, *this, command);
    playbackMenu->addSeparator();
    addCommand(*playbackMenu, *this, closePlayer);

    QMenu* zoomMenu = bar->addMenu(text(OutputText::zoomMenu));
    zoomMenu->setEnabled(!pictureSize.isEmpty());
    auto* zooms = new QActionGroup(zoomMenu);
    for (const int command : {zoomOnce, zoomTwice, zoomThrice})
        zooms->addAction(addCommand(*zoomMenu, *this, command))->setCheckable(true);
    // Matches the setZoom(1) of the constructor.
    zooms->actions().front()->setChecked(true);
    return bar;
}

void SQPlayerWindow::setZoom(int zoom)
{
    if (!pictureSize.isEmpty()) {
        const QSize wanted = pictureSize * zoom;
        const QScreen* monitor = (parentWidget() ? parentWidget() : this)->screen();
        // The zoomed size is an upper bound and the screen may lower it. A 1920x1080 picture at
        // zoom 2 on 1920x1040 of free screen gets a room of 1880x900 and is shown at 1600x900.
        const QSize room = (monitor->availableSize() - roomAroundPicture).boundedTo(wanted);
        canvas->setFixedSize(wanted.scaled(room, Qt::KeepAspectRatio));
    }
    layout()->activate();
    centreOverOwner();
}

void SQPlayerWindow::showStatus(const SQPlayback::Status& status)
{
    // shownAsPlaying starts empty, which differs from both true and false, so the first status
    // sets the faces in either case.
    if (std::exchange(shownAsPlaying, status.playing) != status.playing) {
        playFace->setFaces(status.playing ? Face::pause : Face::play,
                           status.playing ? pausePressed : playPressed);
        stopFace->setFaces(stopActive, stopPressed);
    }

    // A plug-in may play a little longer than the clip's whole frames.
    const int ms = std::min(status.positionMs, totalMs);
    display->setElapsed(ms / msPerSecond);

    // A tick seeks to the end of its step, which must not push the slider on to the next.
    if (!slider->isSliderDown() && positionOfTick(slider->value(), totalMs) != ms) {
        // valueChanged is connected to seek, so an unblocked setValue would make the playback jump
        // to the tick's position.
        const QSignalBlocker notTheUsersMove(slider);
        slider->setValue(tickOfPosition(ms, totalMs));
    }
}

bool SQPlayerWindow::handleCommand(int command)
{
    // Commands can arrive before the playback exists or after handleClose has ended it.
    if (!playback)
        return false;
    switch (command) {
    case playButton:
    case playOrPause: playback->playOrPause(); return true;
    case stopButton:
    case stop:
    case rewind: playback->rewind(); return true;
    case zoomOnce:
    case zoomTwice:
    // Relies on the three zoom numbers being consecutive: 13013 - 13012 + 1 is zoom 2.
    case zoomThrice: setZoom(command - zoomOnce + 1); return true;
    case closePlayer: postClose(); return true;
    default: return false;
    }
}

bool SQPlayerWindow::handleClose()
{
    // The paint handler and the slider's connections use the playback, so they are cut before it
    // goes. The reset then waits until the module has returned from its last call.
    canvas->setPaintHandler({});
    slider->disconnect(this);
    playback.reset();
    return true;
}
