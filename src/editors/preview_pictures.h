#pragma once

#include "core/image.h"
#include "core/project_settings.h"
#include "core/timecode.h"

#include <QSize>

class SQModule;
class SQObject;

// A picture that does not change any more, so that any number of render jobs may share it.
using SQSharedPicture = std::shared_ptr<const SQImageBuffer>;

constexpr QSize sampleSize(200, 200);

// White when the picture cannot be read.
SQSharedPicture loadSample(const std::string& file, const std::string& eightBitFile);
SQSharedPicture plainSample(SQColor color);

SQImageBuffer filledImage(QSize size, SQColor color);

// The largest image of the project's shape that fits into the box, whose width is a multiple of 4.
QSize previewSize(const SQProjectSettings& project, QSize box);

// The frame of a clip that lies position / maximum of the way along it, counted from its start.
SQTimecode timeIntoClip(const SQObject& clip, int position, int maximum);

// One picture of a clip's source, named by plain values so that any thread can fetch it later.
struct SQClipFrame {
    enum class Finish { raw, postProcessed };

    SQImageBuffer fetch(Finish finish) const;

    SQModule* module;
    SQTimecode sourceTime;
    QSize size;
};
