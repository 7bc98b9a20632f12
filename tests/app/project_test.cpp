/*
 * Saves, opens and closes projects, changes their preferences, and starts the editor with a file
 * name, checking both the window and the bytes on disk. A dialog or notice is answered by a
 * handler that is set up before the action that raises it, so the order of these objects matters
 * throughout. The later tests rename the folder that holds media files, so that a project's clips
 * cannot be opened and are left out, and rename it back to see them return. SavedProject reads a
 * file without the editor and gives the clips placed apart from those left out.
 */
#include "app/window_layout.h"
#include "core/globals.h"
#include "platform/paths.h"
#include "support/editor/editor.h"
#include "support/home.h"
#include "support/media.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class Project : public testing::Test, protected Editor {
protected:
    // Each test begins with a film at 30-90 on V3 and its sound on A3, as an unsaved change that
    // can be undone.
    Project() { insert(makeVideo("film.mkv", {.sound = true}), {"V3", 30}); }

    void open(const std::string& file)
    {
        const WhenShown dialog(Window::fileDialog, chooseFile(file));
        chooseItem(Item::open);
    }

    // Opens the preferences, types into one field and accepts. The change is therefore one
    // undoable step.
    void changePreference(int field, const char* value)
    {
        const WhenShown dialog(18000, [&](QWidget& preferences) {
            typeInto(preferences, field, value);
            click(preferences, 19001);
        });
        chooseItem(Item::preferences);
    }

    bool isNamed(const char* name) const { return window.windowTitle().endsWith(name); }
};

} // namespace

TEST_F(Project, IsSavedUnderItsFirstNameAndOpensAgain)
{
    fs::create_directory("my.films");
    saveAs("my.films/a.b.avi");
    // The file name is cut at its first dot, so "a.b.avi" becomes "a" and is written as a.kpf. The
    // dot in the folder's name does not count.
    EXPECT_TRUE(isNamed(" - [a]"));
    EXPECT_FALSE(isModified() || isEnabled(Item::undo));

    const Bytes file = readFile("my.films/a.kpf").value();
    const std::string path = absolutePath("my.films/a");
    std::int32_t head[4];
    // Copied out, because the bytes need not be aligned for 32-bit numbers.
    std::memcpy(head, file.data(), sizeof head);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MAIN");
    // The size covers the 16 bytes of head, the path and 2102 bytes of settings: 16 + 2102 = 2118
    // plus the path's length.
    EXPECT_EQ(head[1], std::ssize(path) + 2118);
    EXPECT_EQ(head[2], 2102);
    EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 16 + head[3]), path);

    {
        const WhenShown profiles(Window::profiles, pressEscape);
        chooseItem(Item::newProject);
    }
    EXPECT_EQ(timeline(), "");
    EXPECT_TRUE(isNamed("[Untitled]"));
    open("my.films/a.kpf");
    EXPECT_EQ(timeline(), "V3 30-90 | A3 30-90");
    EXPECT_FALSE(isModified());
}

TEST_F(Project, SaveAsAsksAboutTheFileThatItWillReallyWrite)
{
    writeTestFile("a.kpf", "precious");
    // Empty until the question appears, and declared outside the handler, because the second file
    // dialog comes up after the handler has set it.
    std::optional<WhenShown> again;
    const WhenShown question(Window::notice, [&](QWidget& box) {
        // Answering No leads back to the file dialog, so its handler has to be ready before the
        // answer is given.
        again.emplace(Window::fileDialog, pressEscape);
        answer(QMessageBox::No)(box);
    });
    saveAs("a.b.kpf");
    // Eight bytes is the length of "precious": the file was not written over, even though the name
    // typed was another.
    EXPECT_EQ(readFile("a.kpf")->size(), 8u);
    EXPECT_TRUE(isModified());
}

