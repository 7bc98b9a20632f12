#pragma once

#include <korvanite_plugin.h>

class QWidget;

// Runs the font dialog on the face, size and style of a title. False, with nothing changed, when
// the user cancels.
bool chooseTitleFont(QWidget* owner, SQTitleOptions& options);
