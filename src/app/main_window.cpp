/*
 * Builds the main window, keeps its layout in step with the settings, and shows the state of the
 * project in its controls. The constructor makes the client area, menus and tool bars before it
 * connects handlers to them, and leaves opening the project to a posted command. Tool buttons and
 * menu items are both stored under command numbers, so updateControls() can switch a pair with one
 * call. The split between the panes travels as a percentage between storeWindowPlaces() and
 * applySplit().
 */
#include "app/main_window.h"

#include "app/clip_actions.h"
#include "app/main_commands.h"
#include "app/view_rules.h"
#include "app/window_layout.h"
#include "controls/buttons.h"
#include "controls/painter.h"
#include "controls/widgets.h"
#include "core/texts.h"
#include "platform/desktop.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

enum Id : int {
    frame = 17000,
    // Shares its number with the frame: one identifies a window, the other a bitmap.
    frameIcon = 17000,
    clientCanvas = 17001,
    clipToolBar = 17003,
    zoomList = 17004,
    splitter = 17007,
    mainToolBar = 17037,
    zoomLabel = 17099,
    // The zoom texts are numbered on from here, one for each of the zoomCount steps.
    firstZoomText = 17100,
    undoText = 17022,
    redoText = 17023,
    lockPressedBitmap = 17055,
    lockedBitmap = 17056,
    partlyLockedBitmap = 17057,
};

constexpr int lowestAudioPane = 200;

// Four modes use the platform's own shapes and the others a pointer from the resources. A new mode
// needs a case or a table entry, since at() throws for one that has neither.
QCursor cursorFor(SQPointerMode mode)
{
    using enum SQPointerMode;
    static const std::map<SQPointerMode, int> resourcePointers{
        {moving, 17084},     {copying, 17085}, {eyedropper, 17066}, {effect, 17080},
        {media, 17081},      {title, 17082},   {overClip, 17083},   {envelope, 17086},
        {transition, 17087}, {path, 17088}};
    switch (mode) {
    case arrow: return Qt::ArrowCursor;
    case refused: return Qt::ForbiddenCursor;
    case edge: return Qt::SizeHorCursor;
    case wait: return Qt::WaitCursor;
    default: return pointer(resourcePointers.at(mode));
    }
}

// A pane may have more tracks than the window has room for.
QScrollArea* scrollable(QWidget& pane)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // The area becomes the pane's parent. The panes passed here are members of the window, so they
    // are destroyed, and leave their parent, before the window's base class deletes its child
    // widgets.
    area->setWidget(&pane);
    return area;
}

} // namespace

SQMainWindow::SQMainWindow(const std::optional<std::string>& projectFile,
                           std::unique_ptr<SQSplashWindow> splash)
    : projectPath(projectFile.value_or("")), splashWindow(std::move(splash))
{
    withId(frame, this);
    setWindowIcon(QPixmap::fromImage(bitmap(frameIcon)));
    setContextMenuPolicy(Qt::PreventContextMenu);
    videoPane.setViewer(viewer);
    buildClientArea();
    buildMenuBar();
    buildToolBars();
    // Needs zoomBox, which buildToolBars() creates.
    attachHandlers();

    moduleBrowser.registerPlugins([this](const std::string& name) {
        if (splashWindow)
            splashWindow->showModuleName(name);
    });

    layOutWindows(settings, desktopArea().size());
    postCommand(projectFile ? Command::openStartProject : Command::newProjectSetUp);
}

void SQMainWindow::buildClientArea()
{
    splitCanvas = withId(splitter, new QSplitter(Qt::Vertical));
    splitCanvas->setChildrenCollapsible(false);
    splitCanvas->addWidget(scrollable(videoPane));
    // The order counts: the video pane is index 0 and the audio pane index 1 for the minimum
    // height below, for the sizes that are set and for those that are stored.
    splitCanvas->addWidget(scrollable(audioPane));
    splitCanvas->widget(1)->setMinimumHeight(lowestAudioPane);

    auto* client = withId(clientCanvas, new QWidget);
    client->setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(&ruler);
    // The stretch gives the splitter all the height that the ruler, scroll bar and info bar leave.
    layout->addWidget(splitCanvas, 1);
    layout->addWidget(&timeScrollBar);
    layout->addWidget(&infoBar);
    setCentralWidget(client);
    client->setFocus();
}

void SQMainWindow::buildToolBars()
{
    buildToolBar(mainToolBar, mainToolButtons);
    addToolBarBreak();
    QToolBar* clipBar = buildToolBar(clipToolBar, clipToolButtons);
    // Lock has no menu item, so it is stored under its own number. Being checkable lets
    // updateLockButton() latch it.
    toolButtons.at(Button::lock)->setCheckable(true);

    QLabel* label = makeLabel(zoomLabel);
    label->setMargin(4);
    zoomBox = makeDropDown(zoomList);
    // The position in the list is the zoom index that setZoom() later receives.
    for (int zoom = 0; zoom < zoomCount; ++zoom)
        zoomBox->addItem(text(firstZoomText + zoom));
    zoomBox->setCurrentIndex(standardZoom);
    zoomBox->setFocusPolicy(Qt::TabFocus); // the arrow keys move the cursor
    QPalette colors = zoomBox->palette();
    colors.setColor(QPalette::Button, toQColor(Colors::paleYellow));
    colors.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    zoomBox->setPalette(colors);
    clipBar->addSeparator();
    clipBar->addWidget(label);
    clipBar->addWidget(zoomBox);
}

