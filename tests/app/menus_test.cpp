/*
 * Starts an editor in English and then in German and compares the key names at the right of four
 * menu items with those expected. For German it then goes through all actions of the menu bar,
 * looking for English key names left over. The language and Qt's own texts have to be set before
 * the editor is built.
 */
#include "app/menus.h"
#include "app/qt_texts.h"
#include "core/globals.h"
#include "support/editor/editor.h"
#include "support/media.h"

#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// What a menu shows at the right of an item: the text after a tab, else the shortcut's name.
QString shownKeys(const QAction& item)
{
    // A tab in the text wins over the shortcut, since that is what the menu would draw.
    if (const auto tab = item.text().indexOf('\t'); tab >= 0)
        return item.text().mid(tab + 1);
    return item.shortcut().toString(QKeySequence::NativeText);
}

} // namespace

TEST(Menus, NameTheirKeysInTheProgramsLanguage)
{
    const QStringList englishNames = {"Ctrl",   "Shift",  "Alt",       "Meta",  "Del",  "Delete",
                                      "Ins",    "Insert", "Backspace", "Home",  "End",  "PgUp",
                                      "PgDown", "Return", "Enter",     "Space", "Left", "Right",
                                      "Up",     "Down",   "Tab"};
    const struct {
        int language;
        std::string undo, redo, cut, remove;
    } cases[] = {
        {SQ_LANGUAGE_ENGLISH, "Ctrl+Z", "Ctrl+Y", "Ctrl+X", "Del"},
        {SQ_LANGUAGE_GERMAN, "Strg+Z", "Strg+Y", "Strg+X", "Entf"},
    };
    for (const auto& each : cases) {
        selectLanguage(each.language);
        // Kept until the end of the round and declared before the editor, so Qt's texts outlast
        // the window. English needs none and gets null.
        const auto qtTexts = installQtTexts(each.language);
        ASSERT_EQ(qtTexts != nullptr, each.language == SQ_LANGUAGE_GERMAN);
        Editor editor;
        editor.insert(makeVideo("film.mkv"), {"Va", 0});
        ASSERT_TRUE(editor.isEnabled(Item::undo)); // its text now names the step

        const QMenuBar& bar = *editor.window.menuBar();
        EXPECT_EQ(shownKeys(findItem(bar, Item::undo)).toStdString(), each.undo);
        EXPECT_EQ(shownKeys(findItem(bar, Item::redo)).toStdString(), each.redo);
        EXPECT_EQ(shownKeys(findItem(bar, Item::cut)).toStdString(), each.cut);
        EXPECT_EQ(shownKeys(findItem(bar, Item::remove)).toStdString(), each.remove);
        if (each.language != SQ_LANGUAGE_GERMAN)
            continue;
        for (const QAction* item : bar.findChildren<QAction*>()) {
            // "Strg+Z" is split into "Strg" and "Z" and each part is compared whole, so a letter
            // inside a longer name does not count. Items without keys give no parts.
            for (const QString& key : shownKeys(*item).split('+', Qt::SkipEmptyParts))
                EXPECT_FALSE(englishNames.contains(key)) << item->text().toStdString();
        }
    }
}
