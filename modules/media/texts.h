#pragma once

#include <korvanite_plugin.h>

#include <string>

// The numbers of the entries in locales/media_*.txt.
enum class MediaText {
    mediaFiles = 1,
    solidColor,
    color,
    silence,
    mp4,
    matroska,
    gif,
    compression,
    compressionHint,
    noSettings,
    ok,
    cancel,
    notWritten,
    notAFile,
    unusableFormat,
    last = unusableFormat
};

// Fetches all texts at once, because most entry points are not handed the host's service.
void loadTexts(int32_t language, SQLocaleString localeString);

// In the language last loaded; callable from any thread.
std::string text(MediaText id);

// Loads the texts and answers moduleInfo20.
const SQModuleInfo* describeModule(int32_t language, SQLocaleString localeString, MediaText name,
                                   int32_t icon, int32_t kind = 0);
