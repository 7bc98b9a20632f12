/*
 * Checks how blocks of 32-bit words are applied to a plug-in's settings items and stored from
 * them, in a short and a long form, and that a copied description stands on its own. The fixture
 * links its items and groups by pointers into its own arrays, and the tests read the results back
 * through those arrays. A block holds a type and a value for each item in list order, and in the
 * long form also the item's extra words.
 */
#include "plugins/settings_values.h"
#include "spy_support.h"

#include <gtest/gtest.h>

namespace {

using Values = std::array<int, 3>;

// A number and a check box with extra words, an empty group, then a list. All hold -1.
class SettingsValues : public testing::Test {
protected:
    SettingsValues()
    {
        const int types[] = {SQ_ITEM_NUMBER, SQ_ITEM_CHECK_BOX, SQ_ITEM_LIST};
        for (int i = 0; i < 3; ++i) {
            items[i].id = 1 + i;
            items[i].type = types[i];
            items[i].value = -1;
            // The defaults 5, 6 and 7 differ from the starting -1, so a reset shows in every item.
            // The group ids 11 to 13 stay clear of the item ids 1 to 3.
            items[i].defaultValue = 5 + i;
            groups[i].id = 11 + i;
        }
        items[0].next = &items[1];
        items[1].flags = SQ_ITEM_HAS_EXTRA_WORDS;
        items[2].entries = entries;
        groups[0].firstItem = &items[0];
        groups[0].next = &groups[1];
        groups[1].next = &groups[2];
        groups[2].firstItem = &items[2];
        description.firstGroup = &groups[0];
    }

    Values values() const { return {items[0].value, items[1].value, items[2].value}; }

    char entries[2][SQ_LIST_ENTRY_SIZE] = {"Tea", ""};
    SQSettingsItem items[3]{};
    SQSettingsGroup groups[3]{};
    SQSettingsDescription description{};
};

TEST_F(SettingsValues, AnEntryAppliesWhenItIsWholeAndOfItsItemsType)
{
    using enum ValueForm;
    // A wrong type costs only its own entry: the 3 where a 2 belongs is stepped over as two words,
    // and the list still gets its 3. In the last case the check box needs ten extra words but only
    // two are left, so neither it nor the list is applied.
    const struct {
        ValueForm form;
        Bytes block;
        Values expected;
    } cases[] = {
        {shortForm, words({1, 40, 2, 1, 8, 3}), {40, 1, 3}},
        {shortForm, words({1, 40, 3, 1, 8, 3}), {40, -1, 3}},
        {shortForm, words({1, 40, 2}), {40, -1, -1}},
        {longForm, words({1, 40, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 3}), {40, 1, 3}},
        {longForm, words({1, 40, 3, 1, 8, 3}), {40, -1, 3}},
        {longForm, words({1, 40, 2, 1, 8, 3}), {40, -1, -1}},
    };
    for (const auto& [form, block, expected] : cases) {
        // Values left by the case before would hide an entry that was not applied.
        for (SQSettingsItem& item : items)
            item.value = -1;
        applyGuiValues(block, description, form);
        EXPECT_EQ(values(), expected) << testing::PrintToString(block);
    }
}

TEST_F(SettingsValues, BlocksHaveTheStoredLayout)
{
    resetToDefaults(description);
    items[1].extra[9] = 99;
    EXPECT_EQ(storeGuiValues(description, ValueForm::shortForm), words({1, 5, 2, 6, 8, 7}));
    EXPECT_EQ(storeGuiValues(description, ValueForm::longForm),
              words({1, 5, 2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99, 8, 7}));
}

TEST_F(SettingsValues, ACopySharesNothingWithThePlugin)
{
    SQDescriptionCopy copy(description, ValueForm::shortForm);
    resetToDefaults(copy.description());
    // The plug-in's text changes after the copy was made, so "Tea" below shows that the copy holds
    // its own entries.
    entries[0][0] = 'P';
    EXPECT_EQ(values(), (Values{-1, -1, -1}));
    EXPECT_EQ(copy.values(), words({1, 5, 2, 6, 8, 7}));
    EXPECT_STREQ(findItem(copy.description(), 3)->entries[0], "Tea");
    EXPECT_STREQ(findItem(copy.description(), 3)->entries[1], "");
    EXPECT_EQ(findGroup(copy.description(), 13)->firstItem, findItem(copy.description(), 3));
    EXPECT_NE(findGroup(copy.description(), 13), &groups[2]);
    EXPECT_FALSE(findItem(copy.description(), 13));
}

} // namespace
