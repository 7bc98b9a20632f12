#pragma once

#include "imports/korva/media_facts.h"

// The facts of the files read in this run, by path, size and time of change, so that a file's
// second clip, an undo or a project's reload reads nothing of it. A file changed on disk is read
// anew. Any thread may ask. Throws MediaError as MediaFacts::read does.
MediaFacts knownFacts(const std::string& path);
