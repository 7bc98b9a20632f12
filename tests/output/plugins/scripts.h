#pragma once

#include <korvanite_plugin.h>

// Two plug-ins that pass their calls on to a script, which the test hands to `setScript`.

struct ExportScript {
    virtual void config(SQExportParams& params) = 0;
    virtual bool start(SQExportParams& params, int totalFrames) = 0;
    virtual void encode(const SQImage& frame, const uint8_t* audio, int audioBytes) = 0;
    virtual void end() = 0;
    virtual const char* error() = 0;

protected:
    ~ExportScript() = default;
};

struct PlayerScript {
    virtual void open(SQImportInfo& info) = 0;
    virtual void note(const char* call, int ms = -1) = 0;
    virtual void play(SQImportInfo& info) = 0;

protected:
    ~PlayerScript() = default;
};

extern "C" SQ_ENTRY void setScript(void* script);
