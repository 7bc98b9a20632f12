/*
 * Shows two lists and moves entries between them, passing each move to the derived class so that
 * the clip changes along with the lists. Buttons and double clicks both arrive as commands in
 * handleCommand(), which turns them into offsets from the window's number. The clip is changed
 * before the rows, and edit() reports afterwards whether it may have changed.
 */
#include "editors/two_list_dialog.h"

#include "controls/buttons.h"
#include "controls/painter.h"
#include "controls/widgets.h"
#include "core/workers.h"
#include "editors/layouts.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace {

// Added to the window's number.
namespace Offset {
enum : int {
    client = 1,
    available = 2,
    usedGroup = 3,
    usedList = 5,
    buttonColumn = 6,
    add = 7,
    remove = 8,
    settings = 9,
    availableCaption = 10,
    buttonRow = 12,
    close = 13,
    help = 14,
};
} // namespace Offset

constexpr QSize listSize(200, 230);

std::optional<int> selectedRow(const QListWidget& list)
{
    const auto selected = list.selectedItems();
    return selected.empty() ? std::nullopt : std::optional(list.row(selected.front()));
}

void moveRow(QListWidget& from, int row, QListWidget& to)
{
    // takeItem() gives up ownership of the item and addItem() takes it over, so nothing is copied
    // or freed. The new place is the end of the list.
    to.addItem(from.takeItem(row));
    from.clearSelection();
}

} // namespace

SQTwoListDialog::SQTwoListDialog(int id, QWidget* owner)
    : SQDialog(id, owner), id(id), availableList(makeModuleList(Offset::available, Offset::add)),
      usedList(makeModuleList(Offset::usedList, Offset::settings)),
      addButton(makePushButton(*this, id + Offset::add)),
      removeButton(makePushButton(*this, id + Offset::remove)),
      settingsButton(makePushButton(*this, id + Offset::settings))
{
    QWidget* lists = asRow(
        new QWidget, {asColumn(makeGroup(id + Offset::available, id + Offset::availableCaption),
                               {availableList}),
                      asColumn(makeHolder(id + Offset::buttonColumn),
                               {nullptr, addButton, removeButton, settingsButton, nullptr}),
                      asColumn(makeGroup(id + Offset::usedGroup), {usedList})});
    auto* buttons = new SQButtonBar(
        *this,
        {.bar = id + Offset::buttonRow, .ok = id + Offset::close, .help = id + Offset::help});
    setClient(*this, asColumn(makeHolder(id + Offset::client), {lists, buttons}));
    // Both lists are still empty, so all three buttons start out disabled.
    enableButtons();
}

bool SQTwoListDialog::edit()
{
    centreOnDesktop();
    runModal();
    return modified;
}

QListWidget* SQTwoListDialog::makeModuleList(int part, int doubleClickPart)
{
    QListWidget* list = makeList(id + part);
    list->setFixedSize(listSize);
    QPalette colors = list->palette();
    colors.setColor(QPalette::Base, toQColor(Colors::paleYellow));
    list->setPalette(colors);
    connect(list, &QListWidget::itemSelectionChanged, [this] { enableButtons(); });
    // A double click does what the matching button would: Add in the available list, Settings in
    // the used one.
    connect(list, &QListWidget::itemDoubleClicked,
            [this, doubleClickPart] { postCommand(id + doubleClickPart); });
    return list;
}

void SQTwoListDialog::listAsUsed(const SQModule& module)
{
    usedList->addItem(QString::fromStdString(module.name));
}

bool SQTwoListDialog::listIfUnused(const SQModule& module)
{
    const QString name = QString::fromStdString(module.name);
    // MatchFixedString ignores case, so "Blur" counts as used when the list has "BLUR".
    const bool unused = usedList->findItems(name, Qt::MatchFixedString).empty();
    if (unused)
        availableList->addItem(name);
    return unused;
}

bool SQTwoListDialog::handleCommand(int command)
{
    switch (command - id) {
    case Offset::add: add(); return true;
    case Offset::remove: remove(); return true;
    case Offset::settings:
        if (const auto row = selectedRow(*usedList); row && editSettings(*row))
            modified = true;
        return true;
    default: return SQDialog::handleCommand(command);
    }
}

void SQTwoListDialog::add()
{
    modified = true;
    const auto row = selectedRow(*availableList);
    // The hold lasts until the row has moved too. If addToClip() refuses, both lists stay as they
    // are.
    if (const SQWorkerHold hold; row && addToClip(*row))
        moveRow(*availableList, *row, *usedList);
}

void SQTwoListDialog::remove()
{
    modified = true;
    const auto row = selectedRow(*usedList);
    if (!row)
        return;
    const SQWorkerHold hold;
    // The row number is valid for the clip only as long as the list still matches it, so the clip
    // comes first.
    removeFromClip(*row);
    moveRow(*usedList, *row, *availableList);
    // The returned entry was appended, so with four rows it is row 3. A selection the user already
    // has there is kept.
    if (selectsRemoved && !selectedRow(*availableList))
        availableList->setCurrentRow(availableList->count() - 1);
}

void SQTwoListDialog::enableButtons()
{
    addButton->setEnabled(selectedRow(*availableList).has_value());
    for (QPushButton* button : {removeButton, settingsButton})
        button->setEnabled(selectedRow(*usedList).has_value());
}
