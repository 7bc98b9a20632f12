/*
 * Builds Qt controls from a linked list of setting groups and writes what the user changes
 * straight back into that description. Each control that shows a value comes with a closure that
 * copies the value from its item to the widget, and applyValues runs these closures to refresh the
 * panel. Changes go the other way through changeValue, which stores the value, enables or disables
 * dependants and may post a command to the owner. The closures and the map refer to items by
 * address, so the description must stay in place while the panel is in use. The dialog puts one
 * panel above a bar of buttons.
 */
#include "controls/settings_panel.h"

#include "controls/buttons.h"
#include "controls/color_swatch.h"
#include "controls/direction_pad.h"
#include "controls/fields.h"
#include "controls/widgets.h"
#include "core/commands.h"
#include "core/record_bytes.h"
#include "platform/window_id.h"
#include "plugins/settings_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum {
    itemLabel = 50,
    settingsDialog = 30100,
    panelCanvas = 30101,
    okButton = 30103,
    cancelButton = 30104,
    defaultsButton = 30105,
    client = 30106,
    defaultsText = 17090,
};

// The length of -2147483648, the longest 32-bit value, so the lower bound in digitsOf cannot pass
// the upper one, which std::clamp forbids.
constexpr int longestNumber = 11;

template <std::size_t size>
QString textOf(const char (&field)[size])
{
    return QString::fromStdString(fieldText(field));
}

// Buttons and group boxes would take "&" for the mark of a shortcut.
template <std::size_t size>
QString captionOf(const char (&field)[size])
{
    return textOf(field).replace("&", "&&");
}

// A field that is too short for its range would cut the value.
int digitsOf(const SQSettingsItem& number)
{
    const auto length = [](int value) { return static_cast<int>(std::to_string(value).size()); };
    // For a range of -100 to 50 and digits 2, the lengths are 4 and 2, so the field gets 4.
    return std::clamp(number.digits, std::max(length(number.minimum), length(number.maximum)),
                      longestNumber);
}

QLabel* makeTextLabel(int id, const SQSettingsItem& item)
{
    QLabel* label = makeValueLabel(id);
    label->setText(textOf(item.label));
    return label;
}

QLabel* makeOptionalLabel(const SQSettingsItem& item)
{
    // An empty label gives null, which the layouts and enableItem take as a control without a
    // label.
    return item.label[0] ? makeTextLabel(itemLabel, item) : nullptr;
}

// Lets a description have no radio button of a group selected.
void showSelected(QAbstractButton& button, bool selected)
{
    // Without the blocker, showing a value would send toggled and come back as a change by the
    // user.
    const QSignalBlocker notTheUser(button);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so the property is
    // lifted while the state is set and then put back.
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(selected);
    button.setAutoExclusive(exclusive);
}

bool isHorizontal(const SQSettingsGroup& group)
{
    // Vertical wins when both flags are set and is also the layout when neither is.
    return (group.flags & SQ_GROUP_HORIZONTAL) && !(group.flags & SQ_GROUP_VERTICAL);
}

struct Row {
    QLabel* label;
    QWidget* control;
};

QLayout* sideBySide(const std::vector<Row>& rows)
{
    auto* line = new QHBoxLayout;
    for (const Row& row : rows) {
        if (row.label)
            line->addWidget(row.label);
        line->addWidget(row.control);
    }
    // Takes up the spare width, so the controls stay together at the start of the line.
    line->addStretch();
    return line;
}

// A control without a label spans both columns of the form.
QLayout* linedUp(const std::vector<Row>& rows)
{
    auto* form = new QFormLayout;
    for (const Row& row : rows) {
        if (row.label)
            form->addRow(row.label, row.control);
        else
            form->addRow(row.control);
    }
    return form;
}

} // namespace

SQModuleSettingsPanel::SQModuleSettingsPanel(SQCommandTarget& owner,
                                             SQSettingsDescription& description, int notifyCommand)
    : owner(owner), description(description), notifyCommand(notifyCommand)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    for (SQSettingsGroup* group = description.firstGroup; group; group = group->next)
        column->addWidget(makeGroupBox(*group));
    column->addStretch();
    // Has to come after the loop, because an item may have dependants in a later group, and
    // enableItem passes over items that have no control yet.
    applyValues();
}

