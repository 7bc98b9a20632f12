/*
 * Passes the export calls on to the ExportScript that setScript stored. The pointer starts null
 * and is used unchecked, so setScript must come before any call but moduleInfo20.
 */
#include "scripts.h"

#include <cstring>

namespace {
ExportScript* script = nullptr;
}

void setScript(void* newScript)
{
    script = static_cast<ExportScript*>(newScript);
}

const SQModuleInfo* moduleInfo20(int32_t, SQLocaleString)
{
    static SQModuleInfo info{};
    std::strcpy(info.name, "Scripted");
    return &info;
}

void exportConfig(void*, SQExportParams* params)
{
    script->config(*params);
}

int32_t exportStart(SQExportParams* params, int32_t totalFrames)
{
    return script->start(*params, totalFrames);
}

void exportEncode(const SQImage* frame, const uint8_t* audio, int32_t audioBytes)
{
    script->encode(*frame, audio, audioBytes);
}

void exportEnd()
{
    script->end();
}

const char* exportError()
{
    return script->error();
}
