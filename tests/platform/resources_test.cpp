/*
 * Checks the resource tables, menus and bitmaps against each other without opening a window. The
 * English table drives the comparison and the German one is a copy that shrinks with it, so
 * whatever is left over exists in German alone. Any line sent to the trace listener while a table
 * or bitmap is being read counts as a failure too.
 */
#include "platform/resources.h"
#include "platform/trace.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(Resources, BothLanguagesHaveEveryNumberOnce)
{
    setTraceListener([](std::string_view line) { ADD_FAILURE() << line; });
    const auto english = readResourceTable("engres");
    auto german = readResourceTable("gerres");
    ASSERT_FALSE(english.empty());
    for (const auto& [id, line] : english) {
        EXPECT_TRUE(german.contains(id)) << id;
        // Both texts need the same number of percent signs, because a translation that drops a
        // placeholder would no longer match its arguments. For a missing number the index operator
        // adds an empty entry, which the erase below takes out again.
        EXPECT_EQ(german[id].count('%'), line.count('%')) << id;
        german.erase(id);
    }
    // The streamed part is evaluated only on failure, so begin() is not dereferenced on an empty
    // table.
    EXPECT_TRUE(german.empty()) << german.begin()->first;
}

TEST(Resources, BothLanguagesHaveTheSameMenus)
{
    const auto structure = [](const char* library, const char* menu) {
        setLanguageLibrary(library);
        // Cuts the caption after a five-digit number up to the next bar or line end, so "17001
        // Open|" becomes "17001|" and only numbers and layout are compared.
        return languageFile(menu).remove(QRegularExpression("(?<=\\d{5}) [^|\n]*")).toStdString();
    };
    for (const char* menu : {"17000.menu", "17800.menu", "17850.menu"}) {
        // Without this check two unreadable menus would both be empty and pass as equal.
        EXPECT_NE(structure("engres", menu), "");
        EXPECT_EQ(structure("engres", menu), structure("gerres", menu));
    }
}

TEST(Resources, EveryBitmapShowsSomething)
{
    setTraceListener([](std::string_view line) { ADD_FAILURE() << line; });
    for (const auto& [id, file] : readResourceTable("KVRESRCE")) {
        const QImage picture = bitmap(id);
        // The copy has the same size and format, so the comparison rests on pixels alone. Filling
        // it detaches it and leaves the picture unchanged.
        QImage blank = picture;
        blank.fill(Qt::transparent);
        EXPECT_NE(picture, blank) << file.toStdString();
    }
}
