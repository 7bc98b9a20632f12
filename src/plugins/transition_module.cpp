/*
 * Runs a transition plug-in through the one settings record that its library holds, so each use
 * fills that record under the lock and resets it afterwards. A clip's block is a stored record of
 * fixed size followed by the plug-in's custom data. The length of that data comes from the plug-in
 * in initialize(), and the later methods size their blocks by it, whatever a stored block says.
 */
#include "plugins/transition_module.h"

#include "core/clip_records.h"
#include "core/image.h"
#include "plugins/plugin_library.h"

#include <QImage>

SQTransitionModule::SQTransitionModule() : SQModule(ModuleType::transition) {}

bool SQTransitionModule::open(const std::string& file)
{
    return loadLibrary(PluginFamily::transitions, file);
}

bool SQTransitionModule::initialize()
{
    if (!initializePictureModule())
        return false;
    const std::scoped_lock lock(*library);
    const SQTransitionGUI* record = library->entry.transitionGUI();
    if (!record)
        return false;
    category = record->category;
    // Custom data counts only for a plug-in with its own dialog, and a negative size becomes 0, so
    // the sum with the stored size never falls below the stored size.
    customSize = hasCustomConfig() ? std::max(record->customSize, 0) : 0;
    onTransitionTrack = true;
    return true;
}

Bytes SQTransitionModule::getSettings()
{
    Bytes block(SQ_TRANSITION_STORED_SIZE + customSize);
    const std::scoped_lock lock(*library);
    // The record may hold other values by now, so it is reset before it is read as the defaults.
    library->entry.resetTransitionGUI();
    writeTransitionRecord(block, *library->entry.transitionGUI());
    return block;
}

void SQTransitionModule::setProjectFormat(const SQProjectSettings& settings)
{
    SQModule::setProjectFormat(settings);
    // One second to begin with, and one minute at most.
    defaultLength = SQTimecode(0, 0, 1, 0, project.wholeRate());
    maxLength = SQTimecode(0, 1, 0, 0, project.wholeRate());
}

Bytes SQTransitionModule::completed(Bytes settings)
{
    auto record = readTransitionRecord(settings);
    if (!record)
        return getSettings();
    // A stored size could send the plug-in past the end of the block.
    record->customSize = customSize;
    // Cuts off surplus bytes or adds zeros: with a custom size of 16, a block that holds 10 custom
    // bytes gets 6 zeros.
    settings.resize(SQ_TRANSITION_STORED_SIZE + customSize);
    writeTransitionRecord(settings, *record);
    return settings;
}

void SQTransitionModule::generateTransition(const Bytes& settings, int progress, const SQImage& a,
                                            const SQImage& b, SQImage& out)
{
    const SQEntryPoints& plugin = library->entry;
    // Held to the end, because the plug-in's record and renderBlock are both shared by the
    // callers.
    const std::scoped_lock lock(*library);

    // Filled again in place, so that composing a frame allocates nothing.
    auto stored = readTransitionRecord(settings);
    if (stored) {
        renderBlock.assign(settings.begin(), settings.end());
    } else {
        plugin.resetTransitionGUI();
        stored = *plugin.transitionGUI();
        // Cut to the stored record alone, so that the resize below appends zeros and no custom
        // data of the previous clip remains.
        renderBlock.assign(SQ_TRANSITION_STORED_SIZE, 0);
    }
    // A stored size could send the plug-in past the end of the block.
    stored->customSize = customSize;
    renderBlock.resize(SQ_TRANSITION_STORED_SIZE + customSize);
    writeTransitionRecord(renderBlock, *stored);
    // The block has just been sized and written, so the result is used without a test.
    SQTransitionGUI record = *readTransitionRecord(renderBlock);
    // The address is taken after the last resize, which may move the bytes.
    if (customSize > 0)
        record.customData = &renderBlock[SQ_TRANSITION_STORED_SIZE];

    *plugin.transitionGUI() = record;
    plugin.setTransitionGUI();
    plugin.generateTransition(record.swapped ? &b : &a, record.swapped ? &a : &b, &out, progress);
    // The plug-in has to let go of renderBlock, whose memory may move at the next frame. The
    // defaults are therefore put back, the pointer is cleared and the plug-in is told to take the
    // record again.
    plugin.resetTransitionGUI();
    plugin.transitionGUI()->customData = nullptr;
    plugin.setTransitionGUI();
}

bool SQTransitionModule::hasCustomConfig() const
{
    return library->entry.customTransitionConfig;
}

void SQTransitionModule::customTransitionConfig(QWidget* owner, Bytes* settings,
                                                const SQHostRecord& host)
{
    if (!hasCustomConfig())
        return;
    // The caller's block gets its full size before the dialog opens, and keeps it whatever the
    // user does there.
    if (settings)
        *settings = completed(*settings);
    library->entry.customTransitionConfig(owner, settings ? settings->data() : nullptr, &host);
}

QImage SQTransitionModule::bitmap(int id)
{
    // The lock lasts until the pixels are copied, as the source image belongs to the library.
    const std::scoped_lock lock(*library);
    const SQImage* source = library->entry.moduleBitmap ? library->entry.moduleBitmap(id) : nullptr;
    if (!source)
        return {};
    QImage result(static_cast<int>(source->width), static_cast<int>(source->height),
                  QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const SQColor color = colorAt(*source, x, y);
            result.setPixel(x, y, color == Colors::magenta ? 0 : color.pixel());
        }
    }
    return result;
}