void SQModuleSettingsPanel::applyValues()
{
    for (const auto& [item, control] : controls) {
        // Label items have no value and leave this empty; calling an empty std::function would
        // throw.
        if (control.showValue)
            control.showValue();
    }
    // Works from the values in the description, not from the widgets. When two items steer the
    // same dependant, the one visited later decides.
    for (const SQSettingsItem* item : itemsOf(description))
        applyDependencies(*item);
}

QWidget* SQModuleSettingsPanel::makeGroupBox(SQSettingsGroup& group)
{
    std::vector<Row> rows;
    for (SQSettingsItem* item = group.firstItem; item; item = item->next) {
        const Control control = makeControl(group, *item);
        // An item of an unknown type gets neither a row nor an entry in the map, and the rest of
        // the group is still built.
        if (!control.widget)
            continue;
        if (item->help[0] && item->type != SQ_ITEM_LABEL)
            setFlyOverHelp(*control.widget, textOf(item->help));
        controls[item] = control;
        rows.push_back({control.label, control.widget});
    }
    QWidget* box = group.caption[0] ? new QGroupBox(captionOf(group.caption)) : new QWidget;
    box->setLayout(isHorizontal(group) ? sideBySide(rows) : linedUp(rows));
    return withId(group.id, box);
}

auto SQModuleSettingsPanel::makeControl(SQSettingsGroup& group, SQSettingsItem& item) -> Control
{
    switch (item.type) {
    case SQ_ITEM_NUMBER: return makeNumber(item);
    case SQ_ITEM_CHECK_BOX: return makeSwitch(item);
    case SQ_ITEM_RADIO: return makeRadio(group, item);
    // The text label is the widget itself here, so the row has no second label and a dependency
    // greys the text through the widget.
    case SQ_ITEM_LABEL: return {makeTextLabel(item.id, item)};
    case SQ_ITEM_COLOR: return makeColor(item);
    case SQ_ITEM_DIRECTION: return makeDirection(item);
    case SQ_ITEM_LIST: return makeChoice(item);
    default: return {};
    }
}

auto SQModuleSettingsPanel::makeNumber(SQSettingsItem& item) -> Control
{
    auto* field = new SQSpinField(item.id, item.minimum, item.maximum, digitsOf(item));
    field->setChangeHandler([this, &item, field] { changeValue(item, field->value()); });
    return {field, [&item, field] { field->setValue(item.value); }, makeOptionalLabel(item)};
}

auto SQModuleSettingsPanel::makeSwitch(SQSettingsItem& item) -> Control
{
    auto* box = withId(item.id, new QCheckBox(captionOf(item.label)));
    connect(box, &QCheckBox::toggled, [this, &item](bool on) { changeValue(item, on); });
    return {box, [&item, box] { showSelected(*box, item.value != 0); }};
}

auto SQModuleSettingsPanel::makeRadio(SQSettingsGroup& group, SQSettingsItem& item) -> Control
{
    auto* radio = withId(item.id, new QRadioButton(captionOf(item.label)));
    // Only the button that goes on is handled, since chooseRadio clears the values of the others
    // itself.
    connect(radio, &QRadioButton::toggled, [this, &group, &item](bool on) {
        if (on)
            chooseRadio(group, item);
    });
    return {radio, [&item, radio] { showSelected(*radio, item.value != 0); }};
}

auto SQModuleSettingsPanel::makeColor(SQSettingsItem& item) -> Control
{
    // Stored as 0x00RRGGBB, the form that ofRgb takes apart again when the value is shown.
    const auto picked = [this, &item](SQColor color) { changeValue(item, color.rgb()); };
    auto* swatch = new SQColorSwatch(item.id, SQColorSwatch::Opens::onDoubleClick, picked);
    return {swatch, [&item, swatch] { swatch->setColor(SQColor::ofRgb(item.value)); }};
}

auto SQModuleSettingsPanel::makeDirection(SQSettingsItem& item) -> Control
{
    auto* pad = new SQDirectionPad(item.id, [this, &item](int way) { changeValue(item, way); });
    return {pad, [&item, pad] { pad->setDirection(item.value); }};
}

