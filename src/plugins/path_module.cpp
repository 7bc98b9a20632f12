/*
 * Drives a motion-path plug-in for one clip, although the plug-in has a single path record and a
 * single settings description for all its clips. Work on a path therefore happens under the
 * library's lock: the record and values of this call are written in first, then the plug-in is
 * called, and what it changed is read back where the caller wants it.
 */
#include "plugins/path_module.h"

#include "plugins/locale_service.h"
#include "plugins/plugin_library.h"

namespace {

constexpr ValueForm pathForm = ValueForm::shortForm;

} // namespace

SQPathModule::SQPathModule() : SQModule(ModuleType::motionPath) {}

bool SQPathModule::open(const std::string& file)
{
    return loadLibrary(PluginFamily::paths, file);
}

bool SQPathModule::initialize()
{
    if (!initializePictureModule())
        return false;
    const std::scoped_lock lock(*library);
    const SQPathRecord* pluginPath = library->entry.pathInfo();
    if (!pluginPath)
        return false;
    // pushPathRecord() writes into this same record, so it may still hold another clip's path. It
    // is reset before it is copied as this module's starting path.
    library->entry.resetPathInfo(1.0, 1.0, SQ_PATH_EDITOR_SIZE, SQ_PATH_EDITOR_SIZE);
    path = *pluginPath;
    savedValues = library->startingValues(pathForm, localeString);
    return true;
}

void SQPathModule::pushPathRecord(const SQPathRecord& record)
{
    *library->entry.pathInfo() = record;
}

void SQPathModule::generatePath(const SQImage& source, SQImage& target, int progress, double scaleX,
                                double scaleY)
{
    // One zero is enough to keep both stored scales: 0 and 2.0 change neither.
    if (scaleX != 0 && scaleY != 0) {
        path.scaleX = scaleX;
        path.scaleY = scaleY;
    }
    generatePath(path, savedValues, source, target, progress);
}

void SQPathModule::generatePath(const SQPathRecord& otherPath, const Bytes& otherValues,
                                const SQImage& source, SQImage& target, int progress)
{
    const std::scoped_lock lock(*library);
    pushPathRecord(otherPath);
    library->pushValues(otherValues, pathForm);
    library->entry.generatePath(&source, &target, progress);
}

// Call this without the library's lock. The library takes it itself here, and one thread cannot
// take a std::mutex twice.
std::unique_ptr<SQDescriptionCopy> SQPathModule::copyOfSettings()
{
    return library->copyOfSettings(savedValues, pathForm);
}

void SQPathModule::showPointSettings(const SQPathRecord& editedPath, Point point,
                                     SQDescriptionCopy& settings)
{
    const std::scoped_lock lock(*library);
    pushPathRecord(editedPath);
    library->pushValues(settings.values(), pathForm);
    // The values have to be in place before this call, since the plug-in may change them in answer
    // to the point's number, 0 or 9. The copy then takes the result.
    library->describe(localeString, static_cast<std::int32_t>(point));
    settings.setValues(library->currentValues(pathForm));
}

void SQPathModule::takePointSettings(SQPathRecord& editedPath, Point point,
                                     SQDescriptionCopy& settings)
{
    const std::scoped_lock lock(*library);
    pushPathRecord(editedPath);
    library->pushValues(settings.values(), pathForm);
    library->announceValues(static_cast<std::int32_t>(point));
    // The plug-in may have changed both its record and its values, so both are fetched before the
    // lock is released.
    editedPath = *library->entry.pathInfo();
    settings.setValues(library->currentValues(pathForm));
}
