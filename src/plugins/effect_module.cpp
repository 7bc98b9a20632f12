/*
 * Runs an effect plug-in with values that belong to the module, because the library holds one
 * current set that other clips change too. Rendering and asking therefore follow the same path:
 * lock the library, push the values, announce them, then call the plug-in. A library has to be
 * loaded by open() before the rest is used.
 */
#include "plugins/effect_module.h"

#include "plugins/locale_service.h"
#include "plugins/plugin_library.h"

namespace {

constexpr ValueForm effectForm = ValueForm::longForm;

} // namespace

SQVideoEffectModule::SQVideoEffectModule() : SQModule(ModuleType::videoEffect) {}

bool SQVideoEffectModule::open(const std::string& file)
{
    return loadLibrary(PluginFamily::effects, file);
}

bool SQVideoEffectModule::initialize()
{
    // Also fails while no library is loaded, so the lock below has one to refer to.
    if (!initializePictureModule())
        return false;
    const std::scoped_lock lock(*library);
    values = library->startingValues(effectForm, nullptr);
    return true;
}

void SQVideoEffectModule::generateVideoEffect(const SQImage& source, SQImage& target, int progress)
{
    generateVideoEffect(values, source, target, progress);
}

void SQVideoEffectModule::generateVideoEffect(const Bytes& otherValues, const SQImage& source,
                                              SQImage& target, int progress)
{
    // One lock spans all three calls; otherwise another clip's values could slip in before the
    // picture is made.
    const std::scoped_lock lock(*library);
    library->pushValues(otherValues, effectForm);
    library->announceValues();
    library->entry.generateVideoEffect(&source, &target, progress);
}

std::unique_ptr<SQDescriptionCopy> SQVideoEffectModule::copyOfSettings()
{
    return library->copyOfSettings(values, effectForm);
}

void SQVideoEffectModule::askPlugin(SQDescriptionCopy& settings, int chosenRadio)
{
    const std::scoped_lock lock(*library);
    library->pushValues(settings.values(), effectForm);
    library->announceValues(); // or the answer might rest on what it took from another clip
    library->describe(localeString, chosenRadio);
    // The plug-in answers by changing its own current values, so they are read back before the
    // lock is released.
    settings.setValues(library->currentValues(effectForm));
}
