#pragma once

#include "core/image.h"
#include "core/project_settings.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"

#include <functional>
#include <string>

// One of the plug-ins in spies/, put into the test's program folder.
class Spy {
public:
    explicit Spy(const std::string& file);

    // The calls since the last time, joined by "; ".
    std::string notes() const;
    void forgetNotes() const { notes(); }
    void setNoteHook(void (*hook)()) const;

    const std::string file;

private:
    SQDynamicLibrary library;
};

// The level of the spies' settings, and what they start with.
constexpr int levelItem = 1;
constexpr std::uint32_t defaultLevel = 10;

Bytes words(std::initializer_list<std::int32_t> values);

// The spies answer in an image's first pixels.
std::uint32_t& pixel(const SQImage& image, std::size_t index);

SQProjectSettings projectAt(double frameRate, int width = 64, int height = 40);

// Calls `render` over and over on two threads, as user 0 and as user 1. Each must always get its
// own answer, which is 100 plus its number.
void expectOwnAnswers(const std::function<std::uint32_t(int user)>& render);

constexpr int answerOf(int user)
{
    return 100 + user;
}
