/*
 * Gives a plug-in's dialog the output format, the language, the clip's times and a callback for
 * track pictures. All but the language and the help reference comes from the current video pane,
 * which has to exist.
 */
#include "render/host_record.h"

#include "core/globals.h"
#include "plugins/locale_service.h"
#include "render/video_pane.h"

namespace {

const SQImage* provideFrame(std::int32_t track, std::int32_t ms)
{
    // The callback is given no object, so it finds the pane through the global.
    return &currentVideoPane->renderTrackAt(track, ms);
}

} // namespace

void fillHostRecord(SQHostRecord& record, const SQObject* clip)
{
    const SQProjectSettings& project = currentVideoPane->project();
    record = {.provideFrame = provideFrame,
              .outputWidth = project.pictureWidth,
              .outputHeight = project.pictureHeight,
              .frameRate = project.frameRate,
              .languageIndex = languageIndex,
              .localeString = localeString,
              .clipStartMs = clip ? clip->start.wholeMilliseconds() : 0,
              .clipEndMs = clip ? clip->end.wholeMilliseconds() : 0,
              .helpReference = {}};
    // copy() adds no terminator. The last byte is left out and keeps the zero from the
    // initialisation above.
    helpReference.copy(record.helpReference, sizeof record.helpReference - 1);
}
