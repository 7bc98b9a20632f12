#include "support/editor/editor.h"
#include "support/home.h"
#include "support/media.h"
#include "support/memory_shortage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

// A picture of 4000 x 4000 pixels takes 64 MB, more than can be had under the shortage.

namespace {

const QString noMemoryFor4000 = "There is not enough memory for pictures of 4000 × 4000 pixels.";

constexpr int biggest = 4000;

// The message of the notice that comes up while it lives; it is dismissed.
class Notice {
public:
    Notice()
        : shown(Window::notice, [this](QWidget& box) {
              message = dynamic_cast<QMessageBox&>(box).text();
              box.close();
          })
    {
    }

    QString message;

private:
    WhenShown shown;
};

// As the editor's project would be saved, at another picture size.
Bytes projectFileOf(const Editor& editor, int width, int height)
{
    constexpr std::size_t settingsAt = 16; // of a project saved without a path
    Bytes file = editor.serialized();
    std::memcpy(file.data() + settingsAt + offsetof(SQProjectSettings, pictureWidth), &width,
                sizeof width);
    std::memcpy(file.data() + settingsAt + offsetof(SQProjectSettings, pictureHeight), &height,
                sizeof height);
    return file;
}

QSize pictureSizeOf(const Editor& editor)
{
    const SQProjectSettings& settings = editor.window.projectSettings();
    return {settings.pictureWidth, settings.pictureHeight};
}

void changePreferences(Editor& editor, const std::vector<std::pair<int, const char*>>& values)
{
    const WhenShown dialog(18000, [&](QWidget& preferences) {
        for (const auto& [field, value] : values)
            typeInto(preferences, field, value);
        click(preferences, 19001);
    });
    editor.chooseItem(Item::preferences);
}

enum PreferencesField : int { frameRate = 18008, width = 18013, height = 18015 };

} // namespace

TEST(ShortMemory, AProjectTooLargeForItIsRefusedAndTheOpenOneStaysAsItWas)
{
    if (!runsUnderMemoryShortage())
        return;
    Editor editor;
    editor.insert(makeVideo("film.mkv"), {"Va", 30});
    writeTestFile("large.kpf", projectFileOf(editor, biggest, biggest));
    const QString title = editor.window.windowTitle();
    {
        const WhenShown question(Window::saveQuestion, answer(QMessageBox::No));
        const WhenShown dialog(Window::fileDialog, chooseFile("large.kpf"));
        const Notice notice;
        editor.chooseItem(Item::open);
        EXPECT_EQ(notice.message, noMemoryFor4000);
    }
    EXPECT_EQ(editor.timeline(), "Va 30-90*");
    EXPECT_EQ(editor.window.windowTitle(), title);
    EXPECT_EQ(pictureSizeOf(editor), QSize(320, 200));
    EXPECT_TRUE(editor.isModified());
    EXPECT_EQ(editor.video.composeFrame({}).width, 320u);
}

TEST(ShortMemory, AProjectTooLargeForItIsRefusedAtTheStartAndANewOneBegins)
{
    if (!runsUnderMemoryShortage())
        return;
    {
        Editor first;
        first.insert(makeVideo("film.mkv"), {"Va", 30});
        first.saveAs("small");
        writeTestFile("large.kpf", projectFileOf(first, biggest, 3200));
    }
    const Notice notice;
    const WhenShown profiles(Window::profiles, pressEscape);
    const Editor editor(absolutePath("large.kpf"));
    EXPECT_EQ(notice.message, "There is not enough memory for pictures of 4000 × 3200 pixels.");
    EXPECT_TRUE(editor.window.isVisible());
    EXPECT_TRUE(editor.window.windowTitle().endsWith("[Untitled]"));
    EXPECT_EQ(editor.timeline(), "");
    EXPECT_EQ(pictureSizeOf(editor), QSize(320, 200));
}

TEST(ShortMemory, PreferencesKeepThePictureSizeAndTakeTheRest)
{
    if (!runsUnderMemoryShortage())
        return;
    Editor editor;
    {
        const Notice notice;
        changePreferences(editor, {{width, "4000"}, {height, "4000"}});
        EXPECT_EQ(notice.message, noMemoryFor4000);
    }
    EXPECT_FALSE(editor.isModified() || editor.isEnabled(Item::undo));

    {
        const Notice notice;
        changePreferences(editor, {{width, "4000"}, {height, "4000"}, {frameRate, "20"}});
        EXPECT_EQ(notice.message, noMemoryFor4000);
    }
    EXPECT_EQ(pictureSizeOf(editor), QSize(320, 200));
    EXPECT_EQ(double{editor.window.projectSettings().frameRate}, 20.0);
    EXPECT_TRUE(editor.isModified());

    changePreferences(editor, {{width, "2000"}, {height, "2000"}});
    EXPECT_EQ(pictureSizeOf(editor), QSize(2000, 2000));
    EXPECT_EQ(editor.video.composeFrame({}).width, 2000u);
}

