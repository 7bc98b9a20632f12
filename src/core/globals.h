#pragma once

#include "core/color.h"
#include "platform/profile.h"

#include <atomic>

inline const SQProfile appProfile("korva.ini", "Korvanite/2");

namespace ProfileKey {
constexpr std::string_view language = "Language";
constexpr std::string_view insertedFile = "seqInsertMMFile";
constexpr std::string_view exportModule = "seqExportModule";
constexpr std::string_view previewGenModule = "seqPreviewGenModule";
constexpr std::string_view previewPlayModule = "seqPreviewPlayModule";
} // namespace ProfileKey

// Set at start-up, before any thread, and fixed for the run.
inline int languageIndex = 0;
inline std::string localeName = "kv_en";
inline std::string helpReference = "kv_en>KVWIN";
inline int displayBitCount = 32;

// The open project's background.
inline std::atomic<SQColor> backgroundColor = Colors::projectDefault;

// The number under "Language" in the profile; 0 without one.
int storedLanguage();

// German for SQ_LANGUAGE_GERMAN, English for any other number.
void selectLanguage(int language);

std::string_view versionText();
