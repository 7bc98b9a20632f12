#pragma once

#include "platform/frame.h"

// A modal dialog that answers its button bar: OK accepts and closes, Cancel and Escape close, Help
// and F1 post Command::help, which starts the help viewer. Pass on the commands that you do not
// take.
class SQDialog : public SQFrame {
public:
    // The title is the text of the dialog's number, if there is one.
    SQDialog(int id, QWidget* owner);

    bool isAccepted() const { return okPressed; }

protected:
    bool handleCommand(int command) override;

    // What OK does, for dialogs whose button has another number.
    void acceptAndClose();

    // For a dialog whose first button applies nothing: Enter in a field takes the field's value and
    // presses no button, and no button is marked as the default. A button that has the focus still
    // answers Enter.
    void keepEnterInFields() { enterPressesNothing = true; }

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool okPressed = false;
    bool enterPressesNothing = false;
};

// Starts "view.exe" on the user's guide in the language of the run.
void startHelpViewer();

// Message boxes, titled with the program's name. Their number is Text::messageTitle.
void showNotice(QWidget* owner, const QString& message);
bool askYesOrNo(QWidget* owner, const QString& question);
