/*
 * Turns keys and menus into actions on the time line. Key presses arrive through eventFilter and
 * either act at once or post a command. Menus, both those of the bar and the popups, pass through
 * watchMenu, which cancels a running drag and refreshes the controls as they show and gives help
 * while the pointer moves over them. The menuItems map filled by buildMenuBar is what later code
 * uses to reach single items.
 */
#include "app/main_window.h"

#include "app/clip_actions.h"
#include "app/menus.h"
#include "app/view_rules.h"
#include "platform/resources.h"
#include "platform/window_id.h"
#include "plugins/import_module.h"

#include <QKeyEvent>
#include <QMenuBar>

namespace {

constexpr Qt::KeyboardModifier unitModifier = Qt::ShiftModifier;
constexpr Qt::KeyboardModifier pageModifier = Qt::ControlModifier;

void adaptClipMenu(QMenu& menu, const SQObject& clip, TrackKind pane, bool onOverlayTrack)
{
    for (const SQClipAction& action : clipActions) {
        QAction& item = findItem(menu, action.popupItem);
        // Items that do not suit the clip are greyed. The three picture tools are hidden
        // altogether in the audio pane.
        item.setEnabled(appliesTo(action.item, clip, onOverlayTrack));
        if (action.item == Item::overlay || action.item == Item::videoEffects ||
            action.item == Item::motionPath)
            item.setVisible(pane == TrackKind::video);
    }
    auto* media = clip.moduleAs<SQImportModule>();
    findItem(menu, PopupItem::libraryPath).setEnabled(media && !media->isGenerator());
}

} // namespace

// Keys reach the time line from the viewer and the browser too.
bool SQMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A filter runs before the watched object gets the event, so the update is posted to run once
    // the ruler has dealt with its new size.
    if (event->type() == QEvent::Resize && watched == &ruler)
        post([this] { updateScrollRange(); });
    // Keys pass through untouched while a dialog pauses the tools or the window is closing.
    if (event->type() == QEvent::KeyPress && pauseDepth == 0 && !closing)
        return handleKey(*static_cast<QKeyEvent*>(event));
    return false;
}

bool SQMainWindow::handleKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape: cancelDrag(); return true;
    case Qt::Key_Delete:
        // The key is swallowed even when there is nothing to delete.
        if (selectionTrack)
            postCommand(Item::remove);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: stepCursor(key.key() == Qt::Key_Right, key.modifiers()); return true;
    default: return false;
    }
}

void SQMainWindow::stepCursor(bool forward, Qt::KeyboardModifiers modifiers)
{
    // Tested first, so the page modifier wins when both are held.
    if (modifiers.testFlag(pageModifier)) {
        handleScroll(forward ? SQTimeScrollBar::Event::pageRight : SQTimeScrollBar::Event::pageLeft,
                     0);
        // The scale is read after the scroll, so the cursor lands at the start of the new page.
        setCursorTime(ruler.scale().visibleStart);
        return;
    }
    const SQTimeScale scale = ruler.scale();
    // One step of the ruler's scale with the unit modifier, otherwise a single frame.
    const SQTimecode step =
        modifiers.testFlag(unitModifier) ? scale.step() : SQTimecode(1, scale.rate());
    setCursorTime(steppedCursor(scale, ruler.cursor(), step, forward));
}

void SQMainWindow::buildMenuBar()
{
    loadMenu(Menu::bar, *withId(Menu::bar, menuBar()), *this);
    for (QAction* title : menuBar()->actions()) {
        watchMenu(*title->menu());
        const QList<QAction*> items = title->menu()->actions();
        for (QAction* item : items)
            menuItems[idOf(*item)] = item;
        // So that the shortcuts work from these windows too.
        viewer.addActions(items);
        moduleBrowser.addActions(items);
    }
    // Must follow the loop, since at() throws for an item that is not in the map yet.
    menuItems.at(Item::browser)->setCheckable(true);
    menuItems.at(Item::viewer)->setCheckable(true);
}

void SQMainWindow::watchMenu(QMenu& menu)
{
    connect(&menu, &QMenu::aboutToShow, this, [this] { menuShowing(); });
    connect(&menu, &QMenu::hovered, this,
            [this](QAction* item) { infoBar.showMenuHelp(findText(idOf(*item)).value_or("")); });
    connect(&menu, &QMenu::aboutToHide, this, [this] { infoBar.clear(); });
}

void SQMainWindow::menuShowing()
{
    cancelDrag();
    // Needed although cancelDrag comes first: without a drag that returns early and leaves the
    // pointer's shape alone.
    setPointerMode(SQPointerMode::arrow);
    updateControls();
    // The ticks are read from the windows each time, so they are right however a window was opened
    // or closed.
    menuItems.at(Item::browser)->setChecked(moduleBrowser.isVisible());
    menuItems.at(Item::viewer)->setChecked(viewer.isVisible());
}

void SQMainWindow::showPopupMenu(QPoint desktopPosition)
{
    const int id = hover.clip ? Menu::clipPopup : Menu::timelinePopup;
    auto* menu = withId(id, new QMenu(this));
    // popup() returns at once, so the menu must outlive this method; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    loadMenu(id, *menu, *this);
    watchMenu(*menu);
    if (hover.clip)
        adaptClipMenu(*menu, *hover.clip, hover.track->kind,
                      hover.trackSet->isExtraTrack(*hover.track));
    else
        findItem(*menu, PopupItem::paste).setEnabled(!clipboard.empty());
    menu->popup(desktopPosition);
}
