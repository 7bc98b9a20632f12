#pragma once

#include "dice.h"
#include "support/editor/editor.h"

// Works in the real main window at random, and checks the project after every step. What it does
// goes to the standard output first, so that a crash or a hang leaves the story too.
class RandomUser : private Editor {
public:
    explicit RandomUser(unsigned seed);

    void takeStep();

private:
    enum class Kind {
        edit,       // if it changes the project, one undo takes that back
        dragGoesOn, // the same, together with the steps since the drag began
        other,
    };

    struct Action {
        const char* name;
        int weight;
        int weightInDrag; // while the button is held
        Kind kind;
        void (RandomUser::*run)();
    };

    const Action& chooseAction();
    void checkUndo(bool endedVolumeDrag);
    void checkFile();
    bool dragsAnEdit() const;

    // Runs what may bring up modal windows; a file dialog among them gets the file.
    void withDialogs(const std::function<void()>& run, const std::string& file = {});

    Spot anySpot();
    Spot spotOn(const SQTrack& track, int frame);
    Spot clipSpot();
    Spot edgeSpot();
    Spot handleSpot();
    Qt::KeyboardModifiers anyModifiers();
    std::optional<std::pair<SQTrack*, SQObject*>> clipInSight(const SQTrackSet& set);
    const SQTrackSet& anyPane();

    void pickUpMedia();
    void pickUpGenerated();
    void dropModule();
    void placeOrSelect();
    void hover();
    void beginMove();
    void beginTrim();
    void beginVolumeChange();
    void beginScrub();
    void hold(const Spot& spot, Qt::KeyboardModifiers modifiers = {});
    void dragOn();
    void letGo();
    void rightClick();
    void openClip();
    void editCommand();
    void clipCommand();
    void openClipList();
    void lock();
    void stepHistory();
    void pressAnyKey();
    void zoom();
    void scroll();
    void arrangeWindows();
    void browse();
    void editPreferences();
    void output();
    void save();
    void replaceProject();
    void letWorkersRun();

    const unsigned seed;
    Dice dice;
    const SQPluginLists& plugins;
    int stepCount = 0;
    std::optional<Spot> heldAt; // while the button is held
    std::string stateBefore;
    std::vector<std::string> savedFiles;
};
