#pragma once

#include "platform/command_target.h"

class QAction;
class QWidget;

// Fills a menu bar or a pop-up menu from the language library's "<id>.menu". Its items send their
// numbers to the target. The file has a line for each entry:
//
//     17501 &File                    a pull-down menu when indented lines follow, else an item
//         17502 &New | Ctrl+N        an item with its shortcut
//         -                          a separator
void loadMenu(int id, QWidget& menu, SQCommandTarget& target);

QAction& findItem(const QWidget& menu, int id);
