/* Paints the left half of the picture in the colour whose value is the point size. */
#include "spy.h"

static int32_t takenSize;

void setFontOptions(SQTitleOptions* options)
{
    takenSize = options->pointSize;
    /* The host reads the length of an animated title from here. */
    options->frameCount = 70;
    note("options '%s'", options->textAddress);
}

void* initGenerateFont(SQTitleOptions* options)
{
    note("init %dx%d %d", options->pictureWidth, options->pictureHeight, options->onTimeLine);
    /* The handle is the address of a static, so generateFont paints with the size from the latest
       setFontOptions, whichever title that came from. */
    return &takenSize;
}

void generateFont(void* handle, SQTitleOptions* options, const SQImage* source, SQImage* target,
                  int32_t frame)
{
    note("frame %d", frame);
    /* Leaves the frame number in the options, where generateAntiAlias notes it; the host must pass
       the same options to both. */
    options->reserved132[0] = frame;
    for (uint32_t i = 0; i < source->width * source->height; ++i) {
        if (i % source->width < source->width / 2)
            pixelsOf(target)[i] = *(int32_t*)handle;
    }
}

void freeGenerateFont(void* handle, SQTitleOptions* options)
{
    (void)handle;
    (void)options;
    note("free");
}

void generateAntiAlias(SQTitleOptions* options, SQImage* image)
{
    note("smooth '%s' %d at %u", options->textAddress, options->reserved132[0], image->width);
}
