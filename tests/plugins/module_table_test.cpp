#include "plugins/effect_module.h"
#include "plugins/module_table.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

SQModule& addNamed(SQModuleTable& table, const char* name)
{
    SQModule& module = table.add(std::make_unique<SQVideoEffectModule>());
    module.name = name;
    return module;
}

TEST(ModuleTable, FindsModulesInSlotOrderAcrossHoles)
{
    SQModuleTable table;
    const SQModule& first = addNamed(table, "Blur");
    addNamed(table, "Snow");
    const SQModule& last = addNamed(table, "BLUR");
    const auto detached = table.detach(first);
    EXPECT_EQ(detached.get(), &first);
    EXPECT_FALSE(table.detach(first));
    EXPECT_EQ(table.findNext("blur"), &last);
    EXPECT_FALSE(table.findNext("blur", &first)) << "it is no longer in the table";

    const SQModule& inTheHole = addNamed(table, "blur");
    EXPECT_EQ(table.findNext("blur"), &inTheHole);
    EXPECT_EQ(table.findNext("blur", &inTheHole), &last);
    EXPECT_FALSE(table.findNext("blur", &last));
}

TEST(ModuleTable, DeletingWaitsForAModulesUser)
{
    SQModuleTable table;
    SQModule& module = addNamed(table, "Blur");
    std::latch inside(1);
    std::atomic<bool> finished = false;
    const std::jthread worker([&] {
        const std::scoped_lock lock(module);
        inside.count_down();
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a slow frame
        finished = true;
    });
    inside.wait();
    table.deleteAll();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(table.findNext("Blur"));
}

} // namespace
