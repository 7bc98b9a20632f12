// impvarel.dll and impnulto.dll, and the names of all media plug-ins.

#include "modules/media/clip.h"
#include "plugins/locale_service.h"

#include <gtest/gtest.h>

TEST(Generators, SolidColourFillsAnyImageWithItsSetting)
{
    // A generator needs no file, so an empty name must open.
    Clip clip("", "imports/impvarel.dll");
    ASSERT_TRUE(clip.opened);
    EXPECT_TRUE(clip.info.hasVideo && clip.info.sizeFree && !clip.info.hasAudio);
    EXPECT_TRUE(clip.info.flags & SQ_MEDIA_STRETCHABLE);

    // The item belongs to the plug-in, and the reference leads straight to it: writing its value
    // is all it takes to change the colour of the next picture.
    SQSettingsItem& item =
        *ENTRY(clip.library, moduleGUI20)(SQ_LANGUAGE_ENGLISH, localeString)->firstGroup->firstItem;
    ASSERT_EQ(item.type, SQ_ITEM_COLOR);
    item.value = 0x123456;
    // Neither a time of 90 seconds nor a size of 7 x 3 may matter. The two corners checked are the
    // first and the last pixel.
    const SQImageBuffer image = clip.picture(90'000, 7, 3);
    EXPECT_EQ(colorAt(image, 0, 0), (SQColor{0x12, 0x34, 0x56}));
    EXPECT_EQ(colorAt(image, 6, 2), (SQColor{0x12, 0x34, 0x56}));
}

TEST(Generators, SilenceComesInAnyFormatAndCarriesTheFractionOfASample)
{
    Clip clip(" ", "imports/impnulto.dll");
    ASSERT_TRUE(clip.opened);
    EXPECT_TRUE(clip.info.hasAudio && clip.info.anyFormat && !clip.info.hasVideo);
    EXPECT_TRUE(clip.info.flags & SQ_MEDIA_STRETCHABLE);

    std::size_t total = 0;
    // 33 ms at 44100 Hz are 1455.3 samples. Ten requests must add up to 14553 for each channel;
    // dropping the fraction each time would give 14550.
    for (int request = 0; request < 10; ++request)
        total += clip.sound(33, 44100, 2).size();
    EXPECT_EQ(total, 2u * 14553);
    EXPECT_EQ(clip.sound(10, 8000), Samples(80));
    // Silence in unsigned 8-bit samples is 128, not 0. 10 ms at 8000 Hz are 80 samples, in stereo
    // 160 bytes.
    EXPECT_EQ(clip.soundBytes(10, 8000, 8, 2), std::vector<std::uint8_t>(160, 128));
}

TEST(MediaPlugins, HaveTheirKindAndANameInBothLanguages)
{
    // The language constant serves as the index into names, so the English name has to stand first
    // and the German one second.
    const struct {
        const char* file;
        int kind;
        const char* names[2];
    } plugins[] = {{"imports/ImpKorva.dll",
                    SQ_KIND_MEDIA_FILES,
                    {"Video, sound and pictures", "Video, Ton und Bilder"}},
                   {"imports/impvarel.dll", SQ_KIND_GENERATOR, {"Solid colour", "Farbfläche"}},
                   {"imports/impnulto.dll", SQ_KIND_GENERATOR, {"Silence", "Stille"}},
                   {"exports/ExpAvc.dll", 0, {"MP4 (H.264, AAC)", "MP4 (H.264, AAC)"}},
                   {"exports/ExpFfv1.dll", 0, {"Matroska (lossless)", "Matroska (verlustfrei)"}},
                   {"exports/ExpGif.dll", 0, {"GIF", "GIF"}}};
    for (const auto& plugin : plugins) {
        const SQDynamicLibrary library(plugin.file);
        // Both languages are asked of the same loaded library, so a plug-in that kept the texts of
        // its first call would fail.
        for (const int language : {SQ_LANGUAGE_GERMAN, SQ_LANGUAGE_ENGLISH}) {
            const SQModuleInfo& info = *ENTRY(library, moduleInfo20)(language, localeString);
            EXPECT_STREQ(info.name, plugin.names[language]);
            EXPECT_EQ(info.kind, plugin.kind);
        }
    }
}
