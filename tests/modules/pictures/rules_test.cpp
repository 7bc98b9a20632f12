// What every transition, effect, motion path and the title generator must do.

#include "plugins.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// One row of the table below, and the parameter of each EveryPlugin test.
struct Bundled {
    std::string folder;
    std::string name;
    int32_t category;

    // The title generator has no folder, so its path is the bare file name.
    std::string file() const { return (folder.empty() ? "" : folder + "/") + name + ".dll"; }
};

// GoogleTest finds this by the type's namespace. The names of the test cases come from it too, so
// each name in the table must be unique and made of letters, digits or underscores.
void PrintTo(const Bundled& plugin, std::ostream* out)
{
    *out << plugin.name;
}

// Each library needs a row here, or AreAllInTheTable fails. The title's category is not compared
// with anything.
const Bundled bundled[] = {{"vidtrans", "trnCube", SQ_TRANSITION_3D},
                           {"vidtrans", "trnDissolve", SQ_TRANSITION_DISSOLVE},
                           {"vidtrans", "trnIris", SQ_TRANSITION_IRIS},
                           {"vidtrans", "trnPush", SQ_TRANSITION_PUSH},
                           {"vidtrans", "trnSlide", SQ_TRANSITION_SLIDE},
                           {"vidtrans", "trnRipple", SQ_TRANSITION_SPECIAL},
                           {"vidtrans", "trnStretch", SQ_TRANSITION_STRETCH},
                           {"vidtrans", "trnWipe", SQ_TRANSITION_WIPE},
                           {"vidtrans", "trnZoom", SQ_TRANSITION_ZOOM},
                           {"videofx", "vfxWave", SQ_EFFECT_2D_WARP},
                           {"videofx", "vfxLens", SQ_EFFECT_3D_WARP},
                           {"videofx", "vfxGrey", SQ_EFFECT_COLOR},
                           {"videofx", "vfxBrightness", SQ_EFFECT_COLOR_ADJUST},
                           {"videofx", "vfxFade", SQ_EFFECT_FADE},
                           {"videofx", "vfxPosterize", SQ_EFFECT_PAINT},
                           {"videofx", "vfxTilt", SQ_EFFECT_PERSPECTIVE},
                           {"videofx", "vfxMosaic", SQ_EFFECT_SPECIAL},
                           {"videofx", "vfxBlur", SQ_EFFECT_STANDARD},
                           {"videofx", "vfxSnow", SQ_EFFECT_WEATHER},
                           {"vidpath", "vptMove", SQ_PATH_2D},
                           {"vidpath", "vptFly", SQ_PATH_3D},
                           {"", "tyvorn", 0}};

constexpr QSize thumbnail(60, 52);
// Fills pixels that a library must not touch, or must overwrite completely.
constexpr QRgb guard = 0x12345678;

