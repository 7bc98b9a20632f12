#pragma once

#include "common/phrase.h"

#include <deque>
#include <optional>
#include <vector>

// One row of a plug-in's table of settings. Labels hold 39 bytes, help texts 29.
struct Setting {
    static Setting number(int32_t id, Phrase label, int32_t minimum, int32_t maximum,
                          int32_t defaultValue);
    static Setting checkBox(int32_t id, Phrase label, bool ticked);
    static Setting radio(int32_t id, Phrase label, bool chosen);
    static Setting text(int32_t id, Phrase label);
    // Colours and directions show no label; give their group a caption.
    static Setting color(int32_t id, int32_t defaultRgb);
    static Setting direction(int32_t id, int32_t defaultDirection);
    static Setting list(int32_t id, Phrase label, std::vector<Phrase> entries, int32_t chosen);

    Setting withHelp(Phrase helpText) const;
    Setting withFlags(uint32_t moreFlags) const;
    // For check boxes and radio buttons: up to three ids of items or groups.
    Setting enabling(std::vector<int32_t> ids) const;
    Setting disabling(std::vector<int32_t> ids) const;

    int32_t id = 0;
    int32_t type = 0;
    Phrase label{};
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t defaultValue = 0;
    uint32_t flags = 0;
    Phrase help{};
    std::vector<Phrase> entries{};
    std::vector<int32_t> dependants{};
};

struct SettingGroup {
    int32_t id = 0;
    Phrase caption{};
    std::vector<Setting> settings{};
    uint32_t flags = SQ_GROUP_STARTS_KEYBOARD_GROUP | SQ_GROUP_VERTICAL;
};

// Owns the linked description that the host walks, and reads the values that it writes there.
//
//     SettingsTable settings({"Blur", "Unschärfe"},
//                            {{sizeGroup, "", {Setting::number(radius, "Radius", 0, 100, 20)}}});
//     moduleGUI20:  return settings.describe(languageIndex);
//     drawing:      settings.value(radius)
class SettingsTable {
public:
    SettingsTable(Phrase title, std::vector<SettingGroup> groups);
    SettingsTable(const SettingsTable&) = delete;
    SettingsTable& operator=(const SettingsTable&) = delete;

    // Always the same description; its values stay as they are.
    SQSettingsDescription* describe(int32_t language);

    // Within the setting's range, whatever a project file held.
    int32_t value(int32_t id) const;
    bool isOn(int32_t id) const { return value(id) != 0; }
    // The value of a setting that is given in per cent, with 1 for 100.
    double share(int32_t id) const { return value(id) / 100.0; }

private:
    struct Row {
        Setting setting;
        SQSettingsItem item{};
        std::vector<char> entryTexts{};
    };
    struct Section {
        Phrase caption;
        SQSettingsGroup group{};
    };

    SQSettingsItem& addRow(Setting setting);
    void writeTexts(int32_t language);

    Phrase title;
    SQSettingsDescription description{};
    // Deques, because the description points into their elements.
    std::deque<Section> sections;
    std::deque<Row> rows;
    std::optional<int32_t> writtenLanguage;
};
