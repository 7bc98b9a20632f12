/*
 * Copies text into a fixed field, zero-terminated and cut only between whole UTF-8 characters.
 */
#include "common/phrase.h"

#include <algorithm>

namespace {

bool continuesCharacter(char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

size_t copyText(std::span<char> field, std::string_view text)
{
    // The field needs at least one byte, for the final zero.
    size_t length = std::min(text.size(), field.size() - 1);
    // "aé" has three bytes: a field of three has room for two, which would split the "é", so only
    // "a" is copied.
    while (length > 0 && length < text.size() && continuesCharacter(text[length]))
        --length;
    std::fill(std::copy_n(text.begin(), length, field.begin()), field.end(), '\0');
    return length;
}
