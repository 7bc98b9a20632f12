// A title generator that draws nothing and notes its calls: "[" for the start of a run, "." for a
// frame and "]" for the end. generatorCalls() tells them all.

#include "korvanite_plugin.h"

#include <mutex>
#include <string>

namespace {

std::mutex callsLock;
std::string calls;

void note(char call)
{
    const std::scoped_lock lock(callsLock);
    calls.push_back(call);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const char* generatorCalls()
{
    static std::string copy;
    const std::scoped_lock lock(callsLock);
    copy = calls;
    return copy.c_str();
}

void setFontOptions(SQTitleOptions* options)
{
    options->frameCount = 6;
}

void* initGenerateFont(SQTitleOptions*)
{
    note('[');
    return &calls;
}

void generateFont(void*, SQTitleOptions*, const SQImage*, SQImage*, int32_t)
{
    note('.');
}

void freeGenerateFont(void*, SQTitleOptions*)
{
    note(']');
}

void generateAntiAlias(SQTitleOptions*, SQImage*) {}
