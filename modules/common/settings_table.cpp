/*
 * Builds the linked groups and items that a host walks, and reads the settings' values back from
 * them. The constructor moves the settings into deques, links the structures inside them and sets
 * the default values, but writes no texts. These come with describe(), which fills them in for the
 * language asked for. value() then looks a setting up by its id and brings what the item holds
 * into the allowed range.
 */
#include "common/settings_table.h"

#include <algorithm>

namespace {

constexpr int32_t rgbMask = 0xFFFFFF;
constexpr int32_t directionCount = 8;

int32_t digitsFor(const Setting& setting)
{
    if (setting.type == SQ_ITEM_LIST)
        return SQ_LIST_ENTRY_SIZE;
    // Either end may be the longer one, and a minus sign takes a place: -100 to 50 needs 4.
    return static_cast<int32_t>(
        std::max(std::to_string(setting.minimum).size(), std::to_string(setting.maximum).size()));
}

} // namespace

Setting Setting::number(int32_t id, Phrase label, int32_t minimum, int32_t maximum,
                        int32_t defaultValue)
{
    // The minimum must not exceed the maximum, because value() clamps between them.
    return {id, SQ_ITEM_NUMBER, std::move(label), minimum, maximum, defaultValue};
}

Setting Setting::checkBox(int32_t id, Phrase label, bool ticked)
{
    return {id, SQ_ITEM_CHECK_BOX, std::move(label), 0, 1, ticked};
}

Setting Setting::radio(int32_t id, Phrase label, bool chosen)
{
    return {id, SQ_ITEM_RADIO, std::move(label), 0, 1, chosen};
}

Setting Setting::text(int32_t id, Phrase label)
{
    return {id, SQ_ITEM_LABEL, std::move(label)};
}

Setting Setting::color(int32_t id, int32_t defaultRgb)
{
    return {id, SQ_ITEM_COLOR, {}, 0, rgbMask, defaultRgb};
}

Setting Setting::direction(int32_t id, int32_t defaultDirection)
{
    return {id, SQ_ITEM_DIRECTION, {}, 1, directionCount, defaultDirection};
}

Setting Setting::list(int32_t id, Phrase label, std::vector<Phrase> entries, int32_t chosen)
{
    // Read before the entries are moved away. The value is an index from 0, so three entries give
    // a maximum of 2.
    const auto last = static_cast<int32_t>(entries.size()) - 1;
    Setting setting{id, SQ_ITEM_LIST, std::move(label), 0, last, chosen};
    setting.entries = std::move(entries);
    return setting;
}

Setting Setting::withHelp(Phrase helpText) const
{
    Setting setting = *this;
    setting.help = std::move(helpText);
    return setting;
}

Setting Setting::withFlags(uint32_t moreFlags) const
{
    // Works on a copy, so calls can be chained and the original stays as it was.
    Setting setting = *this;
    setting.flags |= moreFlags;
    return setting;
}

Setting Setting::enabling(std::vector<int32_t> ids) const
{
    Setting setting = withFlags(SQ_ITEM_ENABLES_DEPENDANTS);
    // Replaces ids given earlier, while the flags add up. A setting that went through both
    // enabling() and disabling() would carry both flags with only the last ids.
    setting.dependants = std::move(ids);
    return setting;
}

Setting Setting::disabling(std::vector<int32_t> ids) const
{
    Setting setting = withFlags(SQ_ITEM_DISABLES_DEPENDANTS);
    setting.dependants = std::move(ids);
    return setting;
}

SettingsTable::SettingsTable(Phrase title, std::vector<SettingGroup> groups)
    : title(std::move(title))
{
    // groupLink is the place where the next group's address belongs: first firstGroup, then the
    // `next` of the group just added. This keeps the given order and leaves the last `next` null.
    // itemLink does the same within each group, although all rows share one deque.
    SQSettingsGroup** groupLink = &description.firstGroup;
    for (SettingGroup& source : groups) {
        // Only the caption is moved out, so the id, flags and settings of `source` can still be
        // read below.
        SQSettingsGroup& group = sections.emplace_back(Section{std::move(source.caption)}).group;
        group.id = source.id;
        group.flags = source.flags;
        *std::exchange(groupLink, &group.next) = &group;

        SQSettingsItem** itemLink = &group.firstItem;
        for (Setting& setting : source.settings) {
            SQSettingsItem& item = addRow(std::move(setting));
            *std::exchange(itemLink, &item.next) = &item;
        }
    }
}

SQSettingsItem& SettingsTable::addRow(Setting source)
{
    // The setting now lives in the row; `source` has been moved from and must not be read again.
    auto& [setting, item, entryTexts] = rows.emplace_back(Row{std::move(source)});
    item.id = setting.id;
    item.type = setting.type;
    item.flags = setting.flags;
    item.value = item.defaultValue = setting.defaultValue;
    item.digits = digitsFor(setting);
    item.maximum = setting.maximum;
    if (setting.type == SQ_ITEM_LIST) {
        // One entry more than there are texts. writeTexts() never fills it, so it stays zero and
        // follows the last entry as an empty one. The buffer must not be resized later, as the
        // item points into it.
        entryTexts.resize((setting.entries.size() + 1) * SQ_LIST_ENTRY_SIZE);
        item.entries = reinterpret_cast<const char(*)[SQ_LIST_ENTRY_SIZE]>(entryTexts.data());
    } else {
        item.minimum = setting.minimum;
    }
    assert(setting.dependants.size() <= std::size(item.dependants));
    std::ranges::copy(setting.dependants, item.dependants);
    return item;
}

SQSettingsDescription* SettingsTable::describe(int32_t language)
{
    // An open panel may be reading the texts, so they are not written again without need.
    if (std::exchange(writtenLanguage, language) != language)
        writeTexts(language);
    return &description;
}

void SettingsTable::writeTexts(int32_t language)
{
    // Touches texts only, so a change of language keeps the values that the user has set.
    copyText(description.title, title.in(language));
    for (auto& [caption, group] : sections)
        copyText(group.caption, caption.in(language));
    for (auto& [setting, item, entryTexts] : rows) {
        copyText(item.label, setting.label.in(language));
        copyText(item.help, setting.help.in(language));
        for (size_t i = 0; i < setting.entries.size(); ++i)
            copyText({&entryTexts[i * SQ_LIST_ENTRY_SIZE], SQ_LIST_ENTRY_SIZE},
                     setting.entries[i].in(language));
    }
}

int32_t SettingsTable::value(int32_t id) const
{
    const auto found = std::ranges::find(rows, id, [](const Row& row) { return row.setting.id; });
    // For an unknown id the index equals the number of rows, and at() throws std::out_of_range.
    const Row& row = rows.at(found - rows.begin());
    switch (row.setting.type) {
    // Masked and not clamped: a value with bits set above the colour, such as 0xFF123456, is
    // negative as an int32_t, and clamping would make it 0 instead of 0x123456.
    case SQ_ITEM_COLOR: return row.item.value & rgbMask;
    case SQ_ITEM_CHECK_BOX:
    case SQ_ITEM_RADIO: return row.item.value != 0;
    default: return std::clamp(row.item.value, row.setting.minimum, row.setting.maximum);
    }
}
