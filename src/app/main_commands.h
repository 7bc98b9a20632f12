#pragma once

#include "core/commands.h"

// The main window's menus, menu items and tool buttons. A tool button's number is also that of its
// bitmap and fly-over text, a menu item's that of its help line.

namespace Menu {
enum : int { bar = 17000, clipPopup = 17800, timelinePopup = 17850 };
} // namespace Menu

namespace Item {
enum : int {
    newProject = 17502,
    open = 17503,
    save = 17504,
    saveAs = 17505,
    exportProject = Command::exportProject,
    exit = 17507,

    undo = 17521,
    redo = 17522,
    clearHistory = 17523,
    cut = 17524,
    copy = 17525,
    paste = 17526,
    remove = 17527,
    preferences = 17528,

    libraryPath = 17551,
    clipInfo = 17552,
    motionPath = 17553,
    videoEffects = 17554,
    clipProperties = 17555,
    overlay = 17556,
    detachAudio = 17557,

    preview = 17581,
    browser = 17582,
    viewer = 17583,

    help = 17603,
    about = 17604,
};
} // namespace Item

namespace PopupItem {
enum : int {
    libraryPath = 17801,
    cut = 17802,
    copy = 17803,
    remove = 17804,
    clipProperties = 17805,
    videoEffects = 17806,
    clipInfo = 17807,
    motionPath = 17808,
    overlay = 17809,
    detachAudio = 17810,

    paste = 17851,
    insertMedia = Command::insertMedia,
    newTitle = 17853,
};
} // namespace PopupItem

namespace Button {
enum : int {
    newProject = 17042,
    open = 3276,
    save = 3280,
    exportProject = 17124,
    undo = 17076,
    redo = 17077,
    cut = 17045,
    copy = 3282,
    paste = 17046,
    lock = 17054,
    preferences = 17125,
    help = 3283,

    insertMedia = 17064,
    newTitle = 17065,
    solidColor = 17094,
    silence = 17095,
    clipInfo = 17111,
    motionPath = 17112,
    videoEffects = 17113,
    clipProperties = 17114,
    overlay = 17115,
    detachAudio = 17116,

    // Insert media through one particular plug-in; the tool bars have no place for these.
    insertWithKorva = 17126,
    insertWithRavix = 17127,
    insertWithSelda = 17128,
};
} // namespace Button

struct SQToolButtonEntry {
    int id;
    int command; // the menu item that does the same, or else the button itself
    bool startsGroup = false;
};

constexpr SQToolButtonEntry mainToolButtons[] = {
    {Button::newProject, Item::newProject},
    {Button::open, Item::open},
    {Button::save, Item::save},
    {Button::exportProject, Item::exportProject},
    {Button::undo, Item::undo, true},
    {Button::redo, Item::redo},
    {Button::cut, Item::cut, true},
    {Button::copy, Item::copy},
    {Button::paste, Item::paste},
    {Button::lock, Button::lock, true},
    {Button::preferences, Item::preferences, true},
    {Button::help, Item::help},
};

constexpr SQToolButtonEntry clipToolButtons[] = {
    {Button::insertMedia, PopupItem::insertMedia},
    {Button::newTitle, PopupItem::newTitle},
    {Button::solidColor, Button::solidColor, true},
    {Button::silence, Button::silence},
    {Button::clipInfo, Item::clipInfo, true},
    {Button::motionPath, Item::motionPath},
    {Button::videoEffects, Item::videoEffects},
    {Button::clipProperties, Item::clipProperties},
    {Button::overlay, Item::overlay},
    {Button::detachAudio, Item::detachAudio},
};
