/*
 * Builds the records with which a plug-in describes itself, both languages in advance, so that a
 * query only picks a pointer, valid as long as its card.
 */
#include "common/module_info.h"

SQModuleInfo makeModuleInfo(std::string_view name, std::string_view description, int32_t category,
                            int32_t kind)
{
    SQModuleInfo info{};
    copyText(info.name, name);
    info.kind = kind;
    info.category = category;
    // Each line takes what fits and the next goes on from there; text beyond the last line is
    // dropped.
    for (auto& line : info.description)
        description.remove_prefix(copyText(line, description));
    return info;
}

ModuleCard::ModuleCard(int32_t category, const Phrase& name, const Phrase& description)
    : english(makeModuleInfo(name.in(SQ_LANGUAGE_ENGLISH), description.in(SQ_LANGUAGE_ENGLISH),
                             category)),
      german(
          makeModuleInfo(name.in(SQ_LANGUAGE_GERMAN), description.in(SQ_LANGUAGE_GERMAN), category))
{
}

const SQModuleInfo* ModuleCard::in(int32_t language) const
{
    // Any language but German gets English.
    return language == SQ_LANGUAGE_GERMAN ? &german : &english;
}