TEST_F(Project, AFailedSaveSaysSoAndStopsWhatAskedForIt)
{
    fs::create_directory("gone");
    saveAs("gone/film");
    // An edit after the save, so that the commands below have something to ask about.
    key(Qt::Key_Delete);
    fs::remove_all("gone");

    // Each command asks about saving, gets Yes and meets the missing folder. After the notice it
    // must go no further, or the edit would be lost with the window or the project.
    for (const int command : {Item::exit, Item::newProject, Item::open}) {
        const WhenShown question(Window::saveQuestion, answer(QMessageBox::Yes));
        const WhenShown reason(Window::notice, answer(QMessageBox::Ok));
        chooseItem(command);
        EXPECT_TRUE(window.isVisible() && isModified() && isEnabled(Item::undo)) << command;
        EXPECT_TRUE(isNamed("[film]"));
    }
}

TEST_F(Project, StaysAsItIsWhenOpenIsCancelledOrTheFileIsDamaged)
{
    const Bytes sound = serialized();
    // A copy of the intact project with one byte replaced; at() throws if the offset lies outside
    // it.
    const auto changed = [&](std::size_t offset, std::uint8_t value) {
        Bytes bytes = sound;
        bytes.at(offset) = value;
        return bytes;
    };
    constexpr std::size_t settingsAt = 16;
    // The project has no name yet, so the settings follow the head directly. The clip's data
    // begins at 16 + 2102 + 48 = 2166.
    constexpr std::size_t firstClipAt = settingsAt + 2102 + 6 * 8;
    const Bytes damaged[] = {
        changed(8, 0x35),              // format 2101
        changed(settingsAt + 8, 200),  // extra tracks
        changed(firstClipAt + 4, 4),   // a module type that makes no clip
        changed(firstClipAt + 10, 99), // a string longer than its chunk
        Bytes(sound.begin(), sound.end() - 3),
    };
    for (const Bytes& bytes : damaged) {
        writeTestFile("bad.kpf", bytes);
        const WhenShown question(Window::saveQuestion, answer(QMessageBox::No));
        const WhenShown notice(Window::notice, answer(QMessageBox::Ok));
        open("bad.kpf");
    }
    {
        const WhenShown question(Window::saveQuestion, answer(QMessageBox::No));
        const WhenShown dialog(Window::fileDialog, pressEscape);
        chooseItem(Item::open);
    }
    // Comparing all the bytes shows that no part of a damaged file got into the open project
    // before it was refused.
    EXPECT_EQ(serialized(), sound);
    EXPECT_TRUE(isModified());
}

TEST_F(Project, ClosingAsksAndPutsAMoveBackFirst)
{
    // There is no release, so the window is asked to close in the middle of a move.
    dragClip({"V3", 30}, {"Va", 90});
    {
        // Yes leads to a file dialog, since the project has no name. Cancelling that cancels the
        // closing too, and the clip is back on V3.
        const WhenShown question(Window::saveQuestion, answer(QMessageBox::Yes));
        const WhenShown dialog(Window::fileDialog, pressEscape);
        EXPECT_FALSE(window.close());
    }
    EXPECT_EQ(timeline(), "V3 30-90* | A3 30-90*");
    const WhenShown question(Window::saveQuestion, answer(QMessageBox::No));
    EXPECT_TRUE(window.close());
}

TEST_F(Project, UndoOfThePreferencesBringsBackTracksWithTheirClips)
{
    saveAs("film");
    changePreference(18006, "1");
    // One extra track leaves Va, Fx, Vb and V1. V3 is gone and its clip with it, hence the empty
    // timeline.
    EXPECT_EQ(video.trackSet.tracks().size(), 4u);
    EXPECT_EQ(timeline(), "");
    EXPECT_TRUE(isModified());
    chooseItem(Item::undo);
    EXPECT_EQ(timeline(), "V3 30-90 | A3 30-90");
    chooseItem(Item::redo);
    // The sound side has no Fx track, so it keeps three: Aa, Ab and A1.
    EXPECT_EQ(audio.trackSet.tracks().size(), 3u);
}

