/*
 * Runs a spy transition through the module and reads back the red, the first picture and the last
 * custom byte that reached it. A clip's block is the stored record followed by custom data, and
 * blend hands such a block over for a single picture. The spy has one static record per library,
 * so the tests also check that nothing of one clip remains for the next.
 */
#include "core/clip_records.h"
#include "plugins/module_factory.h"
#include "plugins/transition_module.h"
#include "spy_support.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The stored record takes 152 bytes and the spy's custom data 64.
constexpr std::size_t blockSize = 152 + 64;
constexpr std::uint32_t defaultRed = 10;
constexpr std::uint32_t pictureA = 0xA;
constexpr std::uint32_t pictureB = 0xB;

// The red that the spy took, the picture that it got first and its last byte of custom data.
using Seen = std::array<std::uint32_t, 3>;

Seen blend(SQTransitionModule& module, const Bytes& block)
{
    SQImageBuffer a(4, 1), b(4, 1), out(4, 1);
    pixel(a, 0) = pictureA;
    pixel(b, 0) = pictureB;
    module.generateTransition(block, 2500, a, b, out);
    return {pixel(out, 0), pixel(out, 1), pixel(out, 2)};
}

Bytes blockOf(const SQTransitionGUI& record, std::size_t size = blockSize)
{
    // The record overwrites only the front, so the custom data stays 7, which is what blend
    // reports for a block that arrives whole.
    Bytes block(size, 7);
    writeTransitionRecord(block, record);
    return block;
}

SQTransitionGUI withRed(int red)
{
    SQTransitionGUI record{};
    record.red = red;
    return record;
}

class TransitionModule : public testing::Test {
protected:
    const Spy spy{"vidtrans/trnSpy.dll"};
    // Declared after spy, because the library must be installed before the module is created from
    // it.
    const std::unique_ptr<SQTransitionModule> module = createModule<SQTransitionModule>(spy.file);
};

TEST_F(TransitionModule, DescribesANewClip)
{
    EXPECT_EQ(spy.notes(), "info 0");
    EXPECT_EQ(module->name, "trnSpy");
    EXPECT_EQ(module->category, SQ_TRANSITION_WIPE);
    EXPECT_TRUE(module->hasVideo && !module->hasAudio && module->onTransitionTrack);

    module->setProjectFormat(projectAt(29.97));
    EXPECT_EQ(module->defaultLength.frameCount(), 29);
    EXPECT_EQ(module->maxLength.toText(), "0:01:00.00");

    const Bytes block = module->getSettings();
    ASSERT_EQ(block.size(), blockSize);
    EXPECT_EQ(readTransitionRecord(block)->red, defaultRed);
    EXPECT_EQ(Bytes(block.begin() + 152, block.end()), Bytes(64));
}

TEST_F(TransitionModule, HandsOverTheClipsBlockAndResetsAfterwards)
{
    spy.forgetNotes();
    SQTransitionGUI record = withRed(99);
    EXPECT_EQ(blend(*module, blockOf(record)), (Seen{99, pictureA, 7}));
    // The second set matters: a reset alone would leave the spy with the 99 that it took before.
    EXPECT_EQ(spy.notes(), "set 99; generate 2500; reset; set 10");
    record.swapped = 1;
    EXPECT_EQ(blend(*module, blockOf(record)), (Seen{99, pictureB, 7}));
}

TEST_F(TransitionModule, NeverReadsPastADamagedBlock)
{
    EXPECT_EQ(blend(*module, {}), (Seen{defaultRed, pictureA, 0}));
    // One byte short of a record, so the whole block gives way to the defaults.
    EXPECT_EQ(blend(*module, Bytes(151, 1)), (Seen{defaultRed, pictureA, 0}));
    SQTransitionGUI record = withRed(99);
    // Here the record is whole and its red counts, but the custom data lacks one byte and its last
    // byte reads as 0.
    EXPECT_EQ(blend(*module, blockOf(record, blockSize - 1)), (Seen{99, pictureA, 0}));
    // The spy reads at customSize - 1, so a 7 shows that it was given the library's own size and
    // not the one in the block.
    record.customSize = 1 << 30;
    EXPECT_EQ(blend(*module, blockOf(record)), (Seen{99, pictureA, 7}));
}

TEST_F(TransitionModule, ClipsOfOneLibraryKeepTheirSettingsApart)
{
    // The other spelling leads to the same library, so both modules share its static record.
    const auto other = createModule<SQTransitionModule>("VIDTRANS\\TRNSPY.DLL");
    expectOwnAnswers([&](int user) {
        return blend(user == 0 ? *module : *other, blockOf(withRed(answerOf(user))))[0];
    });
}

TEST_F(TransitionModule, ItsOwnDialogGetsAWholeBlockAndMayAskForFrames)
{
    // provideFrame is a plain function pointer, so its lambda cannot capture and reaches the
    // module through a static.
    static SQTransitionModule* composed = nullptr;
    composed = module.get();
    SQHostRecord host{};
    host.provideFrame = [](std::int32_t, std::int32_t) -> const SQImage* {
        // Blends while the dialog's call is still running on this thread, so a non-recursive lock
        // held across that call would hang here.
        blend(*composed, {});
        return nullptr;
    };
    ASSERT_TRUE(module->hasCustomConfig());
    module->customTransitionConfig(nullptr, nullptr, host);
    // Three bytes are too few for the spy, which writes 42 to the last custom byte. The module
    // must first make the block whole, with the default red.
    Bytes block(3);
    module->customTransitionConfig(nullptr, &block, host);
    EXPECT_EQ(blend(*module, block), (Seen{defaultRed, pictureA, 42}));
}

TEST_F(TransitionModule, MagentaIsTransparentInItsBitmaps)
{
    const QImage bitmap = module->bitmap(1);
    ASSERT_EQ(bitmap.size(), QSize(2, 1));
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 0);
    // The spy's pixel is 0x00102030; any colour but magenta becomes opaque.
    EXPECT_EQ(bitmap.pixel(1, 0), 0xFF102030);
    EXPECT_TRUE(module->bitmap(2).isNull());
}

} // namespace
