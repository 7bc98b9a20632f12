/*
 * Checks the text lookup that plug-ins use: one call loads a file, finds a text by number or frees
 * the file, depending on its first argument. One file is held at a time, and a failed load drops
 * the previous one.
 */
#include "plugins/locale_service.h"
#include "support/home.h"

#include <gtest/gtest.h>

namespace {

// Takes the name by value because the service wants a writable buffer.
void load(std::string name)
{
    localeString(SQ_LOCALE_LOAD, name.data());
}

std::string lookUp(int id)
{
    // Filled with question marks, so a missing terminator would show up in the text.
    std::vector<char> buffer(SQ_LOCALE_TEXT_SIZE, '?');
    return localeString(id, buffer.data());
}

TEST(LocaleService, FindsATextByItsNumber)
{
    std::string tooLong;
    for (int letter = 0; letter < 200; ++letter)
        tooLong += "ä";
    writeTestFile("locales/texts.txt", "Texts of 3 kinds\r\n12: Soft edge\r\n7:Hard\n15: A\tB\n"
                                       "4294967305: Huge\n20: \n21: Ratio 16: wide\n22: " +
                                           tooLong + "\n3: Late\n30:");
    load("TEXTS.txt");
    const std::pair<int, std::string> cases[] = {
        {12, "Soft edge"},
        {7, "ard"},
        {15, "A"},
        {5, "STRING-ID NOT FOUND!"},
        {9, "STRING-ID NOT FOUND!"}, // the huge number must not wrap to it
        {0, "STRING-ID NOT FOUND!"},
        {20, ""},
        {16, "wide"},
        {22, tooLong.substr(0, 254)},
        {3, "Late"},
        {30, ""},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(lookUp(id), text) << id;
}

TEST(LocaleService, HoldsOneFileUntilItIsFreedOrALoadFails)
{
    writeTestFile("locales/a.txt", "1: One");
    writeTestFile("locales/b.txt", "1: Eins");
    load("a.txt");
    load("b.txt");
    EXPECT_EQ(lookUp(1), "Eins");
    load("missing.txt");
    EXPECT_EQ(lookUp(1), "LOCALE-FILE NOT FOUND!");
    load("a.txt");
    localeString(SQ_LOCALE_FREE, nullptr);
    EXPECT_EQ(lookUp(1), "LOCALE-FILE NOT FOUND!");
}

} // namespace
