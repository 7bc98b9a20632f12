/*
 * Makes each call to the title library under that library's lock, and only for that time points
 * the title's options record at the title's text. A single drawing sets the options, begins, draws
 * and frees under one lock. A Run spreads the same sequence over its constructor, its frames and
 * its destructor, and takes the lock anew for each step.
 */
#include "plugins/title_generator.h"

#include "plugins/plugin_library.h"

namespace {

// One step with the library, during which the record points at the title's text.
class TitleCall {
public:
    // The lock is the first member, so it is held before the shared steps below touch the record.
    TitleCall(SQPluginLibrary& library, SQTitle& title) : lock(library), options(title.options)
    {
        options.text = titleTextWord(title.text);
        // Borrowed from title.text and taken afresh for each call, since a string that was changed
        // or copied may keep its characters elsewhere.
        options.textAddress = title.text.c_str();
    }

    // The body runs before the members are destroyed, so the pointer is cleared while the lock is
    // still held. No later copy of the title then carries an address into another title's string.
    ~TitleCall() { options.textAddress = nullptr; }

private:
    const std::lock_guard<SQPluginLibrary> lock;
    SQTitleOptions& options;
};

} // namespace

SQTitleGenerator::SQTitleGenerator() : library(SQPluginLibrary::loadTitleGenerator()) {}

bool SQTitleGenerator::isLoaded() const
{
    return library;
}

void SQTitleGenerator::setFontOptions(SQTitle& title)
{
    if (!library)
        return;
    const TitleCall call(*library, title);
    library->entry.setFontOptions(&title.options);
}

void SQTitleGenerator::generateFont(SQTitle& title, SQImage& target, int frame)
{
    if (!library)
        return;
    const SQEntryPoints& plugin = library->entry;
    const TitleCall call(*library, title);
    plugin.setFontOptions(&title.options);
    void* const handle = plugin.initGenerateFont(&title.options);
    // Both image arguments are the target, so the frame is drawn in place over what it already
    // holds.
    plugin.generateFont(handle, &title.options, &target, &target, frame);
    plugin.freeGenerateFont(handle, &title.options);
}

void SQTitleGenerator::generateAntiAlias(SQTitle& title, SQImage& image)
{
    if (!library)
        return;
    const TitleCall call(*library, title);
    library->entry.generateAntiAlias(&title.options, &image);
}

SQTitleGenerator::Run::Run(const SQTitleGenerator& generator, SQTitle& title)
    : library(generator.library), title(title)
{
    if (!library)
        return;
    // This lock ends with the constructor. Until the destructor, only the handle ties the steps of
    // the run together.
    const TitleCall call(*library, title);
    library->entry.setFontOptions(&title.options);
    handle = library->entry.initGenerateFont(&title.options);
}

SQTitleGenerator::Run::~Run()
{
    if (!library)
        return;
    const TitleCall call(*library, title);
    library->entry.freeGenerateFont(handle, &title.options);
}

void SQTitleGenerator::Run::generateFrame(SQImage& target, int frame)
{
    if (!library)
        return;
    const TitleCall call(*library, title);
    library->entry.generateFont(handle, &title.options, &target, &target, frame);
    // Smoothing relies on what the last drawing left, so it stays under the same lock as that
    // drawing.
    library->entry.generateAntiAlias(&title.options, &target);
}
