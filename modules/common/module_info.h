#pragma once

#include "common/phrase.h"

// The description is one running text of up to 390 bytes; it is spread over the record's lines.
SQModuleInfo makeModuleInfo(std::string_view name, std::string_view description, int32_t category,
                            int32_t kind = 0);

// What moduleInfo20 answers in a plug-in that carries both languages itself.
class ModuleCard {
public:
    ModuleCard(int32_t category, const Phrase& name, const Phrase& description);

    const SQModuleInfo* in(int32_t language) const;

private:
    SQModuleInfo english;
    SQModuleInfo german;
};
