#pragma once

#include "plugins/module.h"

#include <memory>
#include <vector>

// Owns modules that no clip holds. For the thread of its owner only.
class SQModuleTable {
public:
    ~SQModuleTable() { deleteAll(); }

    // Takes the first free slot.
    SQModule& add(std::unique_ptr<SQModule> module);
    int indexOf(const SQModule& module) const;
    std::unique_ptr<SQModule> detach(const SQModule& module);

    // The next module of that category, or of that name ignoring case.
    SQModule* findNext(int category, const SQModule* after = nullptr) const;
    SQModule* findNext(std::string_view name, const SQModule* after = nullptr) const;

    // Waits for each module's use lock first.
    void deleteAll();

private:
    SQModule* findAfter(const SQModule* after, const auto& matches) const;

    std::vector<std::unique_ptr<SQModule>> slots;
};
