#pragma once

#include "platform/files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the media tests look for and change in the bytes of a file that ffmpeg wrote.

bool sameByte(std::uint8_t byte, char letter);

// Where the name of a box, a page or an element first stands in the file, from `from` on. Throws
// where it does not.
std::size_t firstOf(const Bytes& bytes, std::string_view name, std::size_t from = 0);
// All places of a name, in order.
std::vector<std::size_t> allOf(const Bytes& bytes, std::string_view name);

std::uint64_t bigEndian(const Bytes& bytes, std::size_t at, int count);
void putBigEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int count);
void putLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int count);

// The places of an FLV file's tags.
std::vector<std::size_t> flvTags(const Bytes& bytes);

// The size of the first point of a Matroska file's index becomes unknown: all its bits set.
void unknownSizeOfFirstCuePoint(Bytes& bytes);

// Has ffmpeg make `whole` by those arguments, and writes `file` of its bytes as `change` leaves
// them, which it returns. `file` may be `whole`.
Bytes makeChanged(const std::string& making, const std::string& whole, const std::string& file,
                  const std::function<void(Bytes&)>& change);
