/*
 * Keeps the texts fetched from the host's locale service, and the module records made from them.
 * loadTexts fills the table that the other functions read, and one mutex guards it all.
 */
#include "media/texts.h"

#include "common/module_info.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

std::mutex mutex;
std::optional<int32_t> loadedLanguage;
std::map<MediaText, std::string> texts;
// The host goes on reading a record after the call, so none is ever rewritten.
std::map<std::string, SQModuleInfo> infoByName;

} // namespace

void loadTexts(int32_t language, SQLocaleString localeString)
{
    const std::lock_guard lock(mutex);
    // Without a service, the texts loaded earlier stay in use.
    if (!localeString || loadedLanguage == language)
        return;
    std::string file = language == SQ_LANGUAGE_GERMAN ? "media_de.txt" : "media_en.txt";
    localeString(SQ_LOCALE_LOAD, file.data());
    for (int32_t id = 1; id <= static_cast<int32_t>(MediaText::last); ++id) {
        char buffer[SQ_LOCALE_TEXT_SIZE] = {};
        localeString(id, buffer);
        texts[static_cast<MediaText>(id)] = buffer;
    }
    localeString(SQ_LOCALE_FREE, nullptr);
    loadedLanguage = language;
}

std::string text(MediaText id)
{
    const std::lock_guard lock(mutex);
    // Looking up an absent id inserts an empty text, so even this read changes the map and needs
    // the lock.
    return texts[id];
}

const SQModuleInfo* describeModule(int32_t language, SQLocaleString localeString, MediaText name,
                                   int32_t icon, int32_t kind)
{
    loadTexts(language, localeString);
    // Locked only after loadTexts has returned, since that locks the same non-recursive mutex.
    const std::lock_guard lock(mutex);
    const std::string& shown = texts[name];
    return &infoByName.try_emplace(shown, makeModuleInfo(shown, {}, icon, kind)).first->second;
}