TEST(ShortMemory, PreferencesKeepACustomCropWhenOnlyTheRefusedSizeChanged)
{
    if (!runsUnderMemoryShortage())
        return;
    {
        Editor first;
        first.insert(makeVideo("film.mkv"), {"Va", 30});
        Bytes file = first.serialized();
        constexpr std::size_t cropAt =
            16 + offsetof(SQProjectSettings, exportParams) + offsetof(SQExportParams, cropLeft);
        const std::int32_t crop[] = {10, 20, 300, 150}; // left, top, right, bottom
        std::memcpy(file.data() + cropAt, crop, sizeof crop);
        writeTestFile("cropped.kpf", file);
    }
    Editor editor(absolutePath("cropped.kpf"));
    const SQExportParams& params = editor.window.projectSettings().exportParams;
    ASSERT_EQ(
        QRect(QPoint(params.cropLeft, params.cropTop), QPoint(params.cropRight, params.cropBottom)),
        QRect(QPoint(10, 20), QPoint(300, 150)));
    {
        const Notice notice;
        changePreferences(editor, {{width, "4000"}, {height, "4000"}});
        EXPECT_EQ(notice.message, noMemoryFor4000);
    }
    EXPECT_FALSE(editor.isModified() || editor.isEnabled(Item::undo));
    EXPECT_EQ(
        QRect(QPoint(params.cropLeft, params.cropTop), QPoint(params.cropRight, params.cropBottom)),
        QRect(QPoint(10, 20), QPoint(300, 150)));
    EXPECT_EQ(QSize(params.outputWidth, params.outputHeight), QSize(320, 200));
    EXPECT_EQ(editor.timeline(), "Va 30-90");
}

TEST(ShortMemory, TheProfilesOfANewProjectComeAgainForASizeThatFits)
{
    if (!runsUnderMemoryShortage())
        return;
    Editor editor;
    const auto choose = [](const char* side) {
        return [side](QWidget& dialog) {
            typeInto(dialog, 19304, side);
            typeInto(dialog, 19309, side);
            typeInto(dialog, 19324, "25");
            click(dialog, 19305);
        };
    };
    const WhenShown first(Window::profiles, choose("4000"));
    std::optional<WhenShown> second;
    std::vector<QString> messages;
    const WhenShown notice(Window::notice, [&](QWidget& box) {
        messages.push_back(dynamic_cast<QMessageBox&>(box).text());
        box.close();
        second.emplace(Window::profiles, choose("1600"));
    });
    editor.chooseItem(Item::newProject);
    EXPECT_TRUE(waitUntil([&] { return second && second->hasRun(); }));
    EXPECT_EQ(messages, std::vector{noMemoryFor4000});

    const SQProjectSettings& settings = editor.window.projectSettings();
    EXPECT_EQ(pictureSizeOf(editor), QSize(1600, 1600));
    EXPECT_EQ(QSize(settings.exportParams.outputWidth, settings.exportParams.outputHeight),
              QSize(1600, 1600));
    EXPECT_EQ(QPoint(settings.exportParams.cropRight, settings.exportParams.cropBottom),
              QPoint(1599, 1599));
    EXPECT_EQ(double{settings.frameRate}, 25.0);
    EXPECT_EQ(editor.video.composeFrame({}).width, 1600u);
}

// Sizes that fitted when they were chosen, and no longer fit when undo or redo brings them back.
TEST(ShortMemory, AnUndoOrRedoOfASizeThatNoLongerFitsIsNotDone)
{
    if (!runsUnderMemoryShortage())
        return;
    Editor editor;
    editor.insert(makeVideo("film.mkv"), {"Va", 30});
    changePreferences(editor, {{width, "3000"}, {height, "2000"}});
    changePreferences(editor, {{width, "320"}, {height, "200"}});
    changePreferences(editor, {{width, "2400"}, {height, "2000"}});
    editor.chooseItem(Item::undo);
    ASSERT_EQ(pictureSizeOf(editor), QSize(320, 200));
    ASSERT_TRUE(editor.isEnabled(Item::undo) && editor.isEnabled(Item::redo));
    if (!MemoryShortage::tighten(std::size_t{16} << 20))
        GTEST_SKIP() << "The shortage cannot be changed at run time here";

    const Bytes before = editor.serialized();
    for (const auto& [item, message] :
         {std::pair(Item::undo, "There is not enough memory for pictures of 3000 × 2000 pixels."),
          std::pair(Item::redo,
                    "There is not enough memory for pictures of 2400 × 2000 pixels.")}) {
        const Notice notice;
        editor.chooseItem(item);
        EXPECT_EQ(notice.message, message);
        EXPECT_EQ(pictureSizeOf(editor), QSize(320, 200));
        EXPECT_EQ(editor.serialized(), before);
        EXPECT_TRUE(editor.isEnabled(Item::undo) && editor.isEnabled(Item::redo));
    }
    // Both histories are as they were, as the steps show once the sizes fit again.
    MemoryShortage::tighten(MemoryShortage::largestAllocation);
    editor.chooseItem(Item::undo);
    EXPECT_EQ(pictureSizeOf(editor), QSize(3000, 2000));
    EXPECT_EQ(editor.video.composeFrame({}).width, 3000u);
    editor.chooseItem(Item::redo);
    EXPECT_EQ(pictureSizeOf(editor), QSize(320, 200));
    editor.chooseItem(Item::redo);
    EXPECT_EQ(pictureSizeOf(editor), QSize(2400, 2000));
    EXPECT_EQ(editor.timeline(), "Va 30-90");
}
