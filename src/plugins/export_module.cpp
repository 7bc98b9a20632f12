/*
 * Forwards an export to its plug-in: the configuration dialog, the start, the frames with their
 * sound, and the end. The calls go straight through the library pointer, so initialize() must have
 * succeeded first, and those other than the dialog hold the library's lock.
 */
#include "plugins/export_module.h"

#include "plugins/plugin_library.h"

SQExportModule::SQExportModule(std::string pluginFile)
    : SQModule(ModuleType::exporter), pluginFile(std::move(pluginFile))
{
}

bool SQExportModule::initialize()
{
    // The library is loaded here, not in open(), which keeps the base's answer of false.
    return loadLibrary(PluginFamily::exports, pluginFile);
}

void SQExportModule::exportConfig(QWidget* owner, SQExportParams& params)
{
    // Not under the library's lock: the dialog's event loop may ask for the module's information.
    library->entry.exportConfig(owner, &params);
}

bool SQExportModule::exportStart(SQExportParams& params, int totalFrames)
{
    const std::scoped_lock lock(*library);
    return library->entry.exportStart(&params, totalFrames);
}

void SQExportModule::exportEncode(const SQImage& frame, std::span<const std::uint8_t> audio)
{
    const std::scoped_lock lock(*library);
    // The sound's length is passed in bytes; an empty span gives 0.
    library->entry.exportEncode(&frame, audio.data(), static_cast<std::int32_t>(audio.size()));
}

void SQExportModule::exportEnd()
{
    const std::scoped_lock lock(*library);
    library->entry.exportEnd();
}

std::optional<std::string> SQExportModule::exportError()
{
    const std::scoped_lock lock(*library);
    // This entry is optional. Its text belongs to the plug-in and is copied before the lock is
    // released.
    const char* reason = library->entry.exportError ? library->entry.exportError() : nullptr;
    return reason ? std::optional<std::string>(reason) : std::nullopt;
}