TEST_F(Project, ANewFrameRateRetimesTheClipsAndWhatIsPasted)
{
    // Copied at the old rate, so the paste below shows whether the clipboard is retimed as well.
    chooseItem(Item::copy);
    chooseEntry(window, 17004, 4);
    changePreference(18008, "20");
    EXPECT_EQ(control<QComboBox>(window, 17004).currentText(), "1 second");
    EXPECT_EQ(ruler.scale().secondsPerUnit, 1.0);
    chooseItem(Item::paste);
    clickAt({"Va", 20});
    // Seconds are kept, not frames: 30-90 at 30 a second is second 1 to 3, which is 20-60 at 20.
    // The pasted clip is 40 frames long too.
    EXPECT_EQ(timeline(), "Va 20-60* | V3 20-60 | Aa 20-60* | A3 20-60");
    EXPECT_EQ(clip("Va").length.frameRate, 20.0);
}

TEST(StartUp, OpensTheProjectWithItsWindowsAndItsWholeLength)
{
    QRect viewerPlace;
    {
        Editor first;
        chooseEntry(first.window, 17004, 6);
        // Far beyond the first few minutes, so that opening has to extend the ruler.
        first.insert(makeVideo("film.mkv"), {"Va", 9000});
        control(first.window, 18100).setGeometry(viewerPlace = {40, 500, 200, 150});
        first.saveAs("long");
    }
    const Editor editor(absolutePath("long"));
    EXPECT_EQ(editor.timeline(), "Va 9000-9060");
    // The clip ends at 9060 / 30 = 302 seconds, or 5:02, and the project's end lies one minute
    // after that.
    EXPECT_EQ(editor.ruler.projectEnd.toText(), "0:06:02.00");
    EXPECT_EQ(control(editor.window, 18100).geometry(), viewerPlace);
    EXPECT_TRUE(editor.window.isMaximized());
}

TEST(StartUp, AMissingProjectGetsANoticeAndThenANewOne)
{
    // Both windows appear while the editor is being built, so both handlers have to exist before
    // it.
    const WhenShown notice(Window::notice, answer(QMessageBox::Ok));
    const WhenShown profiles(Window::profiles, pressEscape);
    const Editor editor("missing.kpf");
    EXPECT_EQ(int{editor.window.projectSettings().pictureWidth}, 1920);
    EXPECT_EQ(int{editor.window.projectSettings().exportParams.cropBottom}, 1079);
    EXPECT_EQ(editor.video.trackSet.tracks().size(), 6u);
}

TEST(StartUp, WindowsSuitTheDesktop)
{
    using Row = std::array<int, 7>;
    // The frame takes two thirds of the width, rounded down, and is centred. For 1366 that is 910,
    // and (1366 - 910) / 2 = 228.
    const std::pair<QSize, Row> cases[] = {
        {{1280, 1024}, {213, 853, 323, 501, 456, 451, 72}},
        {{1366, 768}, {228, 910, 308, 318, 588, 193, 60}},
        {{800, 600}, {133, 533, 213, 200, 186, 145, 80}},
        {{640, 480}, {107, 426, 187, 130, 133, 95, 99}},
    };
    for (const auto& [desktop, expected] : cases) {
        SQProjectSettings s{};
        layOutWindows(s, desktop);
        EXPECT_EQ((Row{s.frameX, s.frameWidth, s.viewerX, s.viewerY, s.browserX, s.browserY,
                       s.splitPercent}),
                  expected);
    }
}

