/*
 * Runs keyOverlay() on small pictures of one colour and checks which overlay pixels are drawn and
 * how they mix with what lies beneath. Both tests go through keyed(), which also checks that the
 * whole picture is treated alike and that the padding at the end of each row stays untouched.
 */
#include "render/keying.h"

#include "core/image.h"

#include <gtest/gtest.h>

namespace {

// The top bytes differ on purpose: a pixel drawn at full weight brings its 0x22 along, while a
// blended one keeps the 0x11 beneath.
constexpr std::uint32_t beneath = 0x11646464; // 100 in each channel
constexpr std::uint32_t above = 0x22C8C8C8;   // 200

// The pictures are wide enough for both the vectorised loop and its remainder.
std::uint32_t keyed(const SQOverlaySettings& settings, std::uint32_t overlayPixel,
                    SQOverlayMoment moment = {5000, 5000})
{
    constexpr int count = 20 * 2;
    std::vector overlay(count, overlayPixel);
    std::vector out(count, beneath);
    // Rows are 19 pixels wide but 20 apart, which leaves one pixel of padding in each.
    SQImage outImage{reinterpret_cast<std::uint8_t*>(out.data()), 19, 2, 20 * 4};
    keyOverlay(settings, moment, {reinterpret_cast<std::uint8_t*>(overlay.data()), 19, 2, 20 * 4},
               outImage);
    // If anything was drawn, exactly 38 pixels changed and the two of padding did not. If nothing
    // was, all 40 are still equal.
    EXPECT_EQ(std::ranges::count(out, out[0]), out[0] == beneath ? count : 19 * 2);
    return out[0];
}

} // namespace

TEST(Keying, DrawsWhatLiesFartherFromTheKeyThanTheToleranceAllows)
{
    // A higher tolerance leaves out less. The cases fit a distance summed over the channels: at
    // 50, 128 + 128 + 128 = 384 is left out and 385 drawn; at 99, 7 is left out and 8 drawn. The
    // third pixel is the key with red and blue exchanged.
    const struct {
        int tolerance;
        std::uint32_t pixel;
        bool drawn;
    } cases[] = {
        {100, 0x22000102, false}, {100, 0x22000103, true}, {100, 0x22020100, true},
        {50, 0x22808182, false},  {50, 0x22818182, true},  {99, 0x22070102, false},
        {99, 0x22080102, true},   {0, 0x22FFFFFF, false},  {INT32_MIN, 0x22FFFFFF, false},
    };
    SQOverlaySettings settings = defaultOverlaySettings({0, 1, 2});
    for (const auto& [tolerance, pixel, drawn] : cases) {
        settings.tolerance = tolerance;
        EXPECT_EQ(keyed(settings, pixel), drawn ? pixel : beneath) << std::hex << pixel;
    }

    settings.keyMode = SQOverlaySettings::cover;
    settings.transparency = 50;
    // The pixel is the key colour itself, yet it is drawn in full: cover heeds neither key nor
    // transparency.
    EXPECT_EQ(keyed(settings, 0x22000102), 0x22000102u);
}

TEST(Keying, BlendsByTransparencyAndFades)
{
    const auto grey = [](std::uint32_t level) { return 0x11000000 | level * 0x010101; };
    // The moment holds the milliseconds since the start and until the end, and a fade lasts 1000.
    // Transparency and fade multiply: 50 percent at 500 ms leaves a quarter, so 100 + 100 / 4 =
    // 125.
    const struct {
        int transparency;
        bool fadeIn, fadeOut;
        SQOverlayMoment moment;
        std::uint32_t expected;
    } cases[] = {
        {50, false, false, {0, 0}, grey(150)},
        {10, false, false, {0, 0}, grey(189)}, // single-precision weights
        {100, false, false, {0, 0}, beneath},
        {0, true, false, {0, 0}, beneath},
        {0, true, false, {250, 0}, grey(125)},
        {0, true, false, {1000, 0}, above},
        {0, false, true, {0, 750}, grey(175)},
        {0, true, true, {250, 750}, grey(125)}, // the fade-in wins
        {50, true, true, {500, 5000}, grey(125)},
        {50, true, true, {5000, 1000}, grey(150)},
    };
    SQOverlaySettings settings = defaultOverlaySettings(Colors::black);
    for (const auto& each : cases) {
        settings.transparency = each.transparency;
        settings.fadeIn = each.fadeIn;
        settings.fadeOut = each.fadeOut;
        EXPECT_EQ(keyed(settings, above, each.moment), each.expected) << &each - cases;
        // Black is the key here, so it stays out at any weight.
        EXPECT_EQ(keyed(settings, 0, each.moment), beneath);
    }
}
