#pragma once

#include "platform/thread.h"
#include "plugins/import_module.h"

// Drives the play entries of an import plug-in, whose calls block, from a worker thread. Only one
// exists at a time, because the plug-in's position callback has no context.
//
// The operations state what the user wants and return at once; the worker catches up.
class SQPlayback {
public:
    struct Status {
        bool playing = false; // or about to, after a seek
        int positionMs = 0;
    };

    // onChange is called on any thread, under the playback's lock.
    SQPlayback(SQImportModule& module, const SQPlayerCanvas& canvas,
               std::function<void(const Status&)> onChange);

    // Waits for the plug-in to return.
    ~SQPlayback();

    // A clip that plays to its end rewinds.
    void playOrPause();

    // Stops and shows the first picture.
    void rewind();

    // Shows the picture there, and plays on from it if it was playing.
    void seek(int ms);

    // While the user holds the slider, seeks are shown but playing waits.
    void setHeld(bool held);

    // Has the plug-in draw its picture again.
    void redraw();

private:
    static void reportPosition(std::int32_t ms);

    void change(const std::function<void()>& edit);
    void runWorker();
    void playOn(std::unique_lock<std::mutex>& lock);
    void callPlugin(std::unique_lock<std::mutex>& lock, void (SQImportModule::*entry)());

    SQImportModule& module;
    const SQPlayerCanvas canvas;
    const std::function<void(const Status&)> onChange;
    SQScratch seekBuffer;

    std::mutex mutex;
    std::condition_variable changed;
    Status status;
    bool pictureWanted = false;
    bool held = false;
    bool closing = false;
    SQThread worker;
};
