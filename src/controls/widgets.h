#pragma once

#include "platform/command_target.h"

#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

// Qt's controls with their number and their text, which has the same number unless one is given.
// The layout that they are added to owns them.
using OtherText = std::optional<int>;

QLabel* makeLabel(int id, OtherText textId = {});
QGroupBox* makeGroup(int id, OtherText textId = {});
QCheckBox* makeCheckBox(int id, OtherText textId = {});
QRadioButton* makeRadioButton(int id, OtherText textId = {});

// Posts its id to the target as a command.
QPushButton* makePushButton(SQCommandTarget& target, int id, OtherText textId = {});

// A label for a value that the program sets.
QLabel* makeValueLabel(int id);

QComboBox* makeDropDown(int id, std::initializer_list<int> entryTextIds = {});
QListWidget* makeList(int id);

// Horizontal, with the positions 0 to positions - 1.
QSlider* makeSlider(int id, int positions);

void equalizeWidths(QWidget& a, QWidget& b);

// Return or the keypad's Enter.
bool isEnterKey(const QKeyEvent& event);

// Black on pale yellow, for a list or a window of labels.
void showOnPaleYellow(QWidget& widget);

// A tool tip that comes up after a tenth of a second.
void setFlyOverHelp(QWidget& control, const QString& help);
