/*
 * Looks up numbered texts for plug-ins in a locale file that the whole process shares. One
 * function loads the file, frees it or finds a text, depending on the number it is given. The
 * mutex is recursive so that a thread holding it through reserveLocaleService() can still make
 * these calls.
 */
#include "plugins/locale_service.h"

#include "core/record_bytes.h"

#include <charconv>

namespace {

constexpr std::string_view digits = "0123456789";
constexpr std::string_view textEnds = "\t\n\v\f\r";
constexpr std::size_t colonAndSeparator = 2;

std::recursive_mutex mutex;
std::optional<std::string> loadedFile;

std::optional<std::string> readLocaleFile(const char* name)
{
    const auto content = name ? readFile(std::string("locales\\") + name) : std::nullopt;
    if (!content)
        return std::nullopt;
    return std::string(content->begin(), content->end());
}

// Any run of digits before a colon is an id, also in the middle of a line.
std::optional<std::string_view> findText(std::string_view file, std::int32_t id)
{
    for (std::size_t start = 0; (start = file.find_first_of(digits)) != file.npos;) {
        std::int32_t number = 0;
        // A number too large for the type reports an error, yet its digits are still passed over,
        // so the search moves on.
        const auto [end, error] = std::from_chars(&file[start], file.data() + file.size(), number);
        file.remove_prefix(end - file.data());
        if (error == std::errc() && number == id && file.starts_with(':')) {
            // For id 12, "12: Open" is down to ": Open" here and becomes "Open". The minimum
            // covers a colon that ends the file.
            file.remove_prefix(std::min(colonAndSeparator, file.size()));
            return file.substr(0, file.find_first_of(textEnds));
        }
    }
    return std::nullopt;
}

} // namespace

char* localeString(std::int32_t idOrCommand, char* text)
{
    const std::scoped_lock lock(mutex);
    if (idOrCommand == SQ_LOCALE_LOAD) {
        // A failed load drops the earlier file too, and look-ups then report that there is none.
        loadedFile = readLocaleFile(text);
    } else if (idOrCommand == SQ_LOCALE_FREE) {
        loadedFile.reset();
    } else if (text) {
        const std::string_view found =
            loadedFile ? findText(*loadedFile, idOrCommand).value_or("STRING-ID NOT FOUND!")
                       : "LOCALE-FILE NOT FOUND!";
        *std::ranges::copy(cutAtCharacter(found, SQ_LOCALE_TEXT_SIZE - 1), text).out = '\0';
    }
    return text;
}

std::unique_lock<std::recursive_mutex> reserveLocaleService()
{
    return std::unique_lock(mutex);
}
