/*
 * Works Qt's file dialog from the inside while open, save or openSeveral is waiting for it. Those
 * calls return only when the dialog is closed, so each test first sets up a WhenShown with the
 * steps, and a second one where a message box will follow. The steps type names or press keys, and
 * the test then checks the path returned. The default folder is shared by all file dialogs, so a
 * test that changes it must set it back.
 */
#include "controls/file_dialog.h"
#include "core/texts.h"
#include "support/gui.h"
#include "support/home.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

QLineEdit& nameField(QWidget& dialog)
{
    // This is the object name that Qt's own dialog gives the field, as are "listView" and
    // "treeView" below. A dialog of the desktop would not have them.
    return *dialog.findChild<QLineEdit*>("fileNameEdit");
}

void enterName(QWidget& dialog, const std::string& name)
{
    // Qt replaces the text of a name field that does not have the keyboard.
    dialog.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return nameField(dialog).hasFocus(); }));
    nameField(dialog).setText(QString::fromStdString(name));
    pressKey(nameField(dialog), Qt::Key_Return);
}

QStringList listedNames(QWidget& dialog)
{
    const auto& view = *dialog.findChild<QListView*>("listView");
    QStringList names;
    // The model covers the whole file system, so only the rows below the view's root belong to the
    // folder shown.
    for (int row = 0; row < view.model()->rowCount(view.rootIndex()); ++row)
        names << view.model()->index(row, 0, view.rootIndex()).data().toString();
    // The sort is case-sensitive and puts capitals first, which is why the test below expects
    // "B.KPF" before "a.kpf".
    names.sort();
    return names;
}

WhenShown answering(QMessageBox::StandardButton answer)
{
    return {Text::messageTitle, [answer](QWidget& box) {
                // The casts to a reference throw if another kind of window turns up under this
                // title, so a wrong window does not pass unnoticed.
                pressKey(*dynamic_cast<QMessageBox&>(box).button(answer), Qt::Key_Space);
            }};
}

const SQFileDialog fileDialog(nullptr);

} // namespace

TEST(FileDialog, ListsAFolderByItsMaskIgnoringCase)
{
    for (const char* name : {"films/a.kpf", "films/B.KPF", "films/c.txt"})
        writeTestFile(name, "x");
    const WhenShown steps(SQFileDialog::id, [](QWidget& dialog) {
        // Qt reads folders in the background, so the list may still be empty when the dialog
        // appears.
        EXPECT_TRUE(waitUntil([&] {
            return listedNames(dialog) == QStringList{"B.KPF", "a.kpf"};
        }));
        enterName(dialog, "B.KPF");
    });
    EXPECT_EQ(fileDialog.open(absolutePath("films/*.kpf")), absolutePath("films/B.KPF"));
}

TEST(FileDialog, StartsInTheDefaultFolderWithoutOneOfItsOwnAndGivesNothingWhenCancelled)
{
    fs::create_directories("projects");
    // A name without a folder starts in the default folder, and so does one whose folder does not
    // exist. If the default folder is empty or missing, the current directory is used.
    const struct {
        std::string defaultFolder;
        std::string initialName;
        fs::path start;
    } cases[] = {
        {"", "film.mp4", fs::current_path()}, // where the program was started
        {absolutePath("projects/"), "film.mp4", absolutePath("projects")},
        {absolutePath("gone/"), "film.mp4", fs::current_path()},
        {absolutePath("projects/"), absolutePath("gone/film.mp4"), absolutePath("projects")},
    };
    for (const auto& each : cases) {
        SQFileDialog::setDefaultFolder(each.defaultFolder);
        const WhenShown steps(SQFileDialog::id, [&](QWidget& dialog) {
            EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).directory().absolutePath().toStdString(),
                      each.start.string());
            // The name field keeps only the file name, even where the initial name came with a
            // folder.
            EXPECT_EQ(nameField(dialog).text(), "film.mp4");
            pressKey(dialog, Qt::Key_Escape);
        });
        // Escape closes the dialog, and save then returns an empty result.
        EXPECT_FALSE(fileDialog.save(each.initialName, SQFileDialog::Replacing::askFirst));
    }
    // The setting is static and would otherwise reach the tests that follow.
    SQFileDialog::setDefaultFolder("");
}

TEST(FileDialog, ShowsSizeTypeAndDateUncut)
{
    writeTestFile("shown/a film with a longer name.mp4", std::string(35000, 'x'));
    const WhenShown steps(SQFileDialog::id, [](QWidget& dialog) {
        dynamic_cast<QFileDialog&>(dialog).setViewMode(QFileDialog::Detail);
        // The tree view hides the width its rows ask for; the item view tells it.
        QAbstractItemView& details = *dialog.findChild<QTreeView*>("treeView");
        const QHeaderView& header = *dynamic_cast<QTreeView&>(details).header();
        ASSERT_TRUE(waitUntil([&] { return listedNames(dialog).size() == 1; }));
        // The columns may get their widths only after the rows have arrived, so this is polled as
        // well.
        ASSERT_TRUE(waitUntil([&] {
            bool uncut = true;
            // Column 0 is the name, which may be cut. The columns after it must be as wide as
            // their longest entry asks for.
            for (int column = 1; column < header.count(); ++column)
                uncut = uncut && header.sectionSize(column) >= details.sizeHintForColumn(column);
            return uncut;
        }));
        pressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(fileDialog.open(absolutePath("shown/")));
}

TEST(FileDialog, TakesSeveralFilesButRefusesOneTooLongToStore)
{
    // Folder, slash and long name make 301 characters even before the current directory is put in
    // front. With "a" or "b" it is only 202.
    const std::string folder = std::string(200, 'd') + '/';
    const std::string longName(100, 'n');
    for (const std::string& name : {std::string("a"), std::string("b"), longName})
        writeTestFile(folder + name, "x");
    // Set up before the dialog opens, since the notice comes up while the steps are still entering
    // the names.
    const WhenShown notice = answering(QMessageBox::Ok);
    const WhenShown steps(SQFileDialog::id, [&](QWidget& dialog) {
        // Qt reads several names from one field if each is in quotes. The long one stands in the
        // middle, so the name after it must still be taken.
        enterName(dialog, "\"a\" \"" + longName + "\" \"b\"");
    });
    EXPECT_EQ(fileDialog.openSeveral(absolutePath(folder)),
              (std::vector{absolutePath(folder + "a"), absolutePath(folder + "b")}));
}

TEST(FileDialog, AsksBeforeReplacingUnlessTheCallerDoes)
{
    const std::string taken = absolutePath("taken.kpf");
    writeTestFile(taken, "x");
    {
        const WhenShown steps(SQFileDialog::id, [&](QWidget& dialog) {
            // After No the dialog has to stay open, so the same name can be entered again. Yes
            // then closes it.
            for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
                EXPECT_TRUE(dialog.isVisible());
                // Made anew in each round, so each question gets the answer of its own round.
                const WhenShown question = answering(answer);
                enterName(dialog, taken);
            }
        });
        EXPECT_EQ(fileDialog.save({}, SQFileDialog::Replacing::askFirst), taken);
    }
    // No answer is set up here, so a question would have nobody to close it. The name is already
    // in the field from the call, and Enter takes it.
    const WhenShown steps(SQFileDialog::id,
                          [](QWidget& dialog) { pressKey(nameField(dialog), Qt::Key_Return); });
    EXPECT_EQ(fileDialog.save(taken, SQFileDialog::Replacing::callerAsks), taken);
}
