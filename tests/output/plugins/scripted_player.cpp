/*
 * Passes the player's calls on to the PlayerScript that setScript stored, most of them as names
 * for note(). The pointer starts null, so setScript must come before the clip is opened.
 */
#include "scripts.h"

#include <cstring>

namespace {
PlayerScript* script = nullptr;
}

void setScript(void* newScript)
{
    script = static_cast<PlayerScript*>(newScript);
}

const SQModuleInfo* moduleInfo20(int32_t, SQLocaleString)
{
    static SQModuleInfo info{};
    std::strcpy(info.name, "Scripted");
    info.kind = SQ_KIND_MEDIA_FILES;
    return &info;
}

int32_t importOpen(const char*, SQImportInfo* info)
{
    script->open(*info);
    return 1;
}

void importGetFrame(SQImportInfo*, uint8_t**, int32_t*, uint32_t, SQImage*) {}

void importPlayOpen(SQImportInfo*)
{
    script->note("open");
}

void importPlaySeek(SQImportInfo*, uint8_t**, int32_t*, uint32_t ms)
{
    // Of the noted calls this one alone has a time; the others leave it at -1.
    script->note("seek", static_cast<int>(ms));
}

void importPlay(SQImportInfo* info)
{
    script->play(*info);
}

void importPlayBlit(SQImportInfo*)
{
    script->note("blit");
}

void importPlayClose(SQImportInfo*)
{
    script->note("close");
}
