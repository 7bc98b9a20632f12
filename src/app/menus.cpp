/*
 * Builds menus from the text files of the language library and ties each item to its command
 * number. The number is kept on the action itself, where findItem looks for it.
 */
#include "app/menus.h"

#include "platform/resources.h"
#include "platform/window_id.h"

#include <QMenu>

namespace {

QAction* addEntry(QWidget& menu, const QString& line)
{
    auto* entry = new QAction(&menu);
    menu.addAction(entry);
    entry->setSeparator(line == "-");
    // From "17502 &New | Ctrl+N" this takes "&New"; the next line takes "Ctrl+N". A separator has
    // no number and gets 0.
    entry->setText(line.section(' ', 1).section(" | ", 0, 0).replace("\\t", "\t"));
    entry->setShortcut(QKeySequence(line.section(" | ", 1), QKeySequence::PortableText));
    return withId(line.section(' ', 0, 0).toInt(), entry);
}

} // namespace

void loadMenu(int id, QWidget& menu, SQCommandTarget& target)
{
    const QStringList lines =
        languageFile(QString::number(id) + ".menu").split('\n', Qt::SkipEmptyParts);
    QMenu* pullDown = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool indented = lines[i].startsWith(' ');
        // An indented line needs a pull-down menu before it, so the file may not begin with one.
        QAction* entry = addEntry(indented ? *pullDown : menu, lines[i].trimmed());
        // Past the last line value gives an empty string, so that line becomes an item.
        if (!indented && lines.value(i + 1).startsWith(' ')) {
            pullDown = withId(idOf(*entry), new QMenu(entry->text(), &menu));
            entry->setMenu(pullDown);
        } else {
            // The target is held by reference and must outlive the menu's items.
            QObject::connect(entry, &QAction::triggered,
                             [&target, command = idOf(*entry)] { target.sendCommand(command); });
        }
    }
}

QAction& findItem(const QWidget& menu, int id)
{
    // The id must be in the menu, as the result is dereferenced unchecked; items of pull-down
    // menus are found too.
    return *menu.findChild<QAction*>(QString::number(id));
}
