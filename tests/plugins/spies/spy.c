/*
 * Keeps the notes of all calls in one static buffer and holds the module description and the
 * settings that the spies hand out. The kind and the module switch have defaults that the build
 * can override, while SPY_NAME has none here.
 */
#include "spy.h"

#include <sched.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#ifndef SPY_KIND
#define SPY_KIND SQ_KIND_MEDIA_FILES
#endif
#ifndef SPY_IS_MODULE
#define SPY_IS_MODULE 1
#endif

static char notes[1000];
static void (*noteHook)(void);

const char* takeNotes(void)
{
    /* Static, so the returned text lasts until the next takeNotes. */
    static char taken[sizeof notes];
    strcpy(taken, notes);
    notes[0] = '\0';
    return taken;
}

void setNoteHook(void (*hook)(void))
{
    noteHook = hook;
}

void note(const char* format, ...)
{
    /* sizeof counts the terminator too, so the separator takes 3 bytes: after 996 characters it
       still fits, after 997 it is left out. vsnprintf then cuts the note to what remains. */
    if (notes[0] && strlen(notes) + sizeof "; " < sizeof notes)
        strcat(notes, "; ");
    const size_t used = strlen(notes);
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(notes + used, sizeof notes - used, format, arguments);
    va_end(arguments);
    /* Runs after the note is written, so a hook that takes the notes finds the current call among
       them. */
    if (noteHook)
        noteHook();
    sched_yield(); /* gives another thread its chance to get in between */
}

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    static const SQModuleInfo info = {.name = SPY_NAME, .kind = SPY_KIND, .category = 2};
    note("info %d%s", languageIndex, localeString ? " texts" : "");
    return SPY_IS_MODULE ? &info : NULL;
}

static const char menuEntries[][SQ_LIST_ENTRY_SIZE] = {"Tea", "Coffee", ""};

/* Defined from last to first, because each initialiser needs the address of the next item. The
   list itself runs level, choice, menu. */
SQSettingsItem menu = {.id = 3, .type = SQ_ITEM_LIST, .value = 1, .entries = menuEntries};
SQSettingsItem choice = {.id = 2,
                         .type = SQ_ITEM_RADIO,
                         .flags = SQ_ITEM_HAS_EXTRA_WORDS | SQ_ITEM_ASKS_PLUGIN,
                         .next = &menu};
SQSettingsItem level = {.id = 1, .type = SQ_ITEM_NUMBER, .value = 10, .next = &choice};
static SQSettingsGroup group = {.id = 9, .firstItem = &level};
SQSettingsDescription settings = {.settingsFile = "spy.set", .firstGroup = &group};

SQSettingsDescription* describeSettings(int32_t languageIndex, SQLocaleString localeString)
{
    if (localeString) {
        char text[SQ_LOCALE_TEXT_SIZE];
        localeString(SQ_LOCALE_LOAD, languageIndex ? "spy_de.txt" : "spy_en.txt");
        localeString(1, text);
        localeString(SQ_LOCALE_FREE, NULL);
        snprintf(settings.title, sizeof settings.title, "%.50s", text);
    }
    return &settings;
}
