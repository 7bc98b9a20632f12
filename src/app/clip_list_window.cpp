/*
 * Shows a track's clips as rows and keeps the rows' selection in step with the clips' own selected
 * flags. Filling the list copies the flags into the rows, and a change of selection writes them
 * back. Deleting reads the flags, not the rows, then fills the list again. A linked clip is
 * selected and removed on both tracks when there is a second one.
 */
#include "app/clip_list_window.h"

#include "controls/buttons.h"
#include "controls/widgets.h"
#include "core/workers.h"
#include "model/track.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

namespace Id {
enum : int {
    window = 19600,
    buttonRow = 19602,
    ok = 19603,
    help = 19604,
    list = 19605,
    listButtons = 19606,
    selectAll = 19607,
    deselectAll = 19608,
    deleteSelected = 19609,
};
} // namespace Id

enum { titleText = 19610 };

constexpr QSize listSize{420, 220};

QString entryOf(const SQObject& clip)
{
    return QString::fromStdString(clip.name + " (" + clip.start.toText() + " - " +
                                  clip.end.toText() + ")");
}

} // namespace

SQClipListWindow::SQClipListWindow(QWidget* owner, SQTrack& track, SQTrack* linkedTrack)
    : SQDialog(Id::window, owner), track(track), linkedTrack(linkedTrack), list(makeList(Id::list))
{
    setWindowTitle(QString::fromStdString(track.name) + " - " + text(titleText));
    list->setSelectionMode(QListWidget::ExtendedSelection);
    list->setMinimumSize(listSize);
    showOnPaleYellow(*list);
    fillList();
    connect(list, &QListWidget::itemSelectionChanged, [this] { selectClips(); });

    auto* buttons = withId(Id::listButtons, new QHBoxLayout);
    for (const int id : {Id::selectAll, Id::deselectAll, Id::deleteSelected})
        buttons->addWidget(makePushButton(*this, id));
    auto* column = new QVBoxLayout(this);
    column->addWidget(list);
    column->addLayout(buttons);
    column->addWidget(new SQButtonBar(*this, {Id::buttonRow, Id::ok, {}, Id::help}));
    centreOverOwner();
}

bool SQClipListWindow::handleCommand(int command)
{
    switch (command) {
    case Id::selectAll: list->selectAll(); return true;
    case Id::deselectAll: list->clearSelection(); return true;
    case Id::deleteSelected: deleteSelected(); return true;
    default: return SQDialog::handleCommand(command);
    }
}

void SQClipListWindow::fillList()
{
    // Keeps selectClips from running for selected rows while the list is still half built.
    const QSignalBlocker notTheUser(list);
    list->clear();
    for (const SQClip& clip : track.clips())
        (new QListWidgetItem(entryOf(*clip), list))->setSelected(clip->selected);
}

void SQClipListWindow::selectClips()
{
    // Row and clip share an index, so the list must be filled again after the track's clips
    // change.
    for (int row = 0; row < list->count(); ++row) {
        SQObject& clip = *track.clips().at(row);
        const bool selected = list->item(row)->isSelected();
        // With five clips and one newly chosen, only that one reaches selectObject.
        if (clip.selected == selected)
            continue;
        for (SQTrack* holder : tracksOf(clip))
            holder->selectObject(clip, selected);
    }
}

void SQClipListWindow::deleteSelected()
{
    // Works on a copy, because the removals below change the track's own list.
    std::vector<SQClip> doomed = track.clips();
    std::erase_if(doomed, [](const SQClip& clip) { return !clip->selected; });
    if (doomed.empty())
        return;

    // Taken only once there is something to delete, and kept until the function returns, so it
    // covers the new layout too.
    const SQWorkerHold hold;
    for (const SQClip& clip : doomed) {
        for (SQTrack* holder : tracksOf(*clip))
            holder->remove(*clip);
    }
    changed = true;
    fillList();
    track.relayout();
    if (linkedTrack)
        linkedTrack->relayout();
}

std::vector<SQTrack*> SQClipListWindow::tracksOf(const SQObject& clip) const
{
    // Without a second track even a linked clip is handled on this track alone.
    if (linkedTrack && clip.isLinked())
        return {&track, linkedTrack};
    return {&track};
}
