/*
 * Writes profile files byte by byte, runs the profile dialog on them and checks both the format
 * that reaches the project and what the file holds afterwards. writeFile and stored are the two
 * ends of the file, while formatAfter opens a dialog on empty settings, lets the given steps close
 * it and returns the resulting format as one line. Applying a profile and saving the list are
 * separate: OK changes the project, and only the save button writes the file. The tests share the
 * name profiles.prf, so each first removes or rewrites it.
 */
#include "controls/fields.h"
#include "core/record_bytes.h"
#include "core/texts.h"
#include "dialogs/profile_dialog.h"
#include "support/gui.h"
#include "support/home.h"
#include "support/media.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QtTest/qtestkeyboard.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

enum {
    width = 19304,
    ok = 19305,
    copy = 19306,
    height = 19309,
    list = 19312,
    sampleRate = 19315,
    eightBits = 19316,
    mono = 19318,
    removeButton = 19322,
    projectRate = 19324,
    exportRate = 19326,
    save = 19327,
};

using Names = std::vector<std::string>;

SQFormatProfile profile(const std::string& name, int pixels)
{
    SQFormatProfile made = defaultProfile();
    made.setName(name);
    made.width = pixels;
    return made;
}

// The file is a 32-bit count followed by the records as they lie in memory. The count may
// contradict the records, and bytesCut takes bytes off the end, so that damaged files can be made.
void writeFile(std::int32_t count, const std::vector<SQFormatProfile>& records, int bytesCut = 0)
{
    Bytes content(bytesOf(count).begin(), bytesOf(count).end());
    for (const SQFormatProfile& record : records)
        std::ranges::copy(bytesOf(record), std::back_inserter(content));
    content.resize(content.size() - bytesCut);
    writeTestFile("profiles.prf", content);
}

Names stored()
{
    Names names;
    for (const SQFormatProfile& record : readProfiles())
        names.push_back(fieldText(record.name) + ' ' + std::to_string(record.width));
    return names;
}

std::string formatOf(const SQProjectSettings& settings)
{
    const SQExportParams& out = settings.exportParams;
    std::ostringstream format;
    format << settings.pictureWidth << 'x' << settings.pictureHeight << '@' << settings.frameRate
           << " to " << out.outputWidth << 'x' << out.outputHeight << '@' << out.outputFrameRate
           << ", " << out.sampleRate << '/' << out.bitsPerSample << '/' << out.channels;
    return format.str();
}

std::string formatAfter(const std::function<void(QWidget&)>& steps)
{
    // The settings start out as zeros, so each number in the result has been put there by the
    // dialog.
    SQProjectSettings settings{};
    SQProfileDialog dialog(nullptr, settings);
    dialog.show();
    steps(dialog);
    // The steps have to close the dialog themselves.
    EXPECT_FALSE(dialog.isVisible());
    return formatOf(settings);
}

void pressOk(QWidget& dialog)
{
    click(dialog, ok);
}

} // namespace

TEST(Profiles, WithoutAFileTheDefaultAppliesHoweverTheDialogIsLeft)
{
    std::filesystem::remove("profiles.prf");
    // Closing the window and Escape apply the selected profile just as OK does; this dialog has no
    // way out that leaves the settings alone.
    const std::function<void(QWidget&)> ways[] = {
        pressOk, [](QWidget& dialog) { dialog.close(); },
        [](QWidget& dialog) { pressKey(control(dialog, list), Qt::Key_Escape); },
        [](QWidget& dialog) { pressKey(control(dialog, list), Qt::Key_Return); }};
    for (const auto& leave : ways)
        EXPECT_EQ(formatAfter(leave), "320x200@30 to 320x200@15, 44100/16/2");
    EXPECT_FALSE(std::filesystem::exists("profiles.prf"));
}

TEST(Profiles, BuildSuppliesFourButNeverReplacesTheUsersFile)
{
    std::filesystem::remove("profiles.prf");
    // The quotes keep a path with spaces together as one word for the shell.
    runCommand("'" WRITE_PROFILES "'");
    EXPECT_EQ(readProfiles().size(), 4u);
    EXPECT_EQ(formatAfter(pressOk), "1920x1080@30 to 1920x1080@30, 44100/16/2");

    writeFile(1, {profile("Mine", 100)});
    // The second run finds a file already there and has to leave it as it is.
    runCommand("'" WRITE_PROFILES "'");
    EXPECT_EQ(stored(), Names{"Mine 100"});
}

TEST(Profiles, DamagedFileGivesItsCompleteRecords)
{
    // A record has 156 bytes, so the full file has 4 + 2 * 156 = 316. Without 1 byte the second
    // record is incomplete and is dropped. Without 157 the remaining 159 are one byte short of the
    // first record, and without 314 not even the count is whole; both give the default profile. A
    // count that is negative or too large yields the records that are there, and a smaller one
    // limits them.
    const struct {
        std::int32_t count;
        int bytesCut;
        Names names;
    } cases[] = {
        {2, 0, {"A 100", "B 200"}},         {1, 0, {"A 100"}}, {-1, 0, {"A 100", "B 200"}},
        {INT32_MAX, 0, {"A 100", "B 200"}}, {2, 1, {"A 100"}}, {2, 157, {"New Profile 320"}},
        {2, 314, {"New Profile 320"}}};
    for (const auto& [count, bytesCut, names] : cases) {
        writeFile(count, {profile("A", 100), profile("B", 200)}, bytesCut);
        EXPECT_EQ(stored(), names) << count << " records promised, " << bytesCut << " bytes cut";
    }
}