// The files of all clips but the first go with their folder; the last has the file of the second.
TEST(StartUp, NamesTheFilesWhoseClipsWereLeftOutAndASaveStoresThemAgain)
{
    fs::create_directory("away");
    std::vector<std::string> lost;
    std::string whole;
    {
        Editor first;
        first.insert(makeVideo("film.mkv"), {"Va", 30});
        for (int i = 0; i < 7; ++i) {
            lost.push_back(makeVideo("away/lost" + std::to_string(i) + ".mkv"));
            // Four clips go on Vb and three on V2. They start 90 frames apart and are 60 long, so
            // none touches the next.
            first.insert(lost.back(), {i < 4 ? "Vb" : "V2", 30 + 90 * (i % 4)});
        }
        // Uses the first file a second time: eight clips are lost but only seven files, and the
        // notice must count files.
        first.insert(lost.front(), {"V1", 60});
        first.saveAs("film");
        // Read while the files can still be opened, to compare with at the end.
        whole = SavedProject("film.kpf").timeline();
    }
    fs::rename("away", "elsewhere");

    QString expected = "These files could not be opened, and their clips were left out:\n\n";
    // Five files are named and the other two are counted.
    for (int i = 0; i < 5; ++i)
        expected += QString::fromStdString(lost[i]) + '\n';
    expected += "and 2 more\n\nSaving the project keeps the clips as they were, so that they come "
                "back once their files can be opened.";
    // The handler writes into the caller's string, which must outlive it.
    const auto noticeText = [](QString& message) {
        return [&message](QWidget& box) {
            message = dynamic_cast<QMessageBox&>(box).text();
            box.close();
        };
    };
    QString message;
    // Optional, so that the handler can be set up again for the second opening and taken away
    // after it.
    std::optional<WhenShown> notice(std::in_place, Window::notice, noticeText(message));
    Editor editor(absolutePath("film"));
    ASSERT_TRUE(waitUntil([&] { return notice->hasRun(); }));
    EXPECT_EQ(message.toStdString(), expected.toStdString());
    EXPECT_EQ(editor.timeline(), "Va 30-90");

    // Editing and saving twice with the clips left out: they have to go into the old file and into
    // the copy, beside the new clip.
    editor.insert(makeVideo("more.mkv"), {"V3", 30});
    editor.chooseItem(Item::save);
    editor.saveAs("copy");
    // Clears the text first, so the comparison below cannot pass on the earlier message.
    notice.emplace(Window::notice, noticeText(message = {}));
    {
        const WhenShown dialog(Window::fileDialog, chooseFile("film.kpf"));
        editor.chooseItem(Item::open);
    }
    EXPECT_EQ(message.toStdString(), expected.toStdString());
    notice.reset();
    {
        const WhenShown profiles(Window::profiles, pressEscape);
        editor.chooseItem(Item::newProject);
    }
    // A new project must not inherit the left-out clips of the one before it, so this file has to
    // be empty.
    editor.saveAs("fresh");

    // The files have to be back before SavedProject reads the projects, or the clips would count
    // as missing again.
    fs::rename("elsewhere", "away");
    ASSERT_EQ(whole,
              "Va 30-90 | Vb 30-90 120-180 210-270 300-360 | V1 60-120 | V2 30-90 120-180 210-270");
    EXPECT_EQ(SavedProject("film.kpf").timeline(), whole + " | V3 30-90");
    EXPECT_EQ(SavedProject("copy.kpf").timeline(), whole + " | V3 30-90");
    EXPECT_EQ(SavedProject("fresh.kpf").timeline(), "");
}

namespace {

// Answers the next notice, keeping its text.
class NoticeText {
public:
    NoticeText()
        : notice(Window::notice, [this](QWidget& box) {
              text = dynamic_cast<QMessageBox&>(box).text().toStdString();
              box.close();
          })
    {
    }

    // Keeps waiting until the notice has been answered. A wait that runs out fails the test and
    // returns the text as it is, empty if no notice came.
    std::string wait() const
    {
        EXPECT_TRUE(waitUntil([&] { return notice.hasRun(); }));
        return text;
    }

private:
    std::string text;
    // Declared after text, which its handler fills.
    const WhenShown notice;
};

std::string takenPlaces(const std::string& lines)
{
    return "These clips were left out, because their places on their tracks are taken:\n\n" +
           lines +
           "\n\nSaving the project keeps them as they were. Once their places are free and the "
           "project is opened again, they come back.";
}

// The left-out clips of a saved project: file name, track, first and last frame, and whether the
// file opened and only the place was taken.
std::string leftOutOf(const SavedProject& project)
{
    // Gives entries such as "lost.mkv V1 60-120 taken", with " | " between them and an empty
    // string if nothing was left out.
    std::string found;
    for (const SQLeftOutClip& clip : project.leftOut) {
        found += (found.empty() ? "" : " | ") + fileNamePart(clip.record.source.file) + ' ' +
                 trackName(clip.kind, clip.track) + ' ' +
                 std::to_string(clip.record.start.frameCount()) + '-' +
                 std::to_string(clip.record.end.frameCount()) +
                 (clip.placeTaken ? " taken" : " missing");
    }
    return found;
}

} // namespace

