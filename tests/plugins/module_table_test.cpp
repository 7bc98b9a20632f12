/*
 * Shows that deleting a table's modules waits for a thread that holds a module's lock.
 */
#include "plugins/effect_module.h"
#include "plugins/module_table.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

TEST(ModuleTable, DeletingWaitsForAModulesUser)
{
    SQModuleTable table;
    SQModule& module = table.add(std::make_unique<SQVideoEffectModule>());
    std::latch inside(1);
    std::atomic<bool> finished = false;
    const std::jthread worker([&] {
        const std::scoped_lock lock(module);
        inside.count_down();
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a slow frame
        finished = true;
    });
    // Deletion must not start before the worker has the lock; otherwise there would be nothing to
    // wait for.
    inside.wait();
    table.deleteAll();
    EXPECT_TRUE(finished);
}

} // namespace
