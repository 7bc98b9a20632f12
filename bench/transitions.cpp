// Times the plain transitions at 1920 x 1080 against a memcpy of the frame, and fails when one of
// them takes more than six times as long.

#include "common/picture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

constexpr uint32_t frameWidth = 1920;
constexpr uint32_t frameHeight = 1080;
constexpr double greatestRatio = 6;
constexpr int rounds = 60;
constexpr int32_t progress = 4000;

struct Case {
    const char* label;
    const char* plugin;
    // A case that gives no function keeps the record as the plug-in's own reset left it.
    void (*choose)(SQTransitionGUI& record) = [](SQTransitionGUI&) {};
};

constexpr Case cases[] = {
    {"dissolve", "trnDissolve"},
    {"dissolve through a colour", "trnDissolve", [](SQTransitionGUI& r) { r.preset = 2; }},
    {"push from the left", "trnPush"},
    {"push from the top", "trnPush", [](SQTransitionGUI& r) { r.direction = SQ_FROM_TOP; }},
    {"wipe from the left", "trnWipe"},
    {"wipe from the top", "trnWipe", [](SQTransitionGUI& r) { r.direction = SQ_FROM_TOP; }},
    {"wipe as checkers", "trnWipe", [](SQTransitionGUI& r) { r.preset = 3; }},
    {"wipe with a soft edge", "trnWipe", [](SQTransitionGUI& r) { r.option = 1; }},
    {"wipe with a soft border", "trnWipe", [](SQTransitionGUI& r) {
         r.option = 1;
         r.customNumber = 5;
     }}};

// Opening a library that is already loaded yields the same instance, so settings made through one
// entry are seen by the next. The handle is never closed, which keeps the returned pointers valid.
template <typename Function>
Function* entry(const Case& test, const char* name)
{
    const std::string file = std::string(TRANSITION_FOLDER "/") + test.plugin + ".dll";
    void* library = dlopen(file.c_str(), RTLD_NOW);
    void* address = library ? dlsym(library, name) : nullptr;
    // Either failure ends up here, and dlerror describes whichever came last.
    if (!address) {
        std::fprintf(stderr, "%s\n", dlerror());
        std::exit(EXIT_FAILURE);
    }
    // The cast is unchecked: the type comes from the declaration in the header, which the
    // plug-in's function has to match.
    return reinterpret_cast<Function*>(address);
}

double millisecondsOf(auto work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The two take turns and their best times count, so that a busy machine treats them alike.
bool isFastEnough(const Case& test, const SQImage& a, const SQImage& b, SQImage& out)
{
    // Cases share a plug-in and its record, so each starts from a reset. Without it, the preset 3
    // of "wipe as checkers" would still be set for "wipe with a soft edge".
    entry<decltype(resetTransitionGUI)>(test, "resetTransitionGUI")();
    test.choose(*entry<decltype(transitionGUI)>(test, "transitionGUI")());
    // The choice is written straight into the plug-in's record, so this call has to follow it and
    // come before the first drawing.
    entry<decltype(setTransitionGUI)>(test, "setTransitionGUI")();
    auto* generate = entry<decltype(generateTransition)>(test, "generateTransition");

    // Copies whole rows with any padding, so both pictures need the same row length. Widening the
    // first factor keeps the product from being computed in 32 bits.
    const auto copy = [&] { std::memcpy(out.pixels, a.pixels, size_t(a.bytesPerRow) * a.height); };
    const auto draw = [&] { generate(&a, &b, &out, progress); };
    // The first round provides the starting minimum, which is why the loop counts from 1 and still
    // makes 60 rounds in all.
    double copyMs = millisecondsOf(copy);
    double drawMs = millisecondsOf(draw);
    for (int round = 1; round < rounds; ++round) {
        copyMs = std::min(copyMs, millisecondsOf(copy));
        drawMs = std::min(drawMs, millisecondsOf(draw));
    }
    std::printf("%-28s %6.2f ms  %5.2f x memcpy\n", test.label, drawMs, drawMs / copyMs);
    // With a copy of 0.5 ms, a transition may take up to 3 ms.
    return drawMs <= greatestRatio * copyMs;
}

} // namespace

int main()
{
    const Picture a(frameWidth, frameHeight);
    const Picture b(frameWidth, frameHeight);
    Picture out(frameWidth, frameHeight);
    fillPicture(a, black);
    fillPicture(b, white);

    bool allFast = true;
    // &= does not short-circuit, so the cases after a slow one are still measured and printed.
    for (const Case& test : cases)
        allFast &= isFastEnough(test, a, b, out);
    return allFast ? EXIT_SUCCESS : EXIT_FAILURE;
}
