/*
 * Reads the language number from the profile and turns a language into the global locale name,
 * help reference and language library.
 */
#include "core/globals.h"

#include "platform/resources.h"

#include <korvanite_plugin.h>

#include <charconv>

int storedLanguage()
{
    const std::string value = appProfile.value(ProfileKey::language).value_or("");
    int number = 0;
    // Text without a leading number, or one too large for int, leaves the 0 in place.
    std::from_chars(value.data(), value.data() + value.size(), number);
    return number;
}

void selectLanguage(int language)
{
    const bool german = language == SQ_LANGUAGE_GERMAN;
    languageIndex = german ? SQ_LANGUAGE_GERMAN : SQ_LANGUAGE_ENGLISH;
    localeName = german ? "kv_de" : "kv_en";
    helpReference = localeName + ">KVWIN";
    setLanguageLibrary(german ? "gerres" : "engres");
}

std::string_view versionText()
{
    return KORVANITE_VERSION;
}
