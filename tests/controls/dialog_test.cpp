/*
 * Checks how a dialog with the common button bar is left, how it starts help, and how a bitmap
 * button behaves. PlainDialog is the smallest dialog with a field, a button and the bar, and keys
 * are sent to its field. Help runs as a separate process that leaves its trace in a file, so the
 * tests poll that file. The bitmap button reports to a CommandLog.
 */
#include "command_log.h"
#include "controls/buttons.h"
#include "controls/dialog.h"
#include "controls/fields.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "core/texts.h"
#include "platform/resources.h"
#include "support/gui.h"
#include "support/home.h"

#include <QBoxLayout>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr int dialogId = 1;
constexpr int fieldId = 2;

// With a button before the bar, which must not get Enter.
struct PlainDialog : SQDialog {
    PlainDialog() : SQDialog(dialogId, nullptr)
    {
        // The layout belongs to the dialog and makes it the parent of the widgets added, so
        // nothing here needs a delete.
        auto* column = new QVBoxLayout(this);
        column->addWidget(new SQSpinField(fieldId, 0, 9, 1));
        column->addWidget(makePushButton(*this, 3, Text::mono));
        column->addWidget(new SQButtonBar(*this));
    }
};

std::string contentOf(const std::string& file)
{
    // A missing file reads as empty, so the content can be polled before the viewer has written
    // anything.
    const Bytes bytes = readFile(file).value_or(Bytes());
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(Dialog, OnlyOkAndEnterAccept)
{
    // Each case pairs a way to leave with whether it accepts. Closing the window without a button
    // counts as a refusal.
    const std::pair<std::function<void(QWidget&)>, bool> cases[] = {
        {[](QWidget& dialog) { click(dialog, SQButtonBar::ok); }, true},
        {[](QWidget& dialog) { pressKey(control(dialog, fieldId), Qt::Key_Return); }, true},
        {[](QWidget& dialog) { click(dialog, SQButtonBar::cancel); }, false},
        {[](QWidget& dialog) { pressKey(control(dialog, fieldId), Qt::Key_Escape); }, false},
        {[](QWidget& dialog) { dialog.close(); }, false}};
    for (const auto& [leave, accepted] : cases) {
        PlainDialog dialog;
        dialog.show();
        leave(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.isAccepted(), accepted);
    }
}

TEST(Dialog, HelpStartsTheViewerOnTheGuideOfTheLanguage)
{
    // The script stands in for the viewer and appends its arguments, so a second start adds a line
    // and the order of the starts can be seen.
    writeTestFile("view.exe", "#!/bin/sh\necho \"$@\" >> started\n");
    std::filesystem::permissions("view.exe", std::filesystem::perms::owner_all);
    PlainDialog dialog;
    dialog.show();
    click(dialog, SQButtonBar::help);
    EXPECT_TRUE(waitUntil([] { return contentOf("started") == "kv_en.hlp\n"; }));
    // The language changes while the dialog is open, so the guide must be looked up at each
    // request and not once when the dialog is made.
    selectLanguage(1);
    pressKey(control(dialog, fieldId), Qt::Key_F1);
    EXPECT_TRUE(waitUntil([] { return contentOf("started") == "kv_en.hlp\nkv_de.hlp\n"; }));
    EXPECT_TRUE(dialog.isVisible());
}

TEST(BitmapButton, ShowsItsPressedBitmapWhileHeldAndPostsItsNumber)
{
    CommandLog owner;
    SQBitmapButton button(owner, 17045);
    button.show();
    const auto shows = [&](int id) {
        const QImage face = button.icon().pixmap(button.iconSize()).toImage();
        // The expected bitmap takes the same way through a pixmap as the icon does, so a different
        // pixel format cannot make equal pictures differ.
        return face == QPixmap::fromImage(bitmap(id)).toImage();
    };
    const QPoint middle = button.rect().center();
    EXPECT_TRUE(shows(17045));
    sendMouse(button, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(shows(17047));
    sendMouse(button, QEvent::MouseButtonRelease, middle, Qt::LeftButton, {});
    EXPECT_TRUE(shows(17045));
    // One entry for the press and the release together: a click must not post twice.
    EXPECT_EQ(owner.take(), std::vector{17045});
    button.setFaces(17056, 17055);
    EXPECT_TRUE(shows(17056));
}
