#pragma once

#include "core/clip_records.h"

class SQPluginLibrary;

// The title generator library, for title clips and the title editor alike. Each call is one step
// that no other user of the library interrupts. Without the library the calls do nothing.
class SQTitleGenerator {
public:
    SQTitleGenerator();

    bool isLoaded() const;

    // Has the generator fill in title.options.frameCount.
    void setFontOptions(SQTitle& title);

    // Sets the options, then draws one frame over the background in target.
    void generateFont(SQTitle& title, SQImage& target, int frame);

    // For the title as the last generateFont() left it.
    void generateAntiAlias(SQTitle& title, SQImage& image);

private:
    SQPluginLibrary* library; // null unless it has all its entry points
};
