#pragma once

#include "core/color.h"
#include "core/record_bytes.h"

#include <korvanite_plugin.h>

// The records that a clip carries. Project files store them byte for byte.

// How a clip on an overlay track is laid over the picture beneath it.
struct SQOverlaySettings {
    static constexpr std::int32_t notSet = -1;
    static constexpr std::int32_t cover = 0; // any other mode is the colour key
    static constexpr std::int32_t colorKey = 1;

    std::int32_t keyMode;
    std::int32_t keyRed;
    std::int32_t keyGreen;
    std::int32_t keyBlue;
    std::int32_t keyAlpha;
    std::int32_t tolerance;    // 100 leaves out the exact key colour only, 0 everything
    std::int32_t transparency; // percent
    std::int32_t fadeIn;
    std::int32_t fadeOut;
    std::int32_t fadeDuration; // milliseconds
    std::uint8_t reserved[588];
};

static_assert(sizeof(SQOverlaySettings) == 628 && offsetof(SQOverlaySettings, fadeDuration) == 36);

// The record of a new clip; the first use replaces it by the defaults.
SQOverlaySettings unsetOverlaySettings();

// Keys out the project's background.
SQOverlaySettings defaultOverlaySettings(SQColor background);

// Four handles that shape a clip's sound: at its start, near its thirds and at its end.
struct SQVolumeEnvelope {
    static constexpr int handleCount = 4;
    static constexpr int highestLevel = 15; // and its negative is silence

    struct Handle {
        std::int32_t frames; // offset from the base position
        std::int32_t x;      // the same in pixels when it was last dragged; never read
        std::int32_t level;
    };

    std::int32_t reserved0;
    Handle handle[handleCount];
    std::int32_t hiddenLeft; // pixels of the clip left of the visible start then; never read
    std::uint8_t reserved56[200];
};

static_assert(sizeof(SQVolumeEnvelope) == 256 && offsetof(SQVolumeEnvelope, hiddenLeft) == 52);

// The record at the head of a transition's settings block; none when the block is too short.
std::optional<SQTransitionGUI> readTransitionRecord(const Bytes& block);

// Replaces the record and keeps the custom data behind it.
void writeTransitionRecord(Bytes& block, const SQTransitionGUI& record);

// A title's settings block, taken apart.
struct SQTitle {
    SQTitleOptions options{}; // without textAddress
    std::string text;
};

// A new title, whose text is one blank.
SQTitle defaultTitle(int pictureWidth, int pictureHeight);

// None when the block is too short or its text has no terminator.
std::optional<SQTitle> readTitleBlock(const Bytes& block);

// What the `text` field of a title's record holds.
std::int32_t titleTextWord(const std::string& text);

Bytes makeTitleBlock(const SQTitle& title);
