#pragma once

#include "support/editor/editor.h"

// A project as text, with a line for its settings and one for each clip. It leaves out what the
// program derives and the user does not edit, and the export settings, which undo does not cover.
std::string stateOf(const Editor& editor);

// The same of a project file; none when the file is refused.
std::optional<std::string> stateOfFile(const Bytes& content);

// Fails the test unless all tracks are in order and free of overlaps, at the project's rate, and
// every linked clip is in both its tracks.
void expectSoundTracks(const Editor& editor);
