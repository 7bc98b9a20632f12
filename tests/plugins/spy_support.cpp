/*
 * Gives the tests access to a spy library's notes and hook, builders for blocks and project
 * settings, and a two-thread check for mixed-up answers.
 */
#include "spy_support.h"

#include "support/home.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

const std::string& installed(const std::string& file)
{
    addTestPlugin(file);
    return file;
}

} // namespace

// file is declared before library, so the plug-in is installed by the time the library is opened.
// Swapping the members would break that.
Spy::Spy(const std::string& file) : file(installed(file)), library(file)
{
    forgetNotes();
}

std::string Spy::notes() const
{
    return library.find<const char*()>("takeNotes")();
}

void Spy::setNoteHook(void (*hook)()) const
{
    library.find<void(void (*)())>("setNoteHook")(hook);
}

Bytes words(std::initializer_list<std::int32_t> values)
{
    return {reinterpret_cast<const std::uint8_t*>(values.begin()),
            reinterpret_cast<const std::uint8_t*>(values.end())};
}

std::uint32_t& pixel(const SQImage& image, std::size_t index)
{
    return reinterpret_cast<std::uint32_t*>(image.pixels)[index];
}

SQProjectSettings projectAt(double frameRate, int width, int height)
{
    SQProjectSettings settings = newProjectSettings();
    settings.frameRate = frameRate;
    settings.pictureWidth = width;
    settings.pictureHeight = height;
    return settings;
}

void expectOwnAnswers(const std::function<std::uint32_t(int user)>& render)
{
    constexpr int rounds = 200;
    std::latch bothReady(2);
    const auto work = [&](int user) {
        bothReady.arrive_and_wait();
        for (int round = 0; round < rounds; ++round)
            ASSERT_EQ(render(user), answerOf(user)) << "in round " << round;
    };
    // Joins when it goes out of scope, before the latch and work that it refers to are destroyed.
    // User 0 runs on the calling thread.
    const std::jthread other(work, 1);
    work(0);
}
