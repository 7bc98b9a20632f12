/*
 * Checks image buffers, title blocks, project settings and the choice of language against fixed
 * sizes, offsets and limits. The language test works through shared state: it stores a value in
 * appProfile, and selectLanguage() then switches the texts and helpReference for the whole
 * program.
 */
#include "core/clip_records.h"
#include "core/globals.h"
#include "core/image.h"
#include "core/project_settings.h"
#include "core/texts.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Image, RoundsItsWidthUpAndStartsWhite)
{
    SQImageBuffer image(321, 2);
    EXPECT_EQ(image.width, 324u);
    EXPECT_EQ(image.bytesPerRow, 1296u);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + byteCount(image)), Bytes(2592, 0xFF));

    fillImage(image, {1, 2, 3});
    // The last pixel lies in the padding at x = 323, so the fill covers more than the 321 pixels
    // asked for.
    EXPECT_EQ(Bytes(image.pixels + 2588, image.pixels + 2592), (Bytes{3, 2, 1, 255}));
}

TEST(TitleBlock, HoldsTheTextBehindTheRecordAndNoAddress)
{
    SQTitle title = defaultTitle(320, 200);
    title.options.textAddress = "an address";
    // The text starts at byte 604, and three letters make a block of 704 + 3 = 707 bytes. An empty
    // text takes 706, more than a single space.
    for (const auto& [text, size, word] :
         {std::tuple("abc", 707u, 5), std::tuple(" ", 705u, 3), std::tuple("", 706u, 4)}) {
        title.text = text;
        const Bytes block = makeTitleBlock(title);
        EXPECT_EQ(block.size(), size);
        EXPECT_EQ(block[32], word);
        EXPECT_STREQ(reinterpret_cast<const char*>(&block[604]), text);
        // Byte 607 is the first one behind the longest of these texts; from there on the block is
        // zero.
        EXPECT_EQ(Bytes(block.begin() + 607, block.end()), Bytes(size - 607));
        EXPECT_EQ(readTitleBlock(block)->text, text);
    }
    // 604 bytes end just where the text would begin.
    EXPECT_FALSE(readTitleBlock(Bytes(604)));
    EXPECT_FALSE(readTitleBlock(Bytes(700, 'x')));
}

TEST(ProjectSettings, DamageIsRecognised)
{
    EXPECT_TRUE(areUsable(newProjectSettings()));
    // Each entry spoils one field of fresh settings. NAN needs a case of its own, because
    // less-than and greater-than are both false for it, and a plain test for too small or too
    // large would let it pass. The arrays filled with x have no closing zero.
    void (*const damages[])(SQProjectSettings&) = {
        [](auto& s) { s.extraTracks = 200; },
        [](auto& s) { s.undoDepth = 0; },
        [](auto& s) { s.trackHeight = -40; },
        [](auto& s) { s.pictureWidth = 1 << 20; },
        [](auto& s) { s.frameRate = 0.5; },
        [](auto& s) { s.frameRate = NAN; },
        [](auto& s) { s.exportParams.bitsPerSample = 0; },
        [](auto& s) { std::ranges::fill(s.preferredImport, 'x'); },
        [](auto& s) { std::ranges::fill(s.exportParams.outputFile, 'x'); },
    };
    for (const auto& damage : damages) {
        SQProjectSettings settings = newProjectSettings();
        damage(settings);
        // damage refers to the array element itself, so the difference is its index.
        EXPECT_FALSE(areUsable(settings)) << &damage - damages;
    }
}

TEST(Language, OnlyOneMeansGerman)
{
    // The last value is not a number at all and has to select English like the 2.
    for (const auto& [stored, cancel, reference] :
         {std::tuple("1", "Abbrechen", "kv_de>KVWIN"), std::tuple("2", "Cancel", "kv_en>KVWIN"),
          std::tuple("abc", "Cancel", "kv_en>KVWIN")}) {
        appProfile.setValue("Language", stored);
        selectLanguage(storedLanguage());
        EXPECT_EQ(text(Text::cancel), cancel);
        EXPECT_EQ(helpReference, reference);
    }
}
