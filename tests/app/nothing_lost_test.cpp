/*
 * Puts saving and editing under failures: a write error, a process killed while it writes, and
 * media files damaged while the project uses them. FailedSave saves through the editor against an
 * obstacle that goes away at the end of a scope, then saves again without it. KilledSave leaves
 * the editor out and writes byte streams from a child process, so that the kill does not end the
 * test itself. DamagedMedia runs one long session for each kind of damage.
 */
#include "controls/buttons.h"
#include "output/export_dialog.h"
#include "platform/paths.h"
#include "support/editor/editor.h"
#include "support/file_size_limit.h"
#include "support/home.h"
#include "support/media.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/fsuid.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Also for root, whose file access becomes that of a user who owns nothing.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const fs::path& folder) : folder(folder)
    {
        constexpr uid_t nobody = 65534;
        // The other user must be able to pass through the current folder, or files would fail for
        // a reason other than the missing write permission.
        fs::permissions(".", fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
        // Comes last, since the new user could not change the permissions. Without root the call
        // has no effect, and taking away the owner's write permission is enough.
        setfsuid(nobody);
    }

    ~ReadOnlyFolder()
    {
        // Back to the real user first, because only the owner or root may restore the permission.
        setfsuid(geteuid());
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }

private:
    fs::path folder;
};

class FailedSave : public testing::Test, protected Editor {
protected:
    // Saves one clip, adds a second and saves again with the Obstacle in place. The old file must
    // stay byte for byte, and the edits must stay in the editor.
    template <typename Obstacle, typename Argument>
    void expectNothingLost(Argument argument, const QString& reason)
    {
        fs::create_directory("films");
        insert(makeVideo("film.mkv"), {"Va", 30});
        saveAs("films/film");
        const auto saved = readFile("films/film.kpf");
        insert("film.mkv", {"Vb", 60});
        {
            const Obstacle obstacle(argument);
            const WhenShown notice(Window::notice, [&](QWidget& box) {
                const QString message = dynamic_cast<QMessageBox&>(box).text();
                EXPECT_TRUE(message.contains("film.kpf") && message.contains(reason))
                    << message.toStdString();
                box.close();
            });
            chooseItem(Item::save);
        }
        EXPECT_EQ(readFile("films/film.kpf"), saved);
        // Nothing but the project itself is in the folder, so the failed save left no half-written
        // file behind.
        EXPECT_EQ(searchFolder("films", "*").size(), 1u);
        EXPECT_TRUE(isModified() && isEnabled(Item::undo));

        // The obstacle ended with the block above, so the same command now works. Opening the file
        // again proves that the second clip reached it.
        chooseItem(Item::save);
        const WhenShown dialog(Window::fileDialog, chooseFile("films/film.kpf"));
        chooseItem(Item::open);
        EXPECT_EQ(timeline(), "Va 30-90 | Vb 60-120");
    }
};

// One byte value fills the whole stream, so a mixture of the old and the new project matches
// neither.
SQStreamWriter projectOf(std::size_t size, std::uint8_t filling)
{
    SQStreamWriter stream;
    stream.write(Bytes(size, filling));
    return stream;
}

// Runs the work in a process of its own and returns the signal that ended it.
int endOfChild(const std::function<void()>& work, const std::function<void(pid_t)>& meanwhile = {})
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        // Leaves without the exit handlers and stream flushing that the child has inherited from
        // the test program. A normal end is reported as 0.
        _exit(0);
    }
    // Runs in the parent between fork and waitpid, so it can send a signal to a child that has not
    // been waited for.
    if (meanwhile)
        meanwhile(child);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

class KilledSave : public testing::Test {
protected:
    static constexpr std::size_t newSize = 300'000;

    static void save(const SQStreamWriter& project)
    {
        // A true result means that saving failed. In a child the abort then shows up as SIGABRT
        // where SIGKILL is expected.
        if (project.saveToFile("film", projectExtension))
            std::abort();
    }

    const SQStreamWriter oldProject = projectOf(200'000, 1);
    const SQStreamWriter newProject = projectOf(newSize, 2);
};

struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
};

