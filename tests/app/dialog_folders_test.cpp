/*
 * Opens the program's file dialogs from the menu, the insert button and the export dialog, and
 * compares the folder each one starts in with the folder expected. A StartFolder is set up before
 * the action that brings up the dialog; while the dialog shows, it notes the directory and
 * cancels, so the result can be read as soon as the action returns. The working directory is state
 * shared by the whole process, so StartedFrom changes it before an Editor exists and enters the
 * program folder again at the end.
 */
#include "controls/buttons.h"
#include "output/export_dialog.h"
#include "platform/paths.h"
#include "support/editor/editor.h"
#include "support/home.h"
#include "support/media.h"

#include <QFileDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The folder in which the next file dialog starts, which is then cancelled.
class StartFolder {
public:
    StartFolder()
        : dialog(Window::fileDialog, [this](QWidget& window) {
              folder = dynamic_cast<QFileDialog&>(window).directory().absolutePath().toStdString();
              pressEscape(window);
          })
    {
    }

    std::string folder;

private:
    // Declared after folder, so the string that the handler writes to is built before the handler
    // is set up and destroyed after it.
    const WhenShown dialog;
};

// As if the program had been started from the folder: it enters the program folder from there.
class StartedFrom {
public:
    explicit StartedFrom(const fs::path& folder)
    {
        fs::create_directories(folder);
        fs::current_path(folder);
        EXPECT_TRUE(enterProgramFolder());
    }

    // This second call is made from the program folder, so the folder given to the constructor is
    // no longer the one last entered from.
    ~StartedFrom() { enterProgramFolder(); }
};

// Makes a relative name comparable with the absolute path of a dialog, with symbolic links
// resolved. The folder must exist, or fs::canonical throws.
std::string canonical(const std::string& folder)
{
    return fs::canonical(folder).string();
}

} // namespace

TEST(FileDialogs, StartInTheFolderTheProgramWasStartedFromUntilTheProjectHasOne)
{
    const StartedFrom films("films");
    Editor editor;
    {
        const StartFolder open;
        editor.chooseItem(Item::open);
        EXPECT_EQ(open.folder, canonical("films"));
    }
    // The name as a newcomer types it.
    const WhenShown dialog(Window::fileDialog, [](QWidget& window) {
        window.activateWindow();
        auto& field = *window.findChild<QLineEdit*>("fileNameEdit");
        field.setFocus();
        ASSERT_TRUE(waitUntil([&] { return field.hasFocus(); }));
        // The name carries no folder, so the file can land in films only if the dialog's own
        // folder is used for writing too.
        field.setText("first.kpf");
        pressKey(field, Qt::Key_Return);
    });
    editor.chooseItem(Item::saveAs);
    EXPECT_TRUE(fs::exists("films/first.kpf"));
}

TEST(FileDialogs, StartBesideTheOpenProject)
{
    const StartedFrom here(".");
    fs::create_directories("projects/first");
    Editor editor;
    fs::create_directories("media");
    editor.insert(makeVideo("media/film.mkv"), {"Va", 0});
    editor.saveAs("projects/first/a.kpf");

    const auto folderOf = [&](int item, const std::function<void()>& then = {}) {
        const StartFolder dialog;
        editor.chooseItem(item);
        if (then)
            then();
        return dialog.folder;
    };
    EXPECT_EQ(folderOf(Item::open), canonical("projects/first"));
    EXPECT_EQ(folderOf(Item::saveAs), canonical("projects/first"));
    {
        const StartFolder insert; // where the last inserted file was
        click(editor.window, Button::insertMedia);
        EXPECT_EQ(insert.folder, canonical("media"));
    }
    std::string exportFolder;
    {
        const WhenShown exportDialog(SQExportDialog::frame, [&](QWidget& window) {
            // Clicking OK opens a file chooser on top of the export dialog. Cancelling the chooser
            // leads back to the export dialog, which needs an Escape of its own. The folder is
            // copied out because chooser ends with this handler.
            const StartFolder chooser;
            click(window, SQButtonBar::ok);
            exportFolder = chooser.folder;
            pressEscape(window);
        });
        editor.chooseItem(Item::exportProject);
    }
    EXPECT_EQ(exportFolder, canonical("projects/first"));

    // A new project has no folder of its own; an opened one has its file's.
    {
        const WhenShown profiles(Window::profiles, pressEscape);
        editor.chooseItem(Item::newProject);
    }
    EXPECT_EQ(folderOf(Item::saveAs), canonical("."));
    {
        const WhenShown dialog(Window::fileDialog, chooseFile("projects/first/a.kpf"));
        editor.chooseItem(Item::open);
    }
    EXPECT_EQ(folderOf(Item::saveAs), canonical("projects/first"));
}