QImage resized(const QImage& image, QSize size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A picture with spare pixels at the end of each row.
struct Padded {
    // The image is a window onto the left part of a wider picture and takes over its row length.
    // With content 4 pixels wide and 5 spare, a row is 36 bytes long, of which the content fills
    // 16.
    Padded(const QImage& content, int spare)
        : whole(plainPicture(content.size() + QSize(spare, 0), guard)),
          image(whole.bits(), content.width(), content.height(), whole.bytesPerLine(),
                QImage::Format_RGB32)
    {
        for (int y = 0; y < content.height(); ++y)
            std::memcpy(whole.scanLine(y), content.scanLine(y), content.bytesPerLine());
    }

    QImage padding() const
    {
        return whole.copy(image.width(), 0, whole.width() - image.width(), whole.height());
    }

    // Must be declared before image, which is built on its pixels and does not own them.
    QImage whole;
    QImage image;
};

// GoogleTest builds a new fixture for each test, and its Plugin puts the library's defaults back,
// so scrambled values do not reach the next test.
class EveryPlugin : public testing::TestWithParam<Bundled> {
protected:
    // Every word of the stored records, and every setting.
    void scramble(std::mt19937& random)
    {
        // Writes whole words of four bytes, so the size has to be a multiple of four.
        const auto scrambleWords = [&](void* record, size_t size) {
            for (size_t offset = 0; offset < size; offset += sizeof(int32_t)) {
                const int32_t value = wildValue(random);
                std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
            }
        };
        if (plugin.isTransition()) {
            // The size of the custom data is read from a freshly reset record, not from one that
            // an earlier call filled with random words.
            plugin.ENTRY(resetTransitionGUI)();
            customData.resize(plugin.transition().customSize);
            scrambleWords(customData.data(), customData.size());
            // Stops at the end of the stored part; the fields behind it keep their values. The
            // same goes for titles below.
            scrambleWords(&plugin.transition(), SQ_TRANSITION_STORED_SIZE);
            // Set after the scrambling, so that the pointer leads to a real buffer whatever was
            // written. The buffer is a member because later draws still use it.
            plugin.transition().customData = customData.data();
        }
        if (plugin.isPath())
            scrambleWords(&plugin.path(), sizeof(SQPathRecord));
        if (plugin.isTitle())
            scrambleWords(&plugin.title(), SQ_TITLE_STORED_SIZE);
        for (SQSettingsItem* item : plugin.items())
            item->value = wildValue(random);
    }

    const Plugin plugin{GetParam().file()};
    const QImage a = QImage("trnprv_a.bmp");
    const QImage b = QImage("trnprv_b.bmp");
    std::vector<uint8_t> customData;
};

TEST_P(EveryPlugin, IntroducesItselfInBothLanguages)
{
    if (plugin.isTitle())
        GTEST_SKIP() << "titles take the name of their clip";
    std::set<std::string> descriptions;
    std::set<std::string> labels;
    for (const int32_t language : {SQ_LANGUAGE_ENGLISH, SQ_LANGUAGE_GERMAN}) {
        const SQModuleInfo& info = *plugin.ENTRY(moduleInfo20)(language, nullptr);
        EXPECT_STRNE(info.name, "");
        // Transitions tell their category in their own record, the others in the module
        // information.
        EXPECT_EQ(plugin.isTransition() ? plugin.transition().category : info.category,
                  GetParam().category);
        // The description comes in pieces, one to a line, and its closing full stop is found after
        // joining them.
        std::string description;
        for (const auto& line : info.description)
            description += line;
        EXPECT_TRUE(description.ends_with('.')) << description;
        descriptions.insert(description);

        std::string texts;
        for (const SQSettingsItem* item : plugin.items(language))
            texts = texts + item->label + item->help;
        labels.insert(texts);
    }
    // Sets drop duplicates, so two entries mean that the two languages differ. For a transition
    // the settings' texts must be the same both times, as they are when it has no settings and
    // both are empty.
    EXPECT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(labels.size(), plugin.isTransition() ? 1u : 2u);
}

TEST_P(EveryPlugin, ShowsSomethingWithItsDefaults)
{
    const QImage halfWay = plugin.drawn(a, b, 0.5);
    // A title draws over the background and ignores both pictures, so the background is what it
    // must differ from.
    EXPECT_GT(meanDifference(halfWay, plugin.isTitle() ? plainPicture(a.size(), backgroundRgb) : a),
              1);
    EXPECT_GT(meanDifference(halfWay, b), 1);
}

TEST_P(EveryPlugin, GivesTheSamePictureWhateverCameBefore)
{
    const QImage first = plugin.drawn(a, b, 0.4);
    std::mt19937 random;
    // Upsets the settings, then draws at another size and position, so that anything the library
    // keeps from a draw would be out of date. The Plugin built next resets the records, and the
    // picture must come out as at first.
    scramble(random);
    plugin.drawn(rampPicture(thumbnail, 0), 0.9);
    EXPECT_EQ(Plugin(GetParam().file()).drawn(a, b, 0.4), first);
}

TEST_P(EveryPlugin, LooksAlikeInAThumbnailAndAtFullSize)
{
    // Both sizes start from the same enlarged pictures, 600 by 520, so that the difference
    // measured comes from the plug-in and not from the sources.
    const QImage largeA = resized(a, thumbnail * 10);
    const QImage largeB = resized(b, thumbnail * 10);
    for (const double position : {0.25, 0.5, 0.75}) {
        const QImage small =
            plugin.drawn(resized(largeA, thumbnail), resized(largeB, thumbnail), position);
        const QImage large = plugin.drawn(largeA, largeB, position);
        EXPECT_LT(meanDifference(small, resized(large, thumbnail)), 7) << position;
    }
}

// Draws each round twice with the same settings: into a tightly packed picture, then with spare
// pixels behind each row. Equal results show that row lengths are heeded, and intact spare pixels
// that nothing is written beyond a row.
TEST_P(EveryPlugin, TakesAnyValuesAtAnySizeAndKeepsToItsPixels)
{
    constexpr QSize sizes[] = {{4, 1}, {4, 2}, {4, 37}, {64, 1}, {37, 23}, thumbnail};
    // Seeded by default, so each run tries the same values and a failing round can be repeated.
    std::mt19937 random;
    for (size_t round = 0; round < 20 * std::size(sizes); ++round) {
        SCOPED_TRACE(round);
        // The first pass through the sizes keeps the defaults.
        if (round >= std::size(sizes))
            scramble(random);
        const QSize size = sizes[round % std::size(sizes)];
        const int32_t progress =
            round % 5 == 4 ? wildValue(random) : int32_t(random() % plugin.endProgress());
        const QImage first = rampPicture(size, 0);
        const QImage second = rampPicture(size, 255);
        QImage expected = plainPicture(size, backgroundRgb);
        plugin.draw(first, second, expected, progress);

        // Only a path or a title may leave anything of what the target held.
        const bool drawsOver = plugin.isPath() || plugin.isTitle();
        // A transition or effect must cover the guard colour everywhere, or the comparison fails.
        // The three pictures get different spare widths, so using one's row length for another
        // would show.
        Padded out(plainPicture(size, drawsOver ? backgroundRgb : guard), 5);
        const Padded paddedFirst(first, 1);
        const Padded paddedSecond(second, 3);
        plugin.draw(paddedFirst.image, paddedSecond.image, out.image, progress);
        ASSERT_EQ(out.image, expected);
        ASSERT_EQ(out.padding(), plainPicture({5, size.height()}, guard));
        // The source may be read but not changed.
        ASSERT_EQ(paddedFirst.image, rampPicture(size, 0));

        if (plugin.isTransition()) {
            // Holds under scrambled settings too: the ends of a transition are exactly the two
            // pictures.
            ASSERT_EQ(plugin.drawn(first, second, 0), first);
            ASSERT_EQ(plugin.drawn(first, second, 1), second);
        }
    }
}

// Each control that a plug-in offers, moved from its default, changes the picture.
TEST_P(EveryPlugin, OffersNoControlWithoutEffect)
{
    if (plugin.isTitle())
        GTEST_SKIP() << "the title's fields have a test of their own";
    // The new value stays in place, so each control is tried on top of those moved before it, and
    // the picture before is drawn afresh.
    const auto expectChange = [&](int32_t& field, int32_t value, const std::string& what) {
        const QImage before = plugin.drawn(a, b, 0.4);
        field = value;
        EXPECT_NE(plugin.drawn(a, b, 0.4), before) << what;
    };
    if (plugin.isTransition()) {
        SQTransitionGUI& record = plugin.transition();
        // Presets count from 1 while the bitmaps count from 0, and a zero ends the list. With
        // three bitmaps, presets 2 and 3 are tried, each against the one before.
        for (int preset = 2; record.presetBitmaps[preset - 1] != 0; ++preset)
            expectChange(record.preset, preset, "preset");
        // Direction 1 is compared with the default, and each later one with its predecessor, so
        // neighbours must differ.
        for (int direction = 1; record.usesDirection && direction <= SQ_FROM_BOTTOM; ++direction)
            expectChange(record.direction, direction, "direction");
        if (record.usesNumbers) {
            expectChange(record.firstNumber, 2, "columns");
            expectChange(record.secondNumber, 3, "rows");
        }
        if (record.offersOption)
            expectChange(record.option, 1, "soft edge");
        if (record.customKind == SQ_CUSTOM_BORDER)
            expectChange(record.customNumber, 5, "border");
        // The border keeps the width of 5 just given to it, so its colour has something to show
        // on.
        if (record.hasCustomControl)
            expectChange(record.green, 99, "colour");
    }
    for (SQSettingsItem* item : plugin.items()) {
        if (item->type == SQ_ITEM_CHECK_BOX)
            expectChange(item->value, !item->value, item->label);
        else if (item->type != SQ_ITEM_LABEL && item->value < item->maximum)
            expectChange(item->value, item->value + (item->maximum - item->value + 2) / 3,
                         item->label);
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, EveryPlugin, testing::ValuesIn(bundled),
                         testing::PrintToStringParamName());

TEST(BundledPlugins, AreAllInTheTable)
{
    // Counts as one when the file is there and as none otherwise.
    size_t files = QFile::exists("tyvorn.dll");
    for (const char* folder : {"vidtrans", "videofx", "vidpath"})
        files += QDir(folder).entryList({"*.dll"}).size();
    EXPECT_EQ(files, std::size(bundled));
}

// Every control of the transition editor and every kind of setting serves some plug-in.
TEST(BundledPlugins, UseEveryKindOfControlBetweenThem)
{
    // Gathered over all libraries and compared after the loop, so a kind of control that no
    // library uses any more fails the test, as does a new type of item.
    std::set<std::string> transitionControls;
    std::set<int32_t> colorKinds;
    int ownDialogs = 0;
    std::set<int32_t> itemTypes;
    uint32_t itemFlags = 0;
    for (const Bundled& entry : bundled) {
        SCOPED_TRACE(entry.name);
        const Plugin plugin(entry.file());
        if (plugin.isTransition()) {
            const SQTransitionGUI& record = plugin.transition();
            const auto presets = std::ranges::count_if(record.presetBitmaps, std::identity());
            // A single preset leaves nothing to choose, so it does not count as a control.
            const std::pair<bool, const char*> controls[] = {
                {presets > 1, "presets"},
                {record.usesNumbers != 0, "numbers"},
                {record.usesDirection != 0, "direction"},
                {record.offersOption != 0, "option"},
                {record.hasCustomControl && record.customKind == SQ_CUSTOM_BORDER,
                 "custom number"}};
            for (const auto& [used, control] : controls)
                if (used)
                    transitionControls.insert(control);
            if (record.hasCustomControl)
                colorKinds.insert(record.customKind);
            // Adds one for a library that has this entry point.
            ownDialogs += plugin.ENTRY(customTransitionConfig) != nullptr;
        }

        // Groups and items draw on the same numbers. The groups go in first, so an item that
        // repeats the number of a group or of another item is found on insertion.
        std::set<int32_t> ids;
        if (const auto describe = plugin.ENTRY(moduleGUI20))
            for (auto* group = describe(SQ_LANGUAGE_ENGLISH, nullptr)->firstGroup; group;
                 group = group->next)
                ids.insert(group->id);
        for (const SQSettingsItem* item : plugin.items()) {
            itemTypes.insert(item->type);
            itemFlags |= item->flags;
            EXPECT_TRUE(ids.insert(item->id).second) << item->id;
            EXPECT_LT(item->id, 500) << "the host's own controls begin there";
        }
        // A second pass, because an item may name a dependant that comes after it; by now all
        // numbers are known. Zero marks an unused place.
        for (const SQSettingsItem* item : plugin.items())
            for (const int32_t dependant : item->dependants)
                EXPECT_TRUE(dependant == 0 || ids.contains(dependant)) << item->label;
    }
    EXPECT_EQ(transitionControls.size(), 5u);
    EXPECT_EQ(colorKinds,
              (std::set<int32_t>{SQ_CUSTOM_BACKGROUND, SQ_CUSTOM_COLOR, SQ_CUSTOM_BORDER}));
    EXPECT_EQ(ownDialogs, 1);
    EXPECT_EQ(itemTypes, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 8}));
    EXPECT_TRUE(itemFlags & SQ_ITEM_ENABLES_DEPENDANTS);
    EXPECT_TRUE(itemFlags & SQ_ITEM_DISABLES_DEPENDANTS);
}

} // namespace