const Damage damages[] = {
    {"Removed", [](const fs::path& file) { fs::remove(file); }},
    {"Emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
    {"Halved", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    {"Overwritten",
     [](const fs::path& file) {
         // The size is read before the stream opens and empties the file, so name and length stay
         // and only the content is wrong.
         const std::string noise(fs::file_size(file), '\xA5');
         std::ofstream(file) << noise;
     }},
};

class DamagedMedia : public testing::TestWithParam<Damage>, protected Editor {
protected:
    void scrub()
    {
        // Jumps back and forth, with one step to the next frame, through the stretches of
        // different files: 110 and 40 lie in the film on Va, 150 where the still is alone, 230 in
        // the film on Vb.
        for (const int frame : {110, 40, 41, 230, 150, 85}) {
            clickRuler(frame);
            EXPECT_TRUE(waitUntil([&] { return !renderBusy && isFullyDrawn(); }));
        }
    }

    void exportTo(const std::string& file)
    {
        const WhenShown dialog(SQExportDialog::frame, [&](QWidget& window) {
            const auto& list = control<QComboBox>(window, SQExportDialog::pluginList);
            chooseEntry(window, SQExportDialog::pluginList,
                        list.findText("Matroska", Qt::MatchStartsWith));
            // Set up before the click, which opens the chooser while this handler is still
            // running.
            const WhenShown chooser(Window::fileDialog, chooseFile(file));
            click(window, SQButtonBar::ok);
        });
        chooseItem(Item::exportProject);
    }
};

} // namespace

TEST_F(FailedSave, OnAFullDiskLosesNothing)
{
    expectNothingLost<FileSizeLimit>(3000, "File too large");
}

TEST_F(FailedSave, InAReadOnlyFolderLosesNothing)
{
    expectNothingLost<ReadOnlyFolder>("films", "Permission denied");
}

TEST_F(KilledSave, InTheMiddleOfWritingLeavesTheOldProject)
{
    save(oldProject);
    // The limits let through nothing, one byte, half of the file and all but its last byte.
    for (const std::size_t written : {std::size_t{0}, std::size_t{1}, newSize / 2, newSize - 1}) {
        const auto dieAtThatByte = [&] {
            const FileSizeLimit limit(written);
            // The system sends SIGXFSZ when a write would pass the size limit. Turning it into
            // SIGKILL ends the child at that byte, with no chance to tidy up.
            std::signal(SIGXFSZ, [](int) { raise(SIGKILL); });
            save(newProject);
        };
        EXPECT_EQ(endOfChild(dieAtThatByte), SIGKILL);
        EXPECT_TRUE(readFile("film.kpf") == oldProject.bytes()) << written;
    }
}

TEST_F(KilledSave, AtAnyMomentLeavesTheOldProjectOrTheNewOne)
{
    // The two projects alternate without end, so the kill can fall into either save or between
    // them, and it is the one way this child ends.
    const auto saveForEver = [&] {
        for (;;) {
            save(newProject);
            save(oldProject);
        }
    };
    const auto isWhole = [&] {
        std::ostringstream content;
        content << std::ifstream("film.kpf").rdbuf();
        const std::string found = content.str();
        return std::ranges::equal(found, oldProject.bytes()) ||
               std::ranges::equal(found, newProject.bytes());
    };
    // Makes sure there is a whole file even if the first child dies before it has written
    // anything.
    save(oldProject);
    for (int moment = 0; moment < 40; ++moment) {
        const auto killSoon = [&](pid_t child) {
            // The delay grows by half a millisecond a round, from 0 to 19.5, to hit different
            // moments of saving.
            std::this_thread::sleep_for(std::chrono::microseconds(moment * 500));
            kill(child, SIGKILL);
        };
        EXPECT_EQ(endOfChild(saveForEver, killSoon), SIGKILL);
        ASSERT_TRUE(isWhole()) << moment;
    }
}

TEST_P(DamagedMedia, LeaveTheProjectToBeEditedExportedAndSaved)
{
    ffmpeg("-f lavfi -i testsrc=s=96x64:r=30:d=3 -f lavfi -i sine=d=3 -pix_fmt yuv420p film.mp4");
    ffmpeg("-f lavfi -i sine=d=3 sound.wav");
    ffmpeg("-f lavfi -i testsrc=s=96x64 -frames:v 1 still.png");
    insert("film.mp4", {"Va", 30});
    insert(makeVideo("film.mkv", {.sound = true}), {"Vb", 180});
    insert("sound.wav", {"A2", 30});
    insert("still.png", {"V1", 60});
    // This move is still on the undo list when the files are damaged; the undo below takes it
    // back, so the expected timeline has the film on Va again.
    dragClip({"Va", 30}, {"Vb", 30});
    release();
    chooseItem(Item::copy);
    // The damage comes after the clips were made and copied, so the editor already holds data from
    // the intact files.
    for (const char* file : {"film.mp4", "film.mkv", "sound.wav", "still.png"})
        GetParam().apply(file);

    scrub();
    for (const int item : {Item::copy, Item::paste, Item::undo})
        chooseItem(item);
    const std::string allClips =
        "Va 30-120 | Vb 180-240 | V1 60-210 | Aa 30-120 | Ab 180-240 | A2 30-120";
    EXPECT_EQ(timeline(), allClips);
    exportTo("result.mkv");
    // Asks for some frames only, not for particular pictures, since the damaged files may have
    // none to give.
    EXPECT_FALSE(decodeFrames("result.mkv").empty());

    saveAs("film");
    EXPECT_EQ(timeline(), allClips);
    EXPECT_FALSE(isModified());

    // These have to open the media anew.
    clickAt({"Va", 60});
    for (const int item : {Item::detachAudio, Item::cut, Item::paste, Item::undo, Item::redo})
        chooseItem(item);
    scrub();
}

// Names each run after its damage. The names must be distinct and made of letters, digits or
// underscores for GoogleTest to take them.
INSTANTIATE_TEST_SUITE_P(Files, DamagedMedia, testing::ValuesIn(damages),
                         [](const auto& info) { return info.param.name; });