auto SQModuleSettingsPanel::makeChoice(SQSettingsItem& item) -> Control
{
    QComboBox* list = makeDropDown(item.id);
    // An entry with no text ends the list, and a null pointer gives an empty one.
    for (const auto* entry = item.entries; entry && (*entry)[0]; ++entry)
        list->addItem(textOf(*entry));
    // Qt sends activated only for a choice by the user, so setCurrentIndex below does not come
    // back as a change. Picking the same entry again does count as one.
    connect(list, &QComboBox::activated, [this, &item](int index) { changeValue(item, index); });
    return {list, [&item, list] { list->setCurrentIndex(item.value); }, makeOptionalLabel(item)};
}

// The value and its dependants are up to date before a command is posted, so the owner finds the
// new state. A radio button that asks the plug-in posts its own command in place of notifyCommand,
// even when that is 0, and chosenRadio tells the owner which button it was.
void SQModuleSettingsPanel::changeValue(SQSettingsItem& item, int value)
{
    item.value = value;
    applyDependencies(item);
    if (item.type == SQ_ITEM_RADIO && (item.flags & SQ_ITEM_ASKS_PLUGIN)) {
        chosenRadio = item.id;
        owner.postCommand(Command::settingRadioChosen);
    } else if (notifyCommand != 0) {
        owner.postCommand(notifyCommand);
    }
}

// Clears the other radio buttons of the group first and sets the chosen one last, so its
// dependencies have the final word. If A and B both enable item 7, going from A to B first
// disables 7 and then enables it again.
void SQModuleSettingsPanel::chooseRadio(SQSettingsGroup& group, SQSettingsItem& chosen)
{
    for (SQSettingsItem* other = group.firstItem; other; other = other->next) {
        if (other == &chosen || other->type != SQ_ITEM_RADIO || other->value == 0)
            continue;
        other->value = 0;
        controls.at(other).showValue();
        applyDependencies(*other);
    }
    changeValue(chosen, 1);
}

void SQModuleSettingsPanel::applyDependencies(const SQSettingsItem& item)
{
    const bool selectable = item.type == SQ_ITEM_CHECK_BOX || item.type == SQ_ITEM_RADIO;
    if (!selectable || !(item.flags & (SQ_ITEM_ENABLES_DEPENDANTS | SQ_ITEM_DISABLES_DEPENDANTS)))
        return;
    const bool selected = item.value != 0;
    // The enabling flag wins when both are set. A ticked check box with only the disabling flag
    // gives false here, and an unticked one gives true.
    const bool enabled = item.flags & SQ_ITEM_ENABLES_DEPENDANTS ? selected : !selected;
    for (const int id : item.dependants) {
        // Zero marks an unused place in the array; later places may still be filled.
        if (id == 0)
            continue;
        // Items are looked up before groups, so an item wins over a group with the same number.
        // For a group, each member is switched by itself.
        if (const SQSettingsItem* dependant = findItem(description, id)) {
            enableItem(*dependant, enabled);
        } else if (const SQSettingsGroup* group = findGroup(description, id)) {
            for (const SQSettingsItem* member = group->firstItem; member; member = member->next)
                enableItem(*member, enabled);
        }
    }
}

void SQModuleSettingsPanel::enableItem(const SQSettingsItem& item, bool enabled)
{
    // Misses for an item that makeGroupBox left out.
    const auto found = controls.find(&item);
    if (found == controls.end())
        return;
    found->second.widget->setEnabled(enabled);
    if (found->second.label)
        found->second.label->setEnabled(enabled);
}

SQModuleSettingsDialog::SQModuleSettingsDialog(QWidget* owner, SQSettingsDescription& description,
                                               bool withCancel)
    : SQDialog(settingsDialog, owner), description(description),
      panel(withId(panelCanvas, new SQModuleSettingsPanel(*this, description, 0)))
{
    setWindowTitle(textOf(description.title));
    SQButtonBar::Numbers numbers{settingsDialog, okButton};
    if (withCancel)
        numbers.cancel = cancelButton;
    auto* bar = new SQButtonBar(*this, numbers);
    // The button posts its id to this dialog, which brings the click to handleCommand.
    bar->addButton(makePushButton(*this, defaultsButton, defaultsText));

    auto* column = withId(client, new QVBoxLayout(this));
    column->addWidget(panel);
    column->addWidget(bar);
    centreOnDesktop();
}

bool SQModuleSettingsDialog::handleCommand(int command)
{
    if (command != defaultsButton)
        return SQDialog::handleCommand(command);
    resetToDefaults(description);
    // The reset changes only the description, so the controls have to be told to read it again.
    panel->applyValues();
    return true;
}
