/*
 * Gives dialogs their shared handling of commands, Enter and default buttons, and adds message
 * boxes and the start of the help viewer. OK sets okPressed and then closes the same way as
 * Cancel, so isAccepted() is what tells the two apart afterwards. Help and F1 both post
 * Command::help, whose case in handleCommand() starts the viewer.
 */
#include "controls/dialog.h"

#include "controls/buttons.h"
#include "controls/widgets.h"
#include "core/commands.h"
#include "core/globals.h"
#include "core/texts.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

int runMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& message,
                  QMessageBox::StandardButtons buttons, QMessageBox::StandardButton safeAnswer)
{
    QMessageBox box(icon, text(Text::messageTitle), message, buttons, owner);
    withId(Text::messageTitle, &box);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(safeAnswer);
    // Escape returns the same answer as the preset button, so askYesOrNo() is true only for an
    // explicit Yes.
    box.setEscapeButton(safeAnswer);
    return box.exec();
}

} // namespace

SQDialog::SQDialog(int id, QWidget* owner) : SQFrame(id, owner)
{
    setWindowTitle(findText(id).value_or(QString()));
}

bool SQDialog::handleCommand(int command)
{
    switch (command) {
    case SQButtonBar::ok: acceptAndClose(); return true;
    case SQButtonBar::cancel: systemClose(); return true;
    case SQButtonBar::help: postCommand(Command::help); return true;
    case Command::help: startHelpViewer(); return true;
    default: return SQFrame::handleCommand(command);
    }
}

void SQDialog::acceptAndClose()
{
    okPressed = true;
    systemClose();
}

void SQDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        postCommand(Command::help);
    } else if (isEnterKey(*event) && enterPressesNothing) {
        // A field has taken its value on its way here.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        // Accepted even when no button has the focus, so that Enter never reaches the base class
        // in this mode.
        event->accept();
    } else {
        SQFrame::keyPressEvent(event);
    }
}

// Qt overlooks a default button that joined the dialog inside another widget, and would give Enter
// to the first button instead. Where Enter presses nothing, no button may look as if it did.
void SQDialog::showEvent(QShowEvent* event)
{
    SQFrame::showEvent(event);
    // Spontaneous events come from the window system, as on restoring a minimised window; the
    // buttons were set when the program showed the dialog.
    if (event->spontaneous())
        return;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // The search also finds buttons in windows that this dialog owns; those keep their own
        // defaults.
        if (button->window() != this)
            continue;
        if (enterPressesNothing) {
            button->setAutoDefault(false);
            button->setDefault(false);
        } else if (button->isDefault()) {
            // Taking the mark off and setting it again tells the dialog of a button that was
            // marked before it joined.
            button->setDefault(false);
            button->setDefault(true);
        }
    }
}

void startHelpViewer()
{
    const QFileInfo viewer(QString::fromStdString(resolvePath("view.exe")));
    QProcess::startDetached(viewer.absoluteFilePath(),
                            {QString::fromStdString(localeName + ".hlp")});
}

void showNotice(QWidget* owner, const QString& message)
{
    runMessageBox(owner, QMessageBox::Warning, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesOrNo(QWidget* owner, const QString& question)
{
    return runMessageBox(owner, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}
