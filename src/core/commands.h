#pragma once

// The commands that one window posts to another. Those of a window's own controls are named beside
// that window.
namespace Command {
enum : int {
    // To the main window; SQPendingRequest holds what they need.
    insertPendingFiles = 17011,
    newProjectSetUp = 17015,
    openStartProject = 17021,
    settingsRestored = 17027, // sent by undo and redo, before the tracks are touched
    projectRestored = 17028,
    autoScrollForward = 17033,
    autoScrollBack = 17034,
    dropTransition = 17035,
    renderForViewer = 17036,
    dropEffect = 17068,
    dropPath = 17074,
    insertGenerated = 17089,
    projectLengthChanged = 17092,
    exportProject = 17506,
    insertMedia = 17852,

    // To the browser and the viewer, around a modal dialog.
    pauseTool = 17040,
    resumeTool = 17041,

    // From a Help button to its own window.
    help = 17049,

    // From the settings panel to its owner.
    settingChanged = 17067,
    settingRadioChosen = 17091,
};
} // namespace Command
