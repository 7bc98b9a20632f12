/*
 * Opens any file that exists. A name with "still" in it is a single frame, and one with "any"
 * delivers any sound format. Otherwise the sound is 8-bit mono at 8000 Hz, and every sample is the
 * low byte of its time in milliseconds.
 */
#include "spy.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { fileWord = 77, scratchWanted = 5000, samplesPerMs = 8 };

typedef struct {
    uint32_t positionMs;
    uint8_t* sound;
} File;

SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeSettings(languageIndex, localeString);
}

static int32_t takenLevel;

void setModuleGUIResult20(void)
{
    takenLevel = settings.hostWord == fileWord ? level.value : -1;
}

int32_t importOpen(const char* file, SQImportInfo* info)
{
    note("open %s", file);
    if (strspn(file, " ") < strlen(file) && access(file, R_OK) != 0)
        return 0;
    *info = (SQImportInfo){
        .hasVideo = 1,
        .width = 320,
        .height = 200,
        .hasAudio = 1,
        .sampleRate = samplesPerMs * 1000,
        .bitsPerSample = 8,
        .channels = 1,
        .anyFormat = strstr(file, "any") != NULL,
        .lengthMs = 2000,
        .flags = strstr(file, "still") ? SQ_MEDIA_STRETCHABLE | SQ_MEDIA_SINGLE_FRAME : 0,
        .fileWord = fileWord,
    };
    return 1;
}

static File* fileOf(SQImportInfo* info)
{
    if (!info->pluginData)
        info->pluginData = calloc(1, sizeof(File));
    return info->pluginData;
}

void importClose(SQImportInfo* info)
{
    note("close");
    free(fileOf(info)->sound);
    free(info->pluginData);
}

/* The first pixel is the level and the second the time; the rest stays background. */
void importGetFrame(SQImportInfo* info, uint8_t** scratch, int32_t* scratchSize, uint32_t ms,
                    SQImage* image)
{
    (void)info;
    note("frame %u", ms);
    if (*scratchSize < scratchWanted) {
        free(*scratch);
        *scratch = malloc(*scratchSize = scratchWanted);
    }
    memset(*scratch, 0, *scratchSize);
    pixelsOf(image)[0] = takenLevel;
    pixelsOf(image)[1] = ms;
}

void importSeekAudio(SQImportInfo* info, uint32_t ms)
{
    note("seek %u", ms);
    fileOf(info)->positionMs = ms;
}

void importGetAudio(SQImportInfo* info, uint32_t durationMs, uint8_t** buffer, int32_t* bytes)
{
    File* file = fileOf(info);
    *bytes = durationMs * info->sampleRate / 1000 * info->channels * info->bitsPerSample / 8;
    *buffer = file->sound = realloc(file->sound, *bytes);
    for (int32_t i = 0; i < *bytes; ++i)
        file->sound[i] = file->positionMs + i / samplesPerMs;
    file->positionMs += durationMs;
}
