#include "spy.h"

static int32_t takenLevel;

/* Answers the radio by doubling the level, which it keeps in the radio's last extra word. */
SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString localeString)
{
    if (settings.hostWord == choice.id) {
        choice.extra[SQ_EXTRA_WORDS - 1] = level.value;
        level.value *= 2;
    }
    return describeSettings(languageIndex, localeString);
}

void setModuleGUIResult20(void)
{
    takenLevel = level.value;
    note("result %d", settings.hostWord);
}

void generateVideoEffect(const SQImage* source, SQImage* target, int32_t progress)
{
    note("generate %u %d", pixelsOf(source)[0], progress);
    pixelsOf(target)[0] = takenLevel;
    pixelsOf(target)[1] = choice.extra[SQ_EXTRA_WORDS - 1];
    pixelsOf(target)[2] = menu.value;
}
