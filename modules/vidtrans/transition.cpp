/*
 * Builds a plug-in's entry points on the one `transition` that it defines. The state pairs a raw
 * record, handed out for editing through a pointer, with settings clamped from it. Frames are
 * drawn from the settings alone, so a change to the record takes effect only after
 * setTransitionGUI().
 */
#include "vidtrans/transition.h"

#include "common/module_info.h"

#include <cmath>
#include <numeric>

namespace {

constexpr int mostTiles = 8;
constexpr int widestBorder = 10;

constexpr int32_t firstPresetBitmap = 1;
constexpr uint32_t presetBitmapSize = 32;
constexpr double presetBitmapProgress = 0.4;

SQTransitionGUI defaultRecord()
{
    SQTransitionGUI record{};
    record.category = transition.category;
    record.usesNumbers = transition.usesNumbers;
    record.firstNumber = record.secondNumber = 1;
    record.usesDirection = transition.usesDirection;
    record.offersOption = transition.offersSoftEdge;
    record.hasCustomControl = transition.colorKind != 0;
    record.customKind = transition.colorKind;
    const Channels color = channelsOf(transition.defaultColor);
    record.red = color.red;
    record.green = color.green;
    record.blue = color.blue;
    record.preset = 1;
    // Numbers the bitmaps from 1 in preset order, as moduleBitmap() expects; the array in the
    // record must hold at least `presetCount` entries.
    std::iota(record.presetBitmaps, record.presetBitmaps + transition.presetCount,
              firstPresetBitmap);
    record.customSize = transition.customSize;
    return record;
}

// Brings each number into its range, so drawing code can divide by the tile counts and compare
// presets without checks: 0 columns become 1, and 9 become 8.
TransitionSettings settingsIn(const SQTransitionGUI& record)
{
    return {.preset = std::clamp(record.preset, 1, transition.presetCount),
            .columns = std::clamp(record.firstNumber, 1, mostTiles),
            .rows = std::clamp(record.secondNumber, 1, mostTiles),
            .direction = std::clamp<int>(record.direction, SQ_FROM_LEFT, SQ_FROM_BOTTOM),
            .softEdge = record.option == 1,
            .color = pixelOf(record.red, record.green, record.blue),
            .borderWidth = std::clamp(record.customNumber, 0, widestBorder),
            .customData = record.customData};
}

// The order of the members matters: `settings` is computed from `record`, which must therefore be
// initialised first.
struct State {
    SQTransitionGUI record = defaultRecord();
    TransitionSettings settings = settingsIn(record);
};

// Made on first use, when `transition` is sure to exist.
State& state()
{
    static State instance;
    return instance;
}

// A card with a dot, by which a picture that moves can be told from one that is uncovered.
Picture card(Pixel ground, Pixel dot)
{
    constexpr double dotRadius = 0.17;
    Picture picture(presetBitmapSize, presetBitmapSize);
    paintPicture(picture, [=](double u, double v) {
        // The distance to the dot's edge in bitmap pixels, positive inside: 0.17 * 32 = 5.44 at
        // the centre.
        const double inside = (dotRadius - std::hypot(u - 0.5, v - 0.5)) * presetBitmapSize;
        return mix(ground, dot, weightOf(inside));
    });
    return picture;
}

} // namespace

int wholeWay(const TransitionFrame& frame)
{
    return int(frame.settings.runsVertically() ? frame.out.height : frame.out.width);
}

int wayCovered(const TransitionFrame& frame)
{
    // Rounded to whole pixels: progress 0.4 over 32 pixels is 12.8, which gives 13.
    return int(std::lround(frame.progress * wholeWay(frame)));
}

void drawMoved(const TransitionFrame& frame, const SQImage& picture, int pixels)
{
    const int step = frame.settings.runsBackward() ? -pixels : pixels;
    if (frame.settings.runsVertically())
        copyPicture(picture, frame.out, 0, step);
    else
        copyPicture(picture, frame.out, step, 0);
}

const SQModuleInfo* moduleInfo20(int32_t languageIndex, SQLocaleString)
{
    static const ModuleCard card(transition.category, transition.name, transition.description);
    return card.in(languageIndex);
}

const SQImage* moduleBitmap(int32_t id)
{
    if (id < firstPresetBitmap || id >= firstPresetBitmap + transition.presetCount)
        return nullptr;
    static const Picture blue = card(0xFF2F6FC4, 0xFF8DB9F2);
    static const Picture amber = card(0xFFF5A623, 0xFFFFE6A8);
    // All presets share this one bitmap. Each call draws it anew, so a picture lasts only until
    // the next valid id is asked for.
    static const Picture bitmap(presetBitmapSize, presetBitmapSize);
    TransitionSettings settings = settingsIn(defaultRecord());
    settings.preset = id - firstPresetBitmap + 1;
    transition.draw({blue, amber, bitmap, presetBitmapProgress, settings});
    return &bitmap;
}

SQTransitionGUI* transitionGUI()
{
    return &state().record;
}

void setTransitionGUI()
{
    state().settings = settingsIn(state().record);
}

void resetTransitionGUI()
{
    // Assigns to the existing object, so a pointer from transitionGUI() stays valid and sees the
    // defaults; the settings go back with the record.
    state() = {};
}

void generateTransition(const SQImage* a, const SQImage* b, SQImage* out, int32_t progress)
{
    // The ends are handled here, so `draw` gets a progress strictly between 0 and 1.
    if (progress <= 0)
        copyPicture(*a, *out);
    else if (progress >= SQ_TRANSITION_END)
        copyPicture(*b, *out);
    else
        transition.draw({*a, *b, *out, double(progress) / +SQ_TRANSITION_END, state().settings});
}
