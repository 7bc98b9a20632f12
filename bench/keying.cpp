// The composer's own passes over a frame of 1920 x 1080, against copying that frame.

#include "render/keying.h"
#include "core/image.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int rounds = 30;

// Of processor time, so that a busy machine does not count against the longer piece of work.
double millisecondsOf(const std::function<void()>& work)
{
    // std::clock counts the processor time of the whole process, so work spread over several
    // threads adds up here instead of looking shorter.
    const std::clock_t start = std::clock();
    work();
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

int main()
{
    const SQImageBuffer overlay(width, height);
    SQImageBuffer out(width, height);
    const SQOverlaySettings opaque = defaultOverlaySettings(Colors::black);
    // The two keyed cases differ in this one setting, so the gap between their figures is what it
    // costs.
    SQOverlaySettings blended = opaque;
    blended.transparency = 30;

    const struct {
        const char* label;
        double greatestRatio;
        std::function<void()> work;
    } cases[] = {
        {"fill", 2, [&] { fillImage(out, Colors::red); }},
        {"opaque key", 8, [&] { keyOverlay(opaque, {}, overlay, out); }},
        {"blended key", 20, [&] { keyOverlay(blended, {}, overlay, out); }},
    };

    bool allFast = true;
    for (const auto& each : cases) {
        double copyMs = INFINITY;
        double workMs = INFINITY;
        for (int round = 0; round < rounds; ++round) {
            // Copy and work alternate, and the shortest time of each is kept: other load can only
            // lengthen a run, so the minimum comes closest to the true cost.
            copyMs = std::min(copyMs, millisecondsOf([&] { copyImage(overlay, out); }));
            workMs = std::min(workMs, millisecondsOf(each.work));
        }
        std::printf("%-28s %6.2f ms  %5.2f x memcpy\n", each.label, workMs, workMs / copyMs);
        // The loop goes on after a failure, so every case is printed. With a copy of 0.5 ms,
        // "fill" may take 1 ms and "blended key" 10 ms.
        allFast &= workMs <= each.greatestRatio * copyMs;
    }
    return allFast ? EXIT_SUCCESS : EXIT_FAILURE;
}
