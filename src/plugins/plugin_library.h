#pragma once

#include "platform/dynamic_library.h"
#include "plugins/plugin_finder.h"
#include "plugins/settings_values.h"

#include <memory>
#include <mutex>

// All that a library of any family may export; what it lacks is null.
struct SQEntryPoints {
    const SQDynamicLibrary code;

#define SQ_BOUND(name) decltype(::name)* const name = code.find<decltype(::name)>(#name)
    SQ_BOUND(moduleInfo20);
    SQ_BOUND(moduleBitmap);
    SQ_BOUND(moduleGUI20);
    SQ_BOUND(setModuleGUIResult20);

    SQ_BOUND(importOpen);
    SQ_BOUND(importGetFrame);
    SQ_BOUND(importClose);
    SQ_BOUND(importSeekAudio);
    SQ_BOUND(importGetAudio);
    SQ_BOUND(importPlayOpen);
    SQ_BOUND(importPlaySeek);
    SQ_BOUND(importPlay);
    SQ_BOUND(importPlayBlit);
    SQ_BOUND(importPlayClose);

    SQ_BOUND(exportConfig);
    SQ_BOUND(exportStart);
    SQ_BOUND(exportEncode);
    SQ_BOUND(exportEnd);
    SQ_BOUND(exportError);

    SQ_BOUND(transitionGUI);
    SQ_BOUND(setTransitionGUI);
    SQ_BOUND(resetTransitionGUI);
    SQ_BOUND(generateTransition);
    SQ_BOUND(customTransitionConfig);

    SQ_BOUND(generateVideoEffect);

    SQ_BOUND(pathInfo);
    SQ_BOUND(resetPathInfo);
    SQ_BOUND(generatePath);

    SQ_BOUND(setFontOptions);
    SQ_BOUND(initGenerateFont);
    SQ_BOUND(generateFont);
    SQ_BOUND(freeGenerateFont);
    SQ_BOUND(generateAntiAlias);
#undef SQ_BOUND
};

// What all modules of one library share; it lasts for the run. A plug-in has one record and one
// settings description for all its clips, so a module holds the lock from handing over its values
// until the call that uses them has returned.
class SQPluginLibrary {
public:
    // Null when the name is not one of that family, the library cannot be loaded or it lacks an
    // entry point that the family requires.
    static SQPluginLibrary* load(PluginFamily family, std::string_view file);
    static SQPluginLibrary* loadTitleGenerator();

    explicit SQPluginLibrary(const SQEntryPoints& entryPoints) : entry(entryPoints) {}

    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }

    // These two take the lock themselves. `texts` is localeString or null.
    std::optional<SQModuleInfo> moduleInfo(SQLocaleString texts);

    // In the run's language and with these values; null without settings.
    std::unique_ptr<SQDescriptionCopy> copyOfSettings(const Bytes& values, ValueForm form);

    // The rest needs the lock held.

    // The plug-in's own defaults, overlaid with its settings file; empty without settings.
    Bytes startingValues(ValueForm form, SQLocaleString texts);

    // Items that the block does not reach get the plug-in's defaults, never another clip's values.
    void pushValues(const Bytes& values, ValueForm form);
    Bytes currentValues(ValueForm form) const;

    // Has the plug-in read the values that were pushed.
    void announceValues(std::int32_t hostWord = 0);

    // Asks for the description, whose values the plug-in may change in answer to the word.
    void describe(SQLocaleString texts, std::int32_t hostWord = 0);

    const SQEntryPoints entry;

private:
    void setHostWord(std::int32_t word);

    std::mutex mutex;
    SQSettingsDescription* description = nullptr;
    Bytes pristineValues; // long form, from before any clip's values were pushed
};
