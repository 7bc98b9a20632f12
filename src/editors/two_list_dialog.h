#pragma once

#include "controls/dialog.h"
#include "plugins/module_factory.h"
#include "plugins/plugin_scan.h"

class QListWidget;
class QPushButton;

// Moves plug-ins between a list of those that are available and a list of those that a clip uses.
// Every change goes straight into the clip. Rows count as in the lists, and what changes lists goes
// to the end of the other one.
class SQTwoListDialog : public SQDialog {
public:
    // Runs the dialog; true when the clip may have changed.
    bool edit();

protected:
    // The controls' numbers follow from the window's.
    SQTwoListDialog(int id, QWidget* owner);

    // Both run under an SQWorkerHold. False: the clip has no room for it.
    virtual bool addToClip(int availableRow) = 0;
    virtual void removeFromClip(int usedRow) = 0;

    // True when the clip may have changed.
    virtual bool editSettings(int usedRow) = 0;

    // List what the clip uses first.
    void listAsUsed(const SQModule& module);

    // Makes and lists a module of every plug-in whose name the clip does not use.
    template <typename Module>
    std::vector<std::unique_ptr<Module>> listAvailable(const SQModuleList& plugins)
    {
        std::vector<std::unique_ptr<Module>> modules;
        for (const SQModuleListNode& plugin : plugins) {
            auto module = createModule<Module>(plugin.file);
            if (module && listIfUnused(*module))
                modules.push_back(std::move(module));
        }
        return modules;
    }

    // After a removal, leaves the plug-in that has come back selected, so that Add is at hand.
    bool selectsRemoved = false;

private:
    QListWidget* makeModuleList(int part, int doubleClickPart);
    bool listIfUnused(const SQModule& module);
    bool handleCommand(int command) override;
    void add();
    void remove();
    void enableButtons();

    const int id;
    QListWidget* availableList;
    QListWidget* usedList;
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* settingsButton;
    bool modified = false;
};
