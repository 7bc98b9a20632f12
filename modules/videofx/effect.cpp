/*
 * Joins a plug-in's `effect` object to the entry points that describe and draw it. Describing and
 * drawing share one settings table, so draw() reads its values from the same table that
 * moduleGUI20() describes.
 */
#include "videofx/effect.h"

#include "common/module_info.h"

namespace {

// These values must keep the order of the entries in courseSetting(), because courseAt() compares
// the chosen entry with them.
enum Course { constant, rising, falling };

// Made on first use, when `effect` is sure to exist.
SettingsTable& settings()
{
    static SettingsTable table(effect.name, effect.settings);
    return table;
}

} // namespace

Setting courseSetting(int32_t id)
{
    return Setting::list(
               id, {"Over time", "Verlauf"},
               {{"Constant", "Gleichbleibend"}, {"Rising", "Zunehmend"}, {"Falling", "Abnehmend"}},
               constant)
        .withHelp({"Lets it set in or wear off", "Lässt ihn zu- oder abnehmen"});
}

double courseAt(const EffectFrame& frame, int32_t id)
{
    switch (frame.settings.value(id)) {
    case rising: return frame.progress;
    case falling: return 1 - frame.progress;
    default: return 1;
    }
}

Setting colorSetting(int32_t id, Pixel defaultColor)
{
    // The setting holds the color without its alpha bits, so a draw function has to put `opaque`
    // back before using it.
    return Setting::color(id, int32_t(defaultColor & ~opaque))
        .withHelp({"Double-click to change", "Zum Ändern doppelklicken"});
}

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString)
{
    static const ModuleCard card(effect.category, effect.name, effect.description);
    return card.in(languageIndex);
}

SQSettingsDescription* moduleGUI20(int32_t languageIndex, SQLocaleString)
{
    return settings().describe(languageIndex);
}

void generateVideoEffect(const SQImage* source, SQImage* target, int32_t progress)
{
    // Clamping keeps progress within 0 to 1, and with it the 1 - progress of a falling course.
    const double share = std::clamp(double(progress) / +SQ_EFFECT_END, 0.0, 1.0);
    effect.draw({*source, *target, share, settings()});
}
