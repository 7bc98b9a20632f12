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

    // One generation of a title, for drawing several of its frames: the generator takes the
    // options once at the start and lets go at the end. Between the calls of a run other users of
    // the library may make theirs. The title must outlive the run.
    class Run {
    public:
        Run(const SQTitleGenerator& generator, SQTitle& title);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

        // Over the background in target, then smoothed.
        void generateFrame(SQImage& target, int frame);

    private:
        SQPluginLibrary* const library;
        SQTitle& title;
        void* handle = nullptr;
    };

private:
    SQPluginLibrary* library; // null unless it has all its entry points
};
