/*
 * Runs a settings panel and its dialog on a description built by hand and checks that the
 * controls, the description and the commands sent to the owner agree. The fixture links its items
 * into two groups by plain pointers, so the description is valid only as long as the fixture.
 * Input goes to controls found by their id. Its effect is read from the item values, which are
 * changed in place, and from the owner's log, which take() hands over and empties.
 */
#include "command_log.h"
#include "controls/color_patch.h"
#include "controls/color_picker.h"
#include "controls/fields.h"
#include "controls/settings_panel.h"
#include "core/commands.h"
#include "support/gui.h"
#include "support/home.h"

#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The ids double as indexes into item, so they start at 1 and item[0] stays unused. values() lists
// the items in this order.
enum { number = 1, box, firstRadio, secondRadio, askingRadio, odd, color, direction, list };
enum { upperGroup = 20, lowerGroup };
enum { ok = 30103, cancel = 30104, defaults = 30105 };

constexpr char entries[][SQ_LIST_ENTRY_SIZE] = {"One", "Two", "Three", ""};

// One item of each type. The check box enables the lower group; the first radio button disables
// the number.
class SettingsPanel : public testing::Test {
protected:
    SettingsPanel()
    {
        define(number, SQ_ITEM_NUMBER, 150).maximum = 200;
        item[number].minimum = -5;
        item[number].digits = 2;
        // Only the second slot is filled. The first stays zero, so the search for dependants must
        // not stop at an empty slot.
        define(box, SQ_ITEM_CHECK_BOX, 1, SQ_ITEM_ENABLES_DEPENDANTS).dependants[1] = lowerGroup;
        define(firstRadio, SQ_ITEM_RADIO, 0, SQ_ITEM_DISABLES_DEPENDANTS).dependants[0] = number;
        define(secondRadio, SQ_ITEM_RADIO, 1);
        define(askingRadio, SQ_ITEM_RADIO, 0, SQ_ITEM_ASKS_PLUGIN);
        // No control is made for type 7, and the item has to keep its 42. It also ends the chain
        // of the upper group.
        define(odd, 7, 42).next = nullptr;
        define(color, SQ_ITEM_COLOR, 0x102030);
        define(direction, SQ_ITEM_DIRECTION, 7);
        define(list, SQ_ITEM_LIST, 1).entries = entries;
        // define() has linked this item to the place past the end of the array, so the chain must
        // be cut here.
        item[list].next = nullptr;
        // Only the address of lower is taken, so it may be filled afterwards.
        upper = {upperGroup, SQ_GROUP_VERTICAL, "Upper", &lower, &item[number], nullptr, 0};
        lower = {lowerGroup, SQ_GROUP_HORIZONTAL, "", nullptr, &item[color], nullptr, 0};
        description = {"Probe", "probe.set", &upper, 0};
    }

    // Links the item to its neighbour in the array; the last item of a group needs its next reset
    // afterwards. The value becomes the default as well, so an untouched fixture is already at its
    // defaults.
    SQSettingsItem& define(int id, int type, int value, std::uint32_t flags = 0)
    {
        item[id].id = id;
        item[id].type = type;
        item[id].flags = flags;
        item[id].value = item[id].defaultValue = value;
        item[id].next = &item[id] + 1;
        std::strcpy(item[id].label, "Label");
        return item[id];
    }

    std::vector<int> values() const
    {
        std::vector<int> all;
        for (int id = number; id <= list; ++id)
            all.push_back(item[id].value);
        return all;
    }

    static bool isChecked(const QWidget& panel, int id)
    {
        return control<QAbstractButton>(panel, id).isChecked();
    }

    SQSettingsItem item[list + 1]{};
    SQSettingsGroup upper;
    SQSettingsGroup lower;
    SQSettingsDescription description;
    CommandLog owner;
};

} // namespace

TEST_F(SettingsPanel, ShowsTheClipsValuesAndNotTheSettingsFiles)
{
    // The file holds 9 for the number, while the panel must show the 150 of the description.
    writeTestFile("probe.set", Bytes{SQ_ITEM_NUMBER, 0, 0, 0, 9, 0, 0, 0});
    const std::vector<int> before = values();
    const SQModuleSettingsPanel panel(owner, description, Command::settingChanged);
    settle();
    EXPECT_EQ(control<SQSpinField>(panel, number).value(), 150);
    EXPECT_TRUE(isChecked(panel, box) && isChecked(panel, secondRadio) && isChecked(panel, 507));
    EXPECT_EQ(control<SQColorPatch>(panel, color).color().rgb(), 0x102030);
    EXPECT_EQ(control<QComboBox>(panel, list).currentText(), "Two");
    EXPECT_THROW(control(panel, odd), std::runtime_error);
    EXPECT_EQ(values(), before);
    // Filling the controls must not be reported as a change.
    EXPECT_TRUE(owner.take().empty());
}

