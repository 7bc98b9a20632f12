#pragma once

#include <korvanite_plugin.h>

// The text service that plug-ins are handed; see SQLocaleString.
char* localeString(std::int32_t idOrCommand, char* text);
