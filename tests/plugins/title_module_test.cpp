/*
 * Draws titles through the title module and the title generator, with a spy library standing in as
 * tyvorn.dll. The spy must be renamed before a module is created. Its notes then show which
 * functions were called in which order, and the pixels show the point size that it was given.
 */
#include "core/globals.h"
#include "plugins/module_factory.h"
#include "plugins/title_generator.h"
#include "spy_support.h"
#include "support/memory_shortage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The spy paints with the point size as its colour, so tests pass a colour or an expected answer
// as pointSize.
Bytes titleBlock(bool animated, int pointSize = 30)
{
    SQTitle title = defaultTitle(320, 240);
    title.text = "Hello";
    title.options.animated = animated;
    title.options.pointSize = pointSize;
    return makeTitleBlock(title);
}

SQImageBuffer frame(SQModule& module, std::uint32_t ms, int width = 64, int height = 40)
{
    SQImageBuffer image(width, height);
    SQScratch scratch;
    module.getFrame(ms, image, scratch);
    return image;
}

class TitleModule : public testing::Test {
protected:
    // The spy member is built before this body runs, so the file is there to rename. The loader
    // knows an open library by its file rather than its path, so module and spy share one copy and
    // its notes.
    TitleModule() { std::filesystem::rename(spy.file, "tyvorn.dll"); }

    std::unique_ptr<SQModule> make(const Bytes& block, double rate = 25) const
    {
        auto module = createModule("Title", ModuleType::title);
        module->setSettings(block);
        module->setProjectFormat(projectAt(rate));
        // Drops what creation and setup noted, so that a test sees only its own calls.
        spy.forgetNotes();
        return module;
    }

    const Spy spy{"titles/titleSpy.dll"};
};

TEST_F(TitleModule, OnlyAStaticTitleCanBeStretched)
{
    const auto module = make(titleBlock(false), 30);
    EXPECT_EQ(module->name, "Title");
    EXPECT_FALSE(module->moduleInfo());
    EXPECT_TRUE(module->canResize());
    EXPECT_EQ(module->defaultLength.frameCount(), 30);
    EXPECT_EQ(module->maxLength.toText(), "9:00:00.00");

    SQImageBuffer thumbnail(4, 4);
    module->writeCachedImage(0, thumbnail);
    EXPECT_TRUE(module->readCachedImage(0, thumbnail));
    // New settings make the cached image stale, so it has to be gone afterwards. The length of 70
    // comes from the frameCount that the spy sets.
    module->setSettings(titleBlock(true));
    EXPECT_FALSE(module->readCachedImage(0, thumbnail));
    EXPECT_FALSE(module->canResize());
    EXPECT_EQ(module->defaultLength.frameCount(), 70);
}

TEST_F(TitleModule, DrawsTheFirstFrameThatIsNotBeforeTheTime)
{
    // The index is the time multiplied by the rate, rounded up: 40 ms at 25 is exactly 1, 41 ms is
    // 1.025 and gives 2, and 33 ms at 30 is 0.99 and gives 1. A static title stays at frame 0.
    const struct {
        bool animated;
        double rate;
        std::uint32_t ms;
        int frame;
    } cases[] = {{true, 25, 0, 0},     {true, 25, 40, 1}, {true, 25, 41, 2},
                 {true, 30, 2000, 60}, {true, 30, 33, 1}, {false, 25, 900, 0}};
    for (const auto& [animated, rate, ms, index] : cases) {
        const auto module = make(titleBlock(animated), rate);
        SQImageBuffer image = frame(*module, ms);
        module->postProcessFrame(image);
        const std::string number = std::to_string(index);
        EXPECT_EQ(spy.notes(), "options 'Hello'; init 64x40 1; frame " + number +
                                   "; free; smooth 'Hello' " + number + " at 64");
    }
}

TEST_F(TitleModule, DrawsAtTheProjectsSizeAndScalesToAnyOther)
{
    backgroundColor = Colors::red;
    const auto module = make(titleBlock(false, Colors::darkBlue.rgb()));
    EXPECT_EQ(colorAt(frame(*module, 0), 63, 39), Colors::white) << "over the image as it was";

    spy.forgetNotes();
    const SQImageBuffer small = frame(*module, 0, 16, 12);
    EXPECT_EQ(spy.notes(), "options 'Hello'; init 64x40 1; frame 0; free");
    // The picture is still made at 64x40 and then scaled. Its painted left half covers columns 0
    // to 7 of 16, and the rest shows the background instead of the image's white.
    EXPECT_EQ(colorAt(small, 6, 11), Colors::darkBlue);
    EXPECT_EQ(colorAt(small, 9, 11), Colors::red);
}

TEST_F(TitleModule, LeavesAFrameAsItCameWhenMemoryIsShortForThePictureOfTheProject)
{
    if (!runsUnderMemoryShortage())
        return;
    const auto module = make(titleBlock(false));
    // Set only after make, which sets a 64x40 project itself. The 48x36 thumbnail needs a separate
    // picture of 16 million pixels, and when that fails the generator must not be called at all.
    module->setProjectFormat(projectAt(25, 4000, 4000));
    spy.forgetNotes();
    const SQImageBuffer thumbnail = frame(*module, 0, 48, 36);
    EXPECT_EQ(spy.notes(), "");
    EXPECT_EQ(colorAt(thumbnail, 47, 35), Colors::white);
}

TEST_F(TitleModule, ADamagedBlockCountsAsANewTitle)
{
    for (const Bytes& block : {Bytes(), Bytes(603), Bytes(604), Bytes(700, 'x')}) {
        // 30 is the point size of a new title, whose text is a single space.
        EXPECT_EQ(pixel(frame(*make(block), 0), 0), 30u) << block.size();
        EXPECT_TRUE(spy.notes().starts_with("options ' '"));
    }
}

TEST_F(TitleModule, AClipAndTheEditorKeepTheirTitlesApart)
{
    const auto clip = make(titleBlock(false, answerOf(0)));
    SQTitle edited = *readTitleBlock(titleBlock(false, answerOf(1)));
    SQTitleGenerator editor;
    SQImageBuffer preview(4, 1);
    // The library keeps one taken size for all titles, so another title's options getting in
    // between would show up as the wrong answer. Only user 1 touches edited and preview.
    expectOwnAnswers([&](int user) {
        if (user == 0)
            return pixel(frame(*clip, 0), 0);
        editor.generateFont(edited, preview, 0);
        return pixel(preview, 0);
    });
    EXPECT_EQ(edited.options.textAddress, nullptr);
}

TEST_F(TitleModule, NeedsTheWholeGenerator)
{
    std::filesystem::remove("tyvorn.dll");
    EXPECT_FALSE(createModule("Title", ModuleType::title));

    // This library opens but has no title functions, so creation must fail and generateFont must
    // leave the image white.
    std::filesystem::rename(Spy("videofx/vfxSpy.dll").file, "tyvorn.dll");
    EXPECT_FALSE(createModule("Title", ModuleType::title));
    SQTitle title = defaultTitle(4, 1);
    SQImageBuffer image(4, 1);
    SQTitleGenerator().generateFont(title, image, 0);
    EXPECT_EQ(colorAt(image, 0, 0), Colors::white);
}

} // namespace
