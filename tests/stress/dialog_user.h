#pragma once

#include "dice.h"

#include <QWidget>

#include <set>

// Types into, clicks or drags the control, as suits its kind.
void operate(QWidget& control, Dice& dice);

// Deals with every modal window that shows while it lives: operates some of its controls, whatever
// they are, and then accepts or cancels it.
class DialogUser {
public:
    // A file dialog gets that file; without one it is cancelled.
    DialogUser(unsigned seed, std::string file);

private:
    void lookSoon();
    void look();
    void takeTurn(QWidget& window);
    void leave(QWidget& window);

    Dice dice;
    std::string file;
    std::set<QWidget*> inUse; // whose turn has opened a further window
    QObject context;
};
