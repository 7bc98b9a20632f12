#pragma once

#include <korvanite_plugin.h>

#include <mutex>

// The text service that plug-ins are handed; see SQLocaleString.
char* localeString(std::int32_t idOrCommand, char* text);

// Held around a call that hands the service over, so that no other plug-in replaces the loaded file
// between this one's load and its look-ups.
[[nodiscard]] std::unique_lock<std::recursive_mutex> reserveLocaleService();