QToolBar* SQMainWindow::buildToolBar(int id, std::span<const SQToolButtonEntry> entries)
{
    auto* bar = withId(id, new QToolBar);
    bar->setMovable(false);
    addToolBar(bar);
    for (const auto& entry : entries) {
        if (entry.startsGroup)
            bar->addSeparator();
        // Stored under the command, not the button's number: the save button, 3280, is found under
        // Item::save, 17504. The bar takes ownership, and the map only refers to the button.
        bar->addWidget(toolButtons[entry.command] = new SQBitmapButton(*this, entry.id));
    }
    return bar;
}

void SQMainWindow::attachHandlers()
{
    for (QWidget* pane : std::initializer_list<QWidget*>{&videoPane, &audioPane}) {
        mouseHandler.handleEventsFor(*pane);
        dropProvider.handleEventsFor(*pane);
    }
    mouseHandler.handleEventsFor(ruler);
    // They float over the panes, and a drag let go over them is let go over neither pane.
    mouseHandler.reportDragsOver(viewer);
    mouseHandler.reportDragsOver(moduleBrowser);
    for (QWidget* window : std::initializer_list<QWidget*>{this, &viewer, &moduleBrowser, &ruler})
        window->installEventFilter(this);
    timeScrollBar.setHandler([this](auto event, int seconds) { handleScroll(event, seconds); });
    // This signal comes only from a choice by the user, so setting the index in code does not call
    // setZoom().
    connect(zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(index); });
}

void SQMainWindow::restoreWindowPlaces()
{
    restorePlace(*this,
                 {settings.frameX, settings.frameY, settings.frameWidth, settings.frameHeight});
    restorePlace(viewer,
                 {settings.viewerX, settings.viewerY, settings.viewerWidth, settings.viewerHeight});
    restorePlace(moduleBrowser, {settings.browserX, settings.browserY, settings.browserWidth,
                                 settings.browserHeight});
    if (settings.startMaximized)
        showMaximized();
    else
        show();
    applySplit();
    viewer.show();
    moduleBrowser.show();
    // The main window becomes the active one again after the two others have been shown.
    activateWindow();
}

void SQMainWindow::storeWindowPlaces(SQProjectSettings& target) const
{
    setFramePlace(target, placeOf(*this));
    setViewerPlace(target, placeOf(viewer));
    setBrowserPlace(target, placeOf(moduleBrowser));
    const QList<int> heights = splitCanvas->sizes();
    // Heights of 300 and 500 give 37.5, stored as 38. The lower bound of 1 prevents a division by
    // zero when both panes have no height.
    target.splitPercent = qRound(100.0 * heights[0] / std::max(heights[0] + heights[1], 1));
    if (isMaximized())
        target.startMaximized = 1;
}

void SQMainWindow::applySplit()
{
    // Far more than any window has, so that the splitter shares out its height in this proportion.
    constexpr int perPercent = 100;
    // Keeps a share for both panes whatever the settings hold: 38 asks for 3800 and 6200, and 0 is
    // treated as 1.
    const int video = std::clamp(int{settings.splitPercent}, 1, 99);
    splitCanvas->setSizes({video * perPercent, (100 - video) * perPercent});
}

void SQMainWindow::setPointerMode(SQPointerMode mode)
{
    // The cursor is set only when the mode really changes, so this may be called on every pointer
    // move.
    if (std::exchange(pointerMode, mode) != mode)
        setCursor(cursorFor(mode)); // not the panes': they are disabled during a load or a save
}

void SQMainWindow::updateControls()
{
    const auto enable = [this](int command, bool enabled) {
        menuItems.at(command)->setEnabled(enabled);
        // A tool button is optional, as for Item::libraryPath, but a menu item must exist, or at()
        // throws.
        if (const auto button = toolButtons.find(command); button != toolButtons.end())
            button->second->setEnabled(enabled);
    };
    enable(Item::save, modified);
    enable(Item::undo, undoHistory.undoAvailable());
    enable(Item::redo, undoHistory.redoAvailable());
    enable(Item::paste, !clipboard.empty());
    menuItems.at(Item::undo)->setText(text(undoText) + undoHistory.undoLabel());
    menuItems.at(Item::redo)->setText(text(redoText) + undoHistory.redoLabel());

    const Clips selection = selectedClips();
    // The first selected clip alone decides which clip actions are offered, the same clip that
    // handleCommand() passes on.
    const SQObject* first = selection.empty() ? nullptr : selection.front().get();
    // selectionTrack is followed only when a clip is selected, so it must be set whenever there is
    // a selection.
    const bool onOverlayTrack = first && trackSetOf(*selectionTrack).isExtraTrack(*selectionTrack);
    for (const auto& action : clipActions)
        enable(action.item, first && appliesTo(action.item, *first, onOverlayTrack));
    updateLockButton(selection);
}

void SQMainWindow::updateLockButton(const Clips& selection)
{
    const auto locked = std::ranges::count(selection, true, &SQObject::locked);
    // Without the first test an empty selection would count as fully locked, because 0 equals 0.
    const bool all = locked > 0 && locked == std::ssize(selection);
    // Of three clips, none locked gives the plain face and one or two the partly locked face; with
    // all three, the button latches and shows the locked face.
    const int unlatchedFace = locked > 0 ? int{partlyLockedBitmap} : int{Button::lock};
    SQBitmapButton& button = *toolButtons.at(Button::lock);
    button.setEnabled(!selection.empty());
    button.setChecked(all);
    button.setFaces(all ? lockedBitmap : unlatchedFace, lockPressedBitmap);
}