TEST(Profiles, WildValuesAreBroughtIntoRangeAndUnlistedOnesKept)
{
    SQFormatProfile wild{{}, -4, 99999, 1e300, NAN, 0, 24, 6, {}};
    // This leaves the name without a terminating zero. Reading must end it itself, which keeps 79
    // characters.
    std::ranges::fill(wild.name, 'n');
    writeFile(1, {wild});
    EXPECT_EQ(formatAfter(pressOk), "10x4000@5 to 10x4000@60, 10/8/1");
    // OK has not written the file, so the width of 10 shows that values are brought into range as
    // they are read.
    EXPECT_EQ(stored(), Names{std::string(79, 'n') + " 10"});

    writeFile(1, {{"NTSC", 720, 480, 29.97, 29.97, 48000, 16, 2, {}}});
    EXPECT_EQ(formatAfter([](QWidget& dialog) {
                  // 48000 is not among the rates offered, so nothing is selected. OK must then
                  // keep the value from the profile and not take the empty selection for a choice.
                  EXPECT_EQ(control<QComboBox>(dialog, sampleRate).currentIndex(), -1);
                  pressOk(dialog);
              }),
              "720x480@29.97 to 720x480@29.97, 48000/16/2");
}

TEST(Profiles, EditsApplyToTheProjectButReachTheFileOnlyBySave)
{
    writeFile(2, {profile("A", 100), profile("B", 200)});
    const auto before = readFile("profiles.prf");
    EXPECT_EQ(formatAfter([](QWidget& dialog) {
                  chooseEntry(dialog, list, 1);
                  typeInto(dialog, height, "9999");
                  typeInto(dialog, projectRate, "2");
                  typeInto(dialog, exportRate, "25");
                  chooseEntry(dialog, sampleRate, 1);
                  click(dialog, mono);
                  click(dialog, eightBits);
                  // Going to the other entry and back shows that edits belong to their entry: the
                  // first still has the default height of 200, and the second gets its own values
                  // back. Of those, 9999 has become 4000 and the rate 2 has become 5.
                  chooseEntry(dialog, list, 0);
                  EXPECT_EQ(control<SQSpinField>(dialog, height).value(), 200);
                  chooseEntry(dialog, list, 1);
                  pressOk(dialog);
              }),
              "200x4000@5 to 200x4000@25, 22050/8/1");
    EXPECT_EQ(readFile("profiles.prf"), before);
}

TEST(Profiles, EnterInTheOpenListAppliesThatEntry)
{
    writeFile(2, {profile("A", 100), profile("B", 200)});
    const std::string format = formatAfter([](QWidget& dialog) {
        auto& names = control<QComboBox>(dialog, list);
        // F4 opens the list, and from then on the keys go to its view and not to the box. A single
        // Return has to select the entry and also close the dialog.
        pressKey(names, Qt::Key_F4);
        pressKey(*names.view(), Qt::Key_Down);
        pressKey(*names.view(), Qt::Key_Return);
    });
    EXPECT_TRUE(format.starts_with("200x200")) << format;
}

TEST(Profiles, EnterAppliesACopyAndNotItsNamesake)
{
    writeFile(1, {profile("A", 100)});
    const std::string format = formatAfter([](QWidget& dialog) {
        // The copy is called "A" as well. Looking the profile up by its name would find the first
        // one and give a width of 100.
        click(dialog, copy);
        typeInto(dialog, width, "300");
        pressKey(control(dialog, list), Qt::Key_Return);
    });
    EXPECT_TRUE(format.starts_with("300x200")) << format;
}

TEST(Profiles, AfterCopyAndDeleteEditsActOnTheSelectedEntry)
{
    writeFile(2, {profile("Alpha", 100), profile("B", 200)});
    SQProjectSettings settings{};
    SQProfileDialog dialog(nullptr, settings);
    dialog.show();
    const auto saved = [&] {
        click(dialog, save);
        return stored();
    };
    click(dialog, copy);
    // Leaving the copy and returning to it must select the third entry, although the first has the
    // same name.
    chooseEntry(dialog, list, 1);
    chooseEntry(dialog, list, 2);
    typeInto(dialog, width, "300");
    EXPECT_EQ(saved(), (Names{"Alpha 100", "B 200", "Alpha 300"}));
    // The count and three records of 156 bytes, with nothing left over from an earlier file.
    EXPECT_EQ(readFile("profiles.prf")->size(), 4u + 3 * 156);

    click(dialog, removeButton);
    // "Al" is the beginning of "Alpha", so a list that completed the typed text or jumped to a
    // matching entry would spoil the name or rename the wrong profile.
    typeInto(dialog, list, "Al");
    QLineEdit* name = control<QComboBox>(dialog, list).lineEdit();
    pressKey(*name, Qt::Key_Home);
    // The letters arrive one by one. If the text were set anew after each, the cursor would jump
    // to the end and the name would come out scrambled.
    QTest::keyClicks(name, "My ");
    EXPECT_EQ(saved(), (Names{"Alpha 100", "My Al 200"}));

    // These two remove the last entries. A default profile takes their place, recognisable by its
    // width of 320, and its name is cut from 90 to 79 characters.
    click(dialog, removeButton);
    click(dialog, removeButton);
    typeInto(dialog, list, QString(90, 'n'));
    EXPECT_EQ(saved(), Names{std::string(79, 'n') + " 320"});
}

TEST(Profiles, FailedSaveSaysSo)
{
    std::filesystem::remove("profiles.prf");
    // A directory with a file in it now has the name of the profile file, so saving must fail.
    writeTestFile("profiles.prf/in the way", "x");
    formatAfter([](QWidget& dialog) {
        // The notice has to be awaited before the click, since it appears while the click is being
        // handled.
        const WhenShown notice(Text::messageTitle, [](QWidget& box) { box.close(); });
        click(dialog, save);
        EXPECT_TRUE(dialog.isVisible());
        pressOk(dialog);
    });
}