// A clip is placed where one lay whose folder had gone. Neither shortens the other, in the program
// or in the file, before or after the folder comes back; the one that was away stays out, and is
// kept, until its place is free.
TEST(LeftOutClips, NeverCutAClipThatOpenedAndComeBackWhenTheirPlaceIsFree)
{
    // In the first case the lost clip is 60-120 and the new one 30-90, so it covers the beginning.
    // In the second the lost one is 30-180, and 60-120 lies in its middle.
    const struct {
        const char* name;
        int lostAt;
        const char* lostStart;
        double lostSeconds;
        int placedAt;
        std::string placed;
        std::string lost;
    } cases[] = {
        {"over its start", 60, "0:00:02.00", 2, 30, "V1 30-90", "V1 60-120"},
        {"a second after its start", 30, "0:00:01.00", 5, 60, "V1 60-120", "V1 30-180"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        fs::create_directory("away");
        const std::string lost = makeVideo("away/lost.mkv", {.seconds = each.lostSeconds});
        {
            Editor first;
            first.insert(lost, {"V1", each.lostAt});
            first.saveAs("film");
        }
        fs::rename("away", "elsewhere");
        Bytes saved;
        {
            const NoticeText missing;
            Editor editor(absolutePath("film"));
            EXPECT_NE(missing.wait().find(lost), std::string::npos);
            editor.insert(makeVideo("placed.mkv"), {"V1", each.placedAt});
            // At its full 60 frames: the left-out clip does not shorten the new one, though their
            // frames overlap.
            EXPECT_EQ(editor.timeline(), each.placed + '*');
            editor.chooseItem(Item::save);
            saved = readFile("film.kpf").value();
        }
        EXPECT_EQ(SavedProject("film.kpf").timeline(), each.placed);
        {
            const NoticeText missing;
            Editor editor(absolutePath("film"));
            // Waits for this notice before the next handler is set up, because the question about
            // replacing the file uses the same window id.
            missing.wait();
            EXPECT_EQ(editor.timeline(), each.placed);
            const WhenShown replace(Window::notice, answer(QMessageBox::Yes));
            editor.saveAs("film");
        }
        // Opening and saving again yields the same bytes, so the left-out clip does not wear away
        // with each round.
        EXPECT_EQ(readFile("film.kpf"), saved);

        fs::rename("elsewhere", "away");
        const SavedProject back("film.kpf");
        EXPECT_EQ(back.timeline(), each.placed);
        // The file opens again, so the reason is no longer that it is missing but that its place
        // is taken.
        EXPECT_EQ(leftOutOf(back), "lost.mkv " + each.lost + " taken");
        {
            const NoticeText taken;
            Editor editor(absolutePath("film"));
            EXPECT_EQ(taken.wait(), takenPlaces(lost + " on V1 at " + each.lostStart));
            EXPECT_EQ(editor.timeline(), each.placed);
            {
                const WhenShown replace(Window::notice, answer(QMessageBox::Yes));
                editor.saveAs("film");
            }
            EXPECT_EQ(readFile("film.kpf"), saved);

            // Deleting the clip that was placed frees the frames. The left-out one returns at the
            // next opening, not at once.
            editor.clickAt({"V1", each.placedAt});
            editor.key(Qt::Key_Delete);
            editor.chooseItem(Item::save);
        }
        const Editor freed(absolutePath("film"));
        EXPECT_EQ(freed.timeline(), each.lost);
        // Both cases use the same names, so the next one needs them gone.
        fs::remove_all("away");
        fs::remove("film.kpf");
    }
}

// As a project holds them that was saved while a clip lay over a left-out one.
TEST(LeftOutClips, ThatOverlapAClipInTheFileLeaveItWholeAndAreNamedInBothLanguages)
{
    fs::create_directory("away");
    const std::string lost = makeVideo("away/lost.mkv");
    {
        Editor first;
        first.insert(makeVideo("film.mkv"), {"V1", 30});
        first.insert(lost, {"V1", 100});
        first.saveAs("both");
    }
    Bytes bytes = readFile("both.kpf").value();
    // Replaces one byte sequence by another of equal length, so sizes stored in the file still
    // hold. It asserts that the sequence does not occur a second time, as the wrong clip might be
    // changed otherwise.
    const auto moveBack = [&](const Bytes& from, const Bytes& to) {
        const auto found = std::ranges::search(bytes, from);
        ASSERT_EQ(std::ranges::search(found.end(), bytes.end(), from.begin(), from.end()).begin(),
                  bytes.end());
        std::ranges::copy(to, found.begin());
    };
    // The last three bytes are seconds, frames and rate: 3 * 30 + 10 = 100 becomes 2 * 30 + 0 =
    // 60.
    moveBack({0, 0, 3, 10, 30}, {0, 0, 2, 0, 30}); // its start, from 100 to 60
    // Likewise 5 * 30 + 10 = 160 becomes 120, so the clip keeps its 60 frames and now overlaps the
    // one at 30-90.
    moveBack({0, 0, 5, 10, 30}, {0, 0, 4, 0, 30}); // its end
    writeTestFile("both.kpf", bytes);
    fs::rename("away", "elsewhere");
    {
        const NoticeText missing;
        Editor editor(absolutePath("both"));
        missing.wait();
        EXPECT_EQ(editor.timeline(), "V1 30-90");
        // Saved while the clip is left out, so the overlap has to survive being written again.
        editor.saveAs("copy");
    }
    EXPECT_EQ(SavedProject("copy.kpf").timeline(), "V1 30-90");

    fs::rename("elsewhere", "away");
    const SavedProject back("copy.kpf");
    EXPECT_EQ(back.timeline(), "V1 30-90");
    EXPECT_EQ(leftOutOf(back), "lost.mkv V1 60-120 taken");
    const struct {
        int language;
        std::string notice;
    } languages[] = {
        {SQ_LANGUAGE_ENGLISH, takenPlaces(lost + " on V1 at 0:00:02.00")},
        {SQ_LANGUAGE_GERMAN,
         "Diese Clips wurden ausgelassen, weil ihre Plätze auf ihren Spuren belegt sind:\n\n" +
             lost +
             " auf V1 bei 0:00:02.00\n\nBeim Speichern behält das Projekt sie, wie sie waren. "
             "Sobald ihre Plätze frei sind und das Projekt wieder geöffnet wird, kehren sie "
             "zurück."},
    };
    for (const auto& each : languages) {
        // Chosen before the editor is built, as the notice comes up at its start.
        selectLanguage(each.language);
        const NoticeText taken;
        const Editor editor(absolutePath("copy"));
        EXPECT_EQ(taken.wait(), each.notice);
        EXPECT_EQ(editor.timeline(), "V1 30-90");
    }
    // The language is shared by the whole process, so it is set back for the tests that follow.
    selectLanguage(SQ_LANGUAGE_ENGLISH);
}

namespace {

void chooseExtraTracks(Editor& editor, const char* count)
{
    const WhenShown dialog(18000, [&](QWidget& preferences) {
        typeInto(preferences, 18006, count);
        click(preferences, 19001);
    });
    editor.chooseItem(Item::preferences);
}

} // namespace

// Left-out clips go unseen with their tracks, so they are named; those on tracks that stay are not.
TEST(LeftOutClips, ThatGoWithTheirTracksAreNamedAndUndoBringsThemBack)
{
    fs::create_directory("away");
    const std::string film = makeVideo("away/lost.mkv");
    const std::string sound = absolutePath("away/lost.wav");
    ffmpeg("-f lavfi -i sine=d=2 " + sound);
    {
        // One lost clip lies on V1, which stays when the extra tracks are cut to one; the others
        // lie on V3 and A2, which go.
        Editor first;
        first.insert(makeVideo("film.mkv"), {"V1", 30});
        first.insert(film, {"V1", 120});
        first.insert(film, {"V3", 60});
        first.insert(sound, {"A2", 90});
        first.saveAs("film");
    }
    fs::rename("away", "elsewhere");
    const std::string lines = film + " on V3 at 0:00:02.00\n" + sound + " on A2 at 0:00:03.00";
    const std::string germanLines =
        film + " auf V3 bei 0:00:02.00\n" + sound + " auf A2 bei 0:00:03.00";
    // Reads the file anew at each call, so it tells what the last save has stored.
    const auto leftOutClips = [] { return leftOutOf(SavedProject("film.kpf")); };
    const std::string all =
        "lost.mkv V1 120-180 missing | lost.mkv V3 60-120 missing | lost.wav A2 90-150 missing";

    const struct {
        int language;
        std::string notice;
    } languages[] = {
        {SQ_LANGUAGE_ENGLISH,
         "The tracks that were removed held these clips, which had been left out:\n\n" + lines +
             "\n\nSaving the project no longer keeps them. Undo brings the tracks back with "
             "them."},
        {SQ_LANGUAGE_GERMAN,
         "Die entfernten Spuren enthielten diese Clips, die ausgelassen worden waren:\n\n" +
             germanLines +
             "\n\nBeim Speichern behält das Projekt sie nicht mehr. Rückgängig bringt die Spuren "
             "mit ihnen zurück."},
    };
    const Bytes saved = readFile("film.kpf").value();
    for (const auto& each : languages) {
        selectLanguage(each.language);
        // The round before ended by saving without two of the clips, so the original bytes are put
        // back.
        writeTestFile("film.kpf", saved);
        std::optional<NoticeText> notice(std::in_place);
        Editor editor(absolutePath("film"));
        notice->wait();
        notice.emplace();
        chooseExtraTracks(editor, "1");
        EXPECT_EQ(notice->wait(), each.notice);
        EXPECT_EQ(editor.timeline(), "V1 30-90");

        // Undo restores the tracks together with their left-out clips. The redo removes them again
        // and therefore has to name them again.
        editor.chooseItem(Item::undo);
        notice.emplace();
        editor.chooseItem(Item::redo);
        EXPECT_EQ(notice->wait(), each.notice);
        editor.chooseItem(Item::undo);
        editor.chooseItem(Item::save);
        // After the second undo all three clips are held again, and saving stores them.
        EXPECT_EQ(leftOutClips(), all);

        notice.emplace();
        chooseExtraTracks(editor, "1");
        EXPECT_EQ(notice->wait(), each.notice);
        editor.chooseItem(Item::save);
        // With the tracks gone at the time of saving, the two clips on them are given up, while
        // the one on V1 is kept.
        EXPECT_EQ(leftOutClips(), "lost.mkv V1 120-180 missing");
    }
    selectLanguage(SQ_LANGUAGE_ENGLISH);
}

// A clip with sound on "Va" whose sound would lie over a sound on "Aa" is named with "Aa".
TEST(LeftOutClips, AreNamedWithTheTrackWhosePlaceIsTaken)
{
    ffmpeg("-f lavfi -i sine=d=2 sound.wav");
    // The lost clip takes 30-90 on both Va and Aa. The sound file at 60-120 overlaps it on Aa
    // alone, the picture without sound on Va alone.
    const std::pair<std::string, std::string> cases[] = {
        {"Aa", absolutePath("sound.wav")},
        {"Va", makeVideo("picture.mkv")},
    };
    for (const auto& [track, placed] : cases) {
        SCOPED_TRACE(track);
        fs::create_directory("away");
        const std::string lost = makeVideo("away/lost.mkv", {.sound = true});
        {
            Editor first;
            first.insert(lost, {"Va", 30});
            first.saveAs("film");
        }
        fs::rename("away", "elsewhere");
        {
            const NoticeText missing;
            Editor editor(absolutePath("film"));
            missing.wait();
            editor.insert(placed, {track, 60});
            editor.chooseItem(Item::save);
        }
        fs::rename("elsewhere", "away");
        const NoticeText taken;
        const Editor editor(absolutePath("film"));
        // The time is the lost clip's own start, frame 30, not the 60 at which the other clip
        // begins.
        EXPECT_EQ(taken.wait(), takenPlaces(lost + " on " + track + " at 0:00:01.00"));
        EXPECT_EQ(editor.timeline(), track + " 60-120");
        fs::remove_all("away");
        fs::remove("film.kpf");
    }
}
