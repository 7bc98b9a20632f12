// The title generator's entry points. They keep no state of their own, as the calls for several
// titles may come in any order.

#include "title/lettering.h"

#include <cstring>

namespace {

// What generateFont leaves in the record for generateAntiAlias.
struct LastDrawn {
    int32_t frame;
    uint32_t width;
    uint32_t height;
};

static_assert(sizeof(LastDrawn) <= sizeof(SQTitleOptions::reserved132));

QSize sizeOf(const SQImage& image)
{
    return {int(image.width), int(image.height)};
}

} // namespace

void setFontOptions(SQTitleOptions* options)
{
    options->frameCount = TitleStyle(*options).lastFrame();
}

void* initGenerateFont(SQTitleOptions* options)
{
    return new Lettering(*options);
}

void generateFont(void* handle, SQTitleOptions* options, const SQImage*, SQImage* target,
                  int32_t frame)
{
    static_cast<const Lettering*>(handle)->layerOf(frame, sizeOf(*target)).stamp(*target);
    const LastDrawn note{frame, target->width, target->height};
    std::memcpy(options->reserved132, &note, sizeof note);
}

void freeGenerateFont(void* handle, SQTitleOptions*)
{
    delete static_cast<Lettering*>(handle);
}

void generateAntiAlias(SQTitleOptions* options, SQImage* image)
{
    LastDrawn note;
    std::memcpy(&note, options->reserved132, sizeof note);
    if (note.width == image->width && note.height == image->height)
        Lettering(*options).layerOf(note.frame, sizeOf(*image)).smooth(*image);
}
