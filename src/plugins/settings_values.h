#pragma once

#include "platform/files.h"

#include <korvanite_plugin.h>

#include <deque>
#include <vector>

// A value block has an int32 type and an int32 value for each item. The long form, which effects
// use, adds the extra words of the items that have them.
enum class ValueForm { shortForm, longForm };

// In the order of the value blocks.
std::vector<SQSettingsItem*> itemsOf(const SQSettingsDescription& description);

Bytes storeGuiValues(const SQSettingsDescription& description, ValueForm form);
void applyGuiValues(const Bytes& block, SQSettingsDescription& description, ValueForm form);
void resetToDefaults(SQSettingsDescription& description);
void readSettingsFile(SQSettingsDescription& description);

SQSettingsGroup* findGroup(const SQSettingsDescription& description, int id);
SQSettingsItem* findItem(const SQSettingsDescription& description, int id);

// A deep copy of a plug-in's description for a dialog to edit. The plug-in's own one is shared by
// all clips and overwritten at every use, so no window ever works in it.
class SQDescriptionCopy {
public:
    SQDescriptionCopy(const SQSettingsDescription& source, ValueForm form);
    SQDescriptionCopy(const SQDescriptionCopy&) = delete;
    SQDescriptionCopy& operator=(const SQDescriptionCopy&) = delete;

    SQSettingsDescription& description();

    // The current values, as a block for the module that made this copy.
    Bytes values() const;
    void setValues(const Bytes& block);

private:
    SQSettingsItem& copyItem(const SQSettingsItem& source);

    ValueForm form;
    SQSettingsDescription head;
    std::deque<SQSettingsGroup> groups;
    std::deque<SQSettingsItem> items;
    std::deque<std::vector<char>> listEntries;
};
