#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The content of a regular file, found through resolvePath().
std::optional<Bytes> readFile(std::string_view name);

// Writes beside the file, syncs and renames, so that the earlier content stays whole unless the new
// one is complete. An existing file keeps its permissions, and a link stays a link.
[[nodiscard]] std::error_code replaceFile(std::string_view path,
                                          std::span<const std::uint8_t> content);
