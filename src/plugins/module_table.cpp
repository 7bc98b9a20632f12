#include "plugins/module_table.h"

#include "platform/paths.h"

#include <algorithm>

SQModule& SQModuleTable::add(std::unique_ptr<SQModule> module)
{
    auto slot = std::ranges::find(slots, nullptr, &std::unique_ptr<SQModule>::get);
    if (slot == slots.end())
        slot = slots.emplace(slot);
    *slot = std::move(module);
    return **slot;
}

int SQModuleTable::indexOf(const SQModule& module) const
{
    const auto slot = std::ranges::find(slots, &module, &std::unique_ptr<SQModule>::get);
    return slot == slots.end() ? -1 : static_cast<int>(slot - slots.begin());
}

std::unique_ptr<SQModule> SQModuleTable::detach(const SQModule& module)
{
    const int index = indexOf(module);
    return index < 0 ? nullptr : std::move(slots[index]);
}

SQModule* SQModuleTable::findAfter(const SQModule* after, const auto& matches) const
{
    const int afterIndex = after ? indexOf(*after) : -1;
    if (after && afterIndex < 0)
        return nullptr;
    const auto slot = std::find_if(slots.begin() + (afterIndex + 1), slots.end(),
                                   [&](const auto& module) { return module && matches(*module); });
    return slot == slots.end() ? nullptr : slot->get();
}

SQModule* SQModuleTable::findNext(int category, const SQModule* after) const
{
    return findAfter(after, [=](const SQModule& module) { return module.category == category; });
}

SQModule* SQModuleTable::findNext(std::string_view name, const SQModule* after) const
{
    return findAfter(after,
                     [=](const SQModule& module) { return equalsIgnoringCase(module.name, name); });
}

void SQModuleTable::deleteAll()
{
    for (const auto& module : slots) {
        if (module)
            const std::scoped_lock lastUserHasLeft(*module);
    }
    slots.clear();
}
