/* Its disk is full after one frame. */
#include "spy.h"

static int32_t framesWritten;

void exportConfig(void* owner, SQExportParams* params)
{
    (void)owner;
    note("config");
    params->pluginArea[0] = 42;
}

int32_t exportStart(SQExportParams* params, int32_t totalFrames)
{
    note("start %d", totalFrames);
    framesWritten = 0;
    return params->outputFile[0] != '\0';
}

void exportEncode(const SQImage* frame, const uint8_t* audio, int32_t audioBytes)
{
    /* Audio may be null, which is noted as -1; otherwise audioBytes must be at least 1. */
    note("encode %u %d", pixelsOf(frame)[0], audio ? audio[audioBytes - 1] : -1);
    ++framesWritten;
}

void exportEnd(void)
{
    note("end");
}

const char* exportError(void)
{
    /* One encoded frame gives a count of 1 and no error, the second makes it 2, and exportStart
       clears it. */
    return framesWritten > 1 ? "Disk full" : NULL;
}