TEST_F(SettingsPanel, EveryChangeReachesTheDescriptionAndTheOwner)
{
    SQModuleSettingsPanel panel(owner, description, Command::settingChanged);
    panel.show();
    typeInto(panel, number, "999");
    // Typing three digits counts as three changes, and 999 ends up at the maximum of 200.
    EXPECT_EQ(owner.take().size(), 3u);
    click(panel, 506);
    chooseEntry(panel, list, 2);
    {
        // This has to be in place before the double click that opens the picker. Typing 255
        // replaces the middle byte alone, so 0x102030 becomes 0x10FF30.
        const WhenShown picking(SQColorPicker::id, [](QWidget& picker) {
            typeInto(picker, 18406, "255");
            click(picker, 18410);
        });
        doubleClick(control(panel, color));
    }
    // Two values change here, as secondRadio falls to 0, but only one command is sent.
    click(panel, firstRadio);
    click(panel, box);
    EXPECT_EQ(values(), (std::vector{200, 0, 1, 0, 0, 42, 0x10FF30, 8, 2}));
    // One command each for the direction, the list, the colour, the radio button and the check
    // box.
    EXPECT_EQ(owner.take(), std::vector<int>(5, Command::settingChanged));

    click(panel, askingRadio);
    // A button that asks the plug-in sends this command in place of settingChanged, and
    // chosenRadio tells which button it was. The button chosen before is still cleared.
    EXPECT_EQ(owner.take(), std::vector<int>{Command::settingRadioChosen});
    EXPECT_EQ(panel.chosenRadio, askingRadio);
    EXPECT_EQ(item[firstRadio].value, 0);
}

TEST_F(SettingsPanel, DependantsFollowTheirCheckBoxOrRadioButton)
{
    // Cleared before the panel is built, because the dependants must be right from the start and
    // not just after a click.
    item[box].value = 0;
    // With a command of 0 the owner is told nothing, though the controls work as usual.
    SQModuleSettingsPanel panel(owner, description, 0);
    panel.show();
    const auto enabled = [&] {
        std::vector<int> ids{number, color, direction, list};
        std::erase_if(ids, [&](int id) { return !control(panel, id).isEnabled(); });
        return ids;
    };
    // The number is enabled because firstRadio, which would disable it, is not chosen.
    EXPECT_EQ(enabled(), std::vector<int>{number});
    click(panel, box);
    click(panel, firstRadio);
    EXPECT_EQ(enabled(), (std::vector<int>{color, direction, list}));
    click(panel, secondRadio);
    EXPECT_EQ(enabled().size(), 4u);
    EXPECT_TRUE(owner.take().empty());
}

TEST_F(SettingsPanel, DialogRestoresTheDefaultsAtOnce)
{
    const std::vector<int> initial = values();
    SQModuleSettingsDialog dialog(nullptr, description, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Probe");
    typeInto(dialog, number, "3");
    click(dialog, firstRadio);
    click(dialog, defaults);
    // The defaults reach the description without a click on ok.
    EXPECT_EQ(values(), initial);
    EXPECT_EQ(control<SQSpinField>(dialog, number).value(), 150);
    // Restoring the radio buttons must also lift the lock that firstRadio put on the number.
    EXPECT_TRUE(control(dialog, number).isEnabled() && !isChecked(dialog, firstRadio));
    click(dialog, cancel);
    EXPECT_FALSE(dialog.isVisible() || dialog.isAccepted());
}

TEST_F(SettingsPanel, DialogMayHaveNeitherCancelNorGroups)
{
    description.firstGroup = nullptr;
    // The last argument decides whether there is a cancel button.
    SQModuleSettingsDialog dialog(nullptr, description, false);
    dialog.show();
    EXPECT_THROW(control(dialog, cancel), std::runtime_error);
    click(dialog, ok);
    EXPECT_TRUE(dialog.isAccepted());
}
