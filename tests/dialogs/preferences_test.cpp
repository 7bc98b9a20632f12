/*
 * Fills in the preferences dialog through its controls and checks what reaches the project
 * settings, the background colour and the stored language. After OK or Cancel a test calls apply,
 * whose result tells whether the project settings have changed, and then inspects settingsCopy.
 * changeEverything makes the same edits for the OK and the Cancel test, so the two differ only in
 * the button. Several inputs lie outside their range on purpose.
 */
#include "controls/buttons.h"
#include "controls/color_picker.h"
#include "core/globals.h"
#include "core/record_bytes.h"
#include "dialogs/preferences_dialog.h"
#include "support/gui.h"

#include <QComboBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

enum {
    extraTracks = 18006,
    frameRate = 18008,
    notebook = 18009,
    width = 18013,
    height = 18015,
    undoDepth = 18018,
    importList = 18024,
    background = 18029,
    plainTracks = 18032,
    german = 18038,
};

void turnTo(QWidget& dialog, int id)
{
    QWidget& wanted = control(dialog, id);
    auto& pages = control<QTabWidget>(dialog, notebook);
    // Ctrl+Tab goes to the next page. The limit of one turn per page ends the search when the
    // control is on none of them.
    for (int turns = 0; turns < pages.count() && !wanted.isVisible(); ++turns)
        pressKey(pages, Qt::Key_Tab, Qt::ControlModifier);
    // A failure here leaves only this function, not the test that called it.
    ASSERT_TRUE(wanted.isVisible()) << id;
}

void pickBlue(QWidget& dialog, const QString& blue)
{
    turnTo(dialog, background);
    // The steps are set up before the double click, because the picker appears while that is being
    // handled. Only blue is typed, so red and green keep their values.
    const WhenShown picking(SQColorPicker::id, [&](QWidget& picker) {
        typeInto(picker, 18407, blue);
        click(picker, 18410);
    });
    doubleClick(control(dialog, background));
}

void changeEverything(QWidget& dialog)
{
    typeInto(dialog, extraTracks, "99");
    typeInto(dialog, frameRate, "25");
    typeInto(dialog, width, "5");
    typeInto(dialog, height, "720");
    pickBlue(dialog, "7");
    turnTo(dialog, undoDepth);
    typeInto(dialog, undoDepth, "");
    for (const int button : {plainTracks, german}) {
        turnTo(dialog, button);
        click(dialog, button);
    }
}

} // namespace

TEST(Preferences, OkTakesEveryValueWithinItsRange)
{
    SQPreferencesDialog dialog(nullptr, newProjectSettings(), {});
    dialog.show();
    changeEverything(dialog);
    // The picked colour stays inside the dialog until that is confirmed.
    EXPECT_EQ(backgroundColor.load(), Colors::projectDefault);
    click(dialog, SQButtonBar::ok);
    EXPECT_TRUE(dialog.apply());

    SQProjectSettings expected = newProjectSettings();
    // The typed 99 is cut to 96, the width 5 is raised to 10 and the empty undo depth becomes 1,
    // while 25 and 720 are taken as they are.
    expected.extraTracks = 96;
    expected.frameRate = 25;
    expected.pictureWidth = 10;
    expected.pictureHeight = 720;
    expected.backgroundBlue = 7;
    expected.undoDepth = 1;
    expected.plainTracks = 1;
    // Comparing the whole record also catches a change to a setting that the test did not touch.
    EXPECT_TRUE(sameBytes(dialog.settingsCopy, expected));
    EXPECT_EQ(backgroundColor.load().rgb(), 0xFFFF07);
    EXPECT_EQ(appProfile.value("Language"), "1");
}

TEST(Preferences, CancelLeavesEverything)
{
    SQPreferencesDialog dialog(nullptr, newProjectSettings(), {});
    dialog.show();
    changeEverything(dialog);
    click(dialog, SQButtonBar::cancel);
    EXPECT_FALSE(dialog.apply());
    EXPECT_TRUE(sameBytes(dialog.settingsCopy, newProjectSettings()));
    EXPECT_EQ(backgroundColor.load(), Colors::projectDefault);
    EXPECT_FALSE(appProfile.value("Language"));
}

TEST(Preferences, LanguageSameColourAndSameImportAreNoChange)
{
    appProfile.setValue("Language", "2");
    SQProjectSettings settings = newProjectSettings();
    // The capitals differ from the spelling of the file, imports/ImpKorva.dll. A mere difference
    // in case must not count as another import.
    std::strcpy(settings.preferredImport, "IMPORTS\\IMPKORVA.DLL");
    SQPreferencesDialog dialog(nullptr, settings, scanPlugins().importExportList);
    dialog.show();
    pickBlue(dialog, "238");
    click(dialog, SQButtonBar::ok);
    // The language changes from "2" to "1" here, yet the result stays false, since the language is
    // not part of the project settings.
    EXPECT_FALSE(dialog.apply());
    EXPECT_EQ(appProfile.value("Language"), "1");
}

TEST(Preferences, FractionalRateBecomesWhole)
{
    SQProjectSettings settings = newProjectSettings();
    settings.frameRate = 29.97;
    SQPreferencesDialog dialog(nullptr, settings, {});
    dialog.show();
    click(dialog, SQButtonBar::ok);
    EXPECT_TRUE(dialog.apply());
    // The fraction is cut off and not rounded, which would give 30. OK alone does this and counts
    // as a change, although nobody has touched the field.
    EXPECT_EQ(double{dialog.settingsCopy.frameRate}, 29.0);
}

TEST(Preferences, ImportListOffersThePluginsThatOpenFiles)
{
    // It has the name of the library that it is a copy of.
    std::filesystem::copy_file("imports/ImpKorva.dll", "imports/ImpZwin.dll");
    // Two of the five can be offered, ImpKorva and ImpZwin: impvarel generates its clips instead
    // of opening files, ExpGif exports, and ImpGone is not to be found.
    const SQModuleList modules = {{"imports\\ImpKorva.dll", 0},
                                  {"imports\\impvarel.dll", 0},
                                  {"imports\\ImpGone.dll", 0},
                                  {"imports\\ImpZwin.dll", 0},
                                  {"exports\\ExpGif.dll", 1}};
    scanPlugins();
    SQPreferencesDialog dialog(nullptr, newProjectSettings(), modules);
    dialog.show();
    turnTo(dialog, importList);
    EXPECT_EQ(control<QComboBox>(dialog, importList).count(), 2);
    chooseEntry(dialog, importList, 1);
    click(dialog, SQButtonBar::ok);
    EXPECT_TRUE(dialog.apply());
    EXPECT_EQ(fieldText(dialog.settingsCopy.preferredImport), "imports\\ImpZwin.dll");

    // Both entries have the same module name, so the choice can only be found again by its file
    // name. A search by module name would stop at entry 0.
    const SQPreferencesDialog again(nullptr, dialog.settingsCopy, modules);
    EXPECT_EQ(control<QComboBox>(again, importList).currentIndex(), 1);
}
