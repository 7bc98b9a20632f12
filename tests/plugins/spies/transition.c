/*
 * Works on one static record that the host fills in place, takes over with setTransitionGUI and
 * restores with resetTransitionGUI.
 */
#include "spy.h"

enum { customBytes = 64 };

/* One list serves both the static initialiser and the reset, so the two cannot drift apart. */
#define DEFAULTS                                                                                   \
    {                                                                                              \
        .category = SQ_TRANSITION_WIPE, .red = 10, .customSize = customBytes                       \
    }

static SQTransitionGUI record = DEFAULTS;
static int32_t takenRed;

SQTransitionGUI* transitionGUI(void)
{
    return &record;
}

void setTransitionGUI(void)
{
    takenRed = record.red;
    note("set %d", takenRed);
}

void resetTransitionGUI(void)
{
    note("reset");
    /* This also clears customData, which the host must set again before generateTransition reads
       through it. takenRed keeps its old value until the next setTransitionGUI. */
    record = (SQTransitionGUI)DEFAULTS;
}

/* Writes the red, the first picture's first pixel and the last byte of the custom data. */
void generateTransition(const SQImage* a, const SQImage* b, SQImage* out, int32_t progress)
{
    (void)b;
    note("generate %d", progress);
    pixelsOf(out)[0] = takenRed;
    pixelsOf(out)[1] = pixelsOf(a)[0];
    pixelsOf(out)[2] = ((const uint8_t*)record.customData)[record.customSize - 1];
}

void customTransitionConfig(void* owner, uint8_t* block, const SQHostRecord* host)
{
    (void)owner;
    host->provideFrame(-1, 0);
    /* Without a block only the frame is requested. Otherwise the block must hold the stored record
       and all 64 custom bytes, as the last one is written. */
    if (block)
        block[SQ_TRANSITION_STORED_SIZE + customBytes - 1] = 42;
}

const SQImage* moduleBitmap(int32_t id)
{
    static uint32_t pixels[] = {0x00FF00FF, 0x00102030};
    static const SQImage bitmap = {(uint8_t*)pixels, 2, 1, sizeof pixels};
    return id == 1 ? &bitmap : NULL;
}
