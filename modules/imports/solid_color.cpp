// impvarel.dll: clips of one colour.

#include "common/settings_table.h"
#include "imports/clip_time.h"
#include "media/texts.h"

#include <cstring>

namespace {

enum { colorGroup = 1, colorItem };
constexpr int32_t black = 0x000000;
constexpr uint32_t opaque = 0xFF000000;
constexpr int32_t trueColorDepth = 24;

// Made at its first use, when the texts are there.
SettingsTable& settings()
{
    // Built once, by whichever call comes first, and shared by the settings dialog and the frames.
    static SettingsTable table(
        text(MediaText::solidColor),
        {{colorGroup, text(MediaText::color), {Setting::color(colorItem, black)}}});
    return table;
}

} // namespace

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString localeString)
{
    return describeModule(languageIndex, localeString, MediaText::solidColor, SQ_ICON_ANIMATION,
                          SQ_KIND_GENERATOR);
}

SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString localeString)
{
    // Must come before settings(), which takes its labels from the loaded texts when the table is
    // first built.
    loadTexts(languageIndex, localeString);
    return settings().describe(languageIndex);
}

int32_t importOpen(const char*, SQImportInfo* info)
{
    copyText(info->firstText, "RGB");
    info->hasVideo = 1;
    info->depth = trueColorDepth;
    // importGetFrame fills whatever width and height the image has, and ignores the time asked
    // for, so one frame stands for the whole clip.
    info->sizeFree = 1;
    info->lengthMs = stretchableLengthMs;
    info->flags = SQ_MEDIA_STRETCHABLE | SQ_MEDIA_SINGLE_FRAME;
    return 1;
}

void importGetFrame(SQImportInfo*, uint8_t**, int32_t*, uint32_t, SQImage* image)
{
    // Fills the top byte, so that a setting of 0x0000FF is written as 0xFF0000FF.
    const uint32_t pixel = opaque | static_cast<uint32_t>(settings().value(colorItem));
    for (size_t y = 0; y < image->height; ++y) {
        // Rows are stepped by bytesPerRow, which may exceed four bytes per pixel times the width.
        uint8_t* row = image->pixels + y * image->bytesPerRow;
        for (size_t x = 0, width = image->width; x < width; ++x)
            std::memcpy(row + x * sizeof pixel, &pixel, sizeof pixel);
    }
}
