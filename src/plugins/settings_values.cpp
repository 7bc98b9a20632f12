/*
 * Turns the linked groups and items of a settings description into a flat block of bytes and back,
 * and makes deep copies of a description for editing. A block holds neither ids nor a count: its
 * entries follow the order of itemsOf(), and in the long form the flagged items have their extra
 * words behind them. A block must therefore be read in the form in which it was written, against a
 * description with its items in the same order.
 */
#include "plugins/settings_values.h"

#include "core/record_bytes.h"

namespace {

// Eight bytes for each item, so three items without extra words make a block of 24.
struct ValueEntry {
    std::int32_t type;
    std::int32_t value;
};

bool carriesExtraWords(const SQSettingsItem& item, ValueForm form)
{
    return form == ValueForm::longForm && (item.flags & SQ_ITEM_HAS_EXTRA_WORDS);
}

void append(Bytes& block, const auto& record)
{
    std::ranges::copy(bytesOf(record), std::back_inserter(block));
}

// False, with the record unchanged, when the block ends before it does.
bool take(std::span<const std::uint8_t>& block, auto& record)
{
    if (block.size() < sizeof record)
        return false;
    std::memcpy(&record, block.data(), sizeof record);
    // The span belongs to the caller, so this step is what lets the next take() read the next
    // record.
    block = block.subspan(sizeof record);
    return true;
}

} // namespace

// The pointers lead into the description itself. Writing through them changes it, although it is
// passed as const, and they must not outlive it.
std::vector<SQSettingsItem*> itemsOf(const SQSettingsDescription& description)
{
    std::vector<SQSettingsItem*> items;
    for (const SQSettingsGroup* group = description.firstGroup; group; group = group->next) {
        for (SQSettingsItem* item = group->firstItem; item; item = item->next)
            items.push_back(item);
    }
    return items;
}

Bytes storeGuiValues(const SQSettingsDescription& description, ValueForm form)
{
    Bytes block;
    for (const SQSettingsItem* item : itemsOf(description)) {
        append(block, ValueEntry{item->type, item->value});
        if (carriesExtraWords(*item, form))
            append(block, item->extra);
    }
    return block;
}

// Entries and items are paired by position, and a value is set only if the types agree. Items
// beyond the end of the block keep their values: with two items and 12 bytes, the first is set
// from bytes 0 to 7, and the four left are too few for the second.
void applyGuiValues(const Bytes& block, SQSettingsDescription& description, ValueForm form)
{
    std::span<const std::uint8_t> rest = block;
    for (SQSettingsItem* item : itemsOf(description)) {
        ValueEntry entry{};
        if (!take(rest, entry))
            return;
        if (entry.type != item->type)
            continue;
        // Read before the value is set, so an entry whose extra words are cut off leaves its item
        // unchanged.
        if (carriesExtraWords(*item, form) && !take(rest, item->extra))
            return;
        item->value = entry.value;
    }
}

void resetToDefaults(SQSettingsDescription& description)
{
    for (SQSettingsItem* item : itemsOf(description))
        item->value = item->defaultValue;
}

void readSettingsFile(SQSettingsDescription& description)
{
    const std::string name = fieldText(description.settingsFile);
    // Without a file name or content the values stay as they are. The short form never touches
    // extra words.
    if (const auto content = name.empty() ? std::nullopt : readFile(name))
        applyGuiValues(*content, description, ValueForm::shortForm);
}

SQSettingsGroup* findGroup(const SQSettingsDescription& description, int id)
{
    SQSettingsGroup* group = description.firstGroup;
    while (group && group->id != id)
        group = group->next;
    return group;
}

SQSettingsItem* findItem(const SQSettingsDescription& description, int id)
{
    const auto items = itemsOf(description);
    // If an id occurs twice, the first item in group order is returned.
    const auto found = std::ranges::find(items, id, &SQSettingsItem::id);
    return found == items.end() ? nullptr : *found;
}

// Copying group A, which leads to B, first gives a copy whose next is still the source's B. The
// loop then follows that link, copies B and points the link at the copy. Since the links are plain
// pointers, groups and items must stay where they are as more are added.
SQDescriptionCopy::SQDescriptionCopy(const SQSettingsDescription& source, ValueForm form)
    : form(form), head(source)
{
    // Each copied link still leads into the source, until it is bent to the copy of its target.
    for (SQSettingsGroup** group = &head.firstGroup; *group; group = &(*group)->next) {
        *group = &groups.emplace_back(**group);
        for (SQSettingsItem** item = &(*group)->firstItem; *item; item = &(*item)->next)
            *item = &copyItem(**item);
    }
}

SQSettingsItem& SQDescriptionCopy::copyItem(const SQSettingsItem& source)
{
    SQSettingsItem& item = items.emplace_back(source);
    if (item.type != SQ_ITEM_LIST)
        return item;
    std::vector<char>& texts = listEntries.emplace_back();
    // A list ends at an entry whose first character is zero.
    for (auto entry = source.entries; entry && **entry; ++entry)
        texts.insert(texts.end(), std::begin(*entry), std::end(*entry));
    // Adds a zeroed entry as the end mark, so two texts take three entries and an empty or null
    // list takes one.
    texts.resize(texts.size() + SQ_LIST_ENTRY_SIZE);
    // Set only now that the vector has its final size, because growing could move the characters.
    item.entries = reinterpret_cast<decltype(item.entries)>(texts.data());
    return item;
}

SQSettingsDescription& SQDescriptionCopy::description()
{
    return head;
}

Bytes SQDescriptionCopy::values() const
{
    return storeGuiValues(head, form);
}

void SQDescriptionCopy::setValues(const Bytes& block)
{
    applyGuiValues(block, head, form);
}
