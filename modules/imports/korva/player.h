#pragma once

#include "imports/korva/picture_source.h"
#include "imports/korva/sound_source.h"

// Plays a file in the host's player window. All of it may throw MediaError.
class Player {
public:
    // Both must outlive it.
    Player(const MediaFacts& facts, SQImportInfo& info) : facts(facts), info(info) {}

    void seek(int64_t ms) { positionMs = ms; }
    // Returns at the clip's end or when the host's stop word is set.
    void play();
    void showPicture();

private:
    // Brings `pixels` to the position; false if they were right already.
    bool updatePicture();
    void drawPicture();
    SQImage image();

    const MediaFacts& facts;
    SQImportInfo& info;
    int64_t positionMs = 0;
    std::optional<PictureSource> pictures;
    std::vector<uint8_t> pixels;
    std::optional<double> pixelsUntil;
};
