/*
 * Runs video effect modules against a spy plug-in that writes the settings it received into the
 * target picture and notes its calls. A module keeps its values as bytes, an editor works on a
 * copy of the settings, and a render uses either the stored values or unsaved ones passed in.
 * Since clips share one library, most tests ask whether values from one clip, editor or file turn
 * up in another.
 */
#include "core/globals.h"
#include "plugins/effect_module.h"
#include "plugins/module_factory.h"
#include "spy_support.h"
#include "support/home.h"

#include <gtest/gtest.h>

namespace {

constexpr int choiceItem = 2;
constexpr int menuItem = 3;

// The spy's level, the last extra word of its radio and the entry chosen in its list.
using Seen = std::array<std::uint32_t, 3>;
constexpr Seen defaults{defaultLevel, 0, 1};

// Gives the source's first pixel the value 5, which the spy repeats in its note, and reads the
// spy's answer from the first three target pixels.
Seen render(SQVideoEffectModule& module, const std::optional<Bytes>& unsaved = {})
{
    SQImageBuffer source(4, 1), target(4, 1);
    pixel(source, 0) = 5;
    if (unsaved)
        module.generateVideoEffect(*unsaved, source, target, 50000);
    else
        module.generateVideoEffect(source, target, 50000);
    return {pixel(target, 0), pixel(target, 1), pixel(target, 2)};
}

class EffectModule : public testing::Test {
protected:
    auto make() const { return createModule<SQVideoEffectModule>(spy.file); }

    const Spy spy{"videofx/vfxSpy.dll"};
};

TEST_F(EffectModule, StartsFromThePluginsDefaults)
{
    const auto module = make();
    EXPECT_EQ(module->name, "vfxSpy");
    EXPECT_EQ(module->category, 2);
    // The number and the list take two words each, and the radio takes two plus its ten extra
    // words, which makes 48 bytes.
    EXPECT_EQ(module->values.size(), 8u + 48 + 8);
    EXPECT_EQ(render(*module), defaults);
    EXPECT_EQ(module->moduleInfo()->name, module->name);
    EXPECT_EQ(spy.notes(), "info 0; result 0; generate 5 50000; info 0 texts");
}

TEST_F(EffectModule, DoesWithoutSettings)
{
    const Spy bare("videofx/vfxSpyBare.dll");
    const auto module = createModule<SQVideoEffectModule>(bare.file);
    EXPECT_TRUE(module->values.empty());
    EXPECT_FALSE(module->copyOfSettings());
    // Values handed to an effect without settings must do no harm: it is called as usual.
    render(*module, Bytes(16, 1));
    EXPECT_EQ(bare.notes(), "info 0; generate 5 50000");
}

TEST_F(EffectModule, OneClipsValuesReachNeitherANewClipNorOneWithAShortBlock)
{
    const auto used = make();
    const auto edited = used->copyOfSettings();
    findItem(edited->description(), levelItem)->value = 33;
    findItem(edited->description(), choiceItem)->extra[9] = 44;
    findItem(edited->description(), menuItem)->value = 0;
    EXPECT_EQ(render(*used, edited->values()), (Seen{33, 44, 0}));
    EXPECT_EQ(render(*used), defaults) << "the editor has not stored them";

    used->values = edited->values();
    render(*used);
    // Made right after the spy has worked with 33, 44 and 0, so anything left in the library would
    // show in the new clip.
    const auto fresh = make();
    EXPECT_EQ(render(*fresh), defaults);

    render(*used);
    // The block covers the level alone; radio and list must fall back to their defaults instead of
    // keeping the values just rendered for the other clip.
    fresh->values = words({SQ_ITEM_NUMBER, 6});
    EXPECT_EQ(render(*fresh), (Seen{6, 0, 1}));
}

TEST_F(EffectModule, TheSettingsFileCountsForNewClipsOnly)
{
    const auto older = make();
    writeTestFile("spy.set", words({SQ_ITEM_NUMBER, 55, SQ_ITEM_RADIO, 1, SQ_ITEM_COLOR, 0}));
    EXPECT_EQ(render(*make()), (Seen{55, 0, 1}));
    // The older clip took its values before the file was written and must keep them.
    EXPECT_EQ(older->copyOfSettings()->values(), older->values);
}

TEST_F(EffectModule, ThePluginAnswersARadioInTheEditorsCopyAlone)
{
    const auto module = make();
    const auto edited = module->copyOfSettings();
    findItem(edited->description(), levelItem)->value = 21;
    module->askPlugin(*edited, choiceItem);
    // The spy answers by doubling the level, 21 to 42, and leaving the old level in the radio's
    // last extra word.
    EXPECT_EQ(render(*module, edited->values()), (Seen{42, 21, 1}));
    EXPECT_EQ(render(*module), defaults);
}

TEST_F(EffectModule, TheEditorGetsTextsInTheRunsLanguage)
{
    writeTestFile("locales/spy_de.txt", "1: Späher\n");
    selectLanguage(SQ_LANGUAGE_GERMAN);
    EXPECT_STREQ(make()->copyOfSettings()->description().title, "Späher");
}

TEST_F(EffectModule, ClipsOfOneLibraryKeepTheirValuesApart)
{
    expectOwnAnswers([&](int user) {
        const auto module = make();
        const auto edited = module->copyOfSettings();
        SQSettingsItem* level = findItem(edited->description(), levelItem);
        // Adds a difference instead of setting the value, so the result is right only if the copy
        // started from the default; a level left by the other user would shift the answer.
        level->value += answerOf(user) - defaultLevel;
        module->values = edited->values();
        return render(*module)[0];
    });
}

} // namespace
