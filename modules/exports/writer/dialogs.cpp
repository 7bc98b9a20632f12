/*
 * Shows texts through Qt; the owner of a message must be a QWidget or null.
 */
#include "exports/writer/dialogs.h"

#include <QMessageBox>

QString shownText(MediaText id)
{
    return QString::fromStdString(text(id));
}

void sayThereAreNoSettings(void* owner, MediaText formatName)
{
    QMessageBox::information(static_cast<QWidget*>(owner), shownText(formatName),
                             shownText(MediaText::noSettings));
}
