#pragma once

#include "imports/korva/read_at.h"

#include <optional>

// Where an MXF file's header partition says that its footer partition lies, read from its own
// bytes: none where the header does not say, as that of a file still being written. A file that
// ends before the footer's place was cut short. Only the head of the file is read, once.
std::optional<int64_t> readMxfFooterPlace(const ReadAt& read, int64_t size);
