#pragma once

#include "plugins/module.h"

#include <memory>
#include <vector>

// Owns modules that no clip holds. For the thread of its owner only.
class SQModuleTable {
public:
    ~SQModuleTable() { deleteAll(); }

    SQModule& add(std::unique_ptr<SQModule> module);

    // Waits for each module's use lock first.
    void deleteAll();

private:
    std::vector<std::unique_ptr<SQModule>> modules;
};
