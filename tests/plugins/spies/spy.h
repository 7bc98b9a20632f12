/*
 * The spies are plug-ins in plain C that note every call. Like many a real plug-in they keep their
 * state in unguarded statics, so ThreadSanitizer reports any two calls that the host lets overlap.
 */
#pragma once

#include <korvanite_plugin.h>

/* For the tests: the notes since the last time, joined by "; ". */
SQ_ENTRY const char* takeNotes(void);

/* For the tests: a function to run inside every call that is noted. */
SQ_ENTRY void setNoteHook(void (*hook)(void));

void note(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* The items of the spies' settings: a number, a radio with extra words and a list. */
extern SQSettingsItem level, choice, menu;
extern SQSettingsDescription settings;

SQSettingsDescription* describeSettings(int32_t languageIndex, SQLocaleString localeString);

static inline uint32_t* pixelsOf(const SQImage* image)
{
    return (uint32_t*)image->pixels;
}
