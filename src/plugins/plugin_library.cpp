/*
 * Loads plug-in libraries, checks that they export what their family needs, and moves settings
 * values into and out of the one description that a plug-in keeps. Modules that ask for the same
 * library get the same object, so its mutex serves them all. Under that lock the order is
 * describe(), then pushValues(), then the plug-in call that uses the values. Without a
 * description, pushing does nothing and reading gives an empty block.
 */
#include "plugins/plugin_library.h"

#include "core/globals.h"
#include "plugins/locale_service.h"

#include <map>

namespace {

constexpr std::string_view titleGeneratorFile = "tyvorn.dll";

// Only the entry points named here are sure to be there in an accepted library. Others, such as
// importClose or exportError, may still be null.
bool servesFamily(const SQEntryPoints& has, PluginFamily family)
{
    if (!has.moduleInfo20)
        return false;
    switch (family) {
    case PluginFamily::transitions:
        return has.generateTransition && has.transitionGUI && has.setTransitionGUI &&
               has.resetTransitionGUI;
    case PluginFamily::effects: return has.generateVideoEffect;
    case PluginFamily::imports: return has.importOpen && has.importGetFrame;
    case PluginFamily::exports:
        return has.exportConfig && has.exportStart && has.exportEncode && has.exportEnd;
    case PluginFamily::paths: return has.generatePath && has.pathInfo && has.resetPathInfo;
    }
    return false;
}

bool generatesTitles(const SQEntryPoints& has)
{
    return has.setFontOptions && has.initGenerateFont && has.generateFont && has.freeGenerateFont &&
           has.generateAntiAlias;
}

// One object for each library, under whichever names it is asked for.
SQPluginLibrary* sharedLibrary(std::string_view file)
{
    static std::mutex mutex;
    static std::map<const void*, SQPluginLibrary> libraries;

    const SQDynamicLibrary code(file);
    if (!code.isLoaded())
        return nullptr;
    const std::scoped_lock lock(mutex);
    // The key is the identity of the loaded code and not the file name, so the library has to be
    // loaded before the lookup. Entries are not erased and a std::map does not move them, so the
    // pointers handed out stay valid as others are added.
    auto known = libraries.find(code.identity());
    if (known == libraries.end())
        known = libraries.try_emplace(code.identity(), SQEntryPoints{code}).first;
    return &known->second;
}

// Overwrites the last byte, so only a text that fills its field is cut: "abcd" in a char[4]
// becomes "abc".
template <std::size_t size>
void terminate(char (&text)[size])
{
    text[size - 1] = '\0';
}

} // namespace

SQPluginLibrary* SQPluginLibrary::load(PluginFamily family, std::string_view file)
{
    SQPluginLibrary* library = belongsToFamily(file, family) ? sharedLibrary(file) : nullptr;
    return library && servesFamily(library->entry, family) ? library : nullptr;
}

SQPluginLibrary* SQPluginLibrary::loadTitleGenerator()
{
    SQPluginLibrary* library = sharedLibrary(titleGeneratorFile);
    return library && generatesTitles(library->entry) ? library : nullptr;
}

std::optional<SQModuleInfo> SQPluginLibrary::moduleInfo(SQLocaleString texts)
{
    const std::scoped_lock lock(mutex);
    const auto localeTurn = reserveLocaleService();
    const SQModuleInfo* record = entry.moduleInfo20(languageIndex, texts);
    if (!record)
        return std::nullopt;
    SQModuleInfo copy = *record;
    terminate(copy.name);
    for (auto& line : copy.description)
        terminate(line);
    return copy;
}

Bytes SQPluginLibrary::startingValues(ValueForm form, SQLocaleString texts)
{
    describe(texts);
    // An empty block reaches no item, so this restores the pristine values alone. The settings
    // file then overwrites the items that it covers.
    pushValues({}, form);
    if (description)
        readSettingsFile(*description);
    return currentValues(form);
}

std::unique_ptr<SQDescriptionCopy> SQPluginLibrary::copyOfSettings(const Bytes& values,
                                                                   ValueForm form)
{
    const std::scoped_lock lock(mutex);
    describe(localeString);
    pushValues(values, form);
    return description ? std::make_unique<SQDescriptionCopy>(*description, form) : nullptr;
}

void SQPluginLibrary::pushValues(const Bytes& values, ValueForm form)
{
    if (!description)
        return;
    // The description still holds what the last clip pushed. With five items and a block of two
    // matching entries, this line is what gives the other three the plug-in's defaults.
    applyGuiValues(pristineValues, *description, ValueForm::longForm);
    applyGuiValues(values, *description, form);
}

Bytes SQPluginLibrary::currentValues(ValueForm form) const
{
    return description ? storeGuiValues(*description, form) : Bytes();
}

void SQPluginLibrary::announceValues(std::int32_t hostWord)
{
    setHostWord(hostWord);
    if (entry.setModuleGUIResult20)
        entry.setModuleGUIResult20();
}

void SQPluginLibrary::describe(SQLocaleString texts, std::int32_t hostWord)
{
    if (!entry.moduleGUI20)
        return;
    // The word travels inside the description, so it reaches the plug-in only if an earlier call
    // has fetched one. startingValues() makes such a call, with the word 0.
    setHostWord(hostWord);
    const auto localeTurn = reserveLocaleService();
    description = entry.moduleGUI20(languageIndex, texts);
    // Taken as soon as the first description arrives, before pushValues() can change it. The long
    // form keeps the extra words too.
    if (pristineValues.empty())
        pristineValues = currentValues(ValueForm::longForm);
    setHostWord(0);
}

void SQPluginLibrary::setHostWord(std::int32_t word)
{
    if (description)
        description->hostWord = word;
}
