#pragma once

#include "platform/frame.h"

class SQImportModule;

// Plays a media file through its import plug-in. The module can play and has had its project
// format.
class SQPlayerWindow : public SQFrame {
public:
    SQPlayerWindow(QWidget* owner, SQImportModule& module, const std::string& title);
};
