/*
 * Keeps modules alive until deleteAll(), which waits for their last users before it destroys them.
 */
#include "plugins/module_table.h"

SQModule& SQModuleTable::add(std::unique_ptr<SQModule> module)
{
    return *modules.emplace_back(std::move(module));
}

void SQModuleTable::deleteAll()
{
    // Each lock is released before clear(), because the mutex lies inside the module that clear()
    // destroys.
    for (const auto& module : modules)
        const std::scoped_lock lastUserHasLeft(*module);
    modules.clear();
}
