#pragma once

#include <korvanite_plugin.h>

class SQObject;

// For a transition plug-in's own dialog, from the one video pane. clip may be null.
void fillHostRecord(SQHostRecord& record, const SQObject* clip);
