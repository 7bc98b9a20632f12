#pragma once

#include <korvanite_plugin.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>

// A text for the user: in both languages, or a single one that already is in the run's language.
class Phrase {
public:
    Phrase() = default;
    Phrase(const char* text) : Phrase(text, text) {}
    Phrase(const std::string& text) : Phrase(text, text) {}
    Phrase(std::string english, std::string german)
        : english(std::move(english)), german(std::move(german))
    {
    }

    const std::string& in(int32_t language) const
    {
        return language == SQ_LANGUAGE_GERMAN ? german : english;
    }

private:
    std::string english;
    std::string german;
};

// Copies as many whole characters as fit before the final zero; returns their number of bytes.
size_t copyText(std::span<char> field, std::string_view text);
