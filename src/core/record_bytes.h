#pragma once

#include "platform/files.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <type_traits>

// Stored records are read and written as they lie in memory.
static_assert(std::endian::native == std::endian::little);

template <typename Record>
concept PlainRecord = std::is_trivially_copyable_v<Record>;

template <PlainRecord Record>
std::span<const std::uint8_t> bytesOf(const Record& record)
{
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

template <PlainRecord Record>
std::span<std::uint8_t> writableBytesOf(Record& record)
{
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

inline bool sameBytes(const auto& a, const auto& b)
{
    return std::ranges::equal(bytesOf(a), bytesOf(b));
}

// The text in a fixed field, which need not have its terminator.
template <std::size_t size>
std::string fieldText(const char (&field)[size])
{
    return {field, strnlen(field, size)};
}

// False, with the field unchanged, when the text and its terminator do not fit.
template <std::size_t size>
[[nodiscard]] bool setFieldText(char (&field)[size], std::string_view text)
{
    if (text.size() >= size)
        return false;
    std::fill(std::ranges::copy(text, field).out, field + size, '\0');
    return true;
}

// The longest beginning of a UTF-8 text that has at most so many bytes and splits no character.
inline std::string_view cutAtCharacter(std::string_view text, std::size_t bytes)
{
    while (bytes > 0 && bytes < text.size() && (text[bytes] & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}
