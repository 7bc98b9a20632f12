/*
 * Builds the buttons of dialogs and tool bars, which report a click by posting a number to a
 * command target. SQButtonBar keeps the command apart from the window number, so dialogs with
 * numbers of their own still receive the common commands. SQBitmapButton uses one number for its
 * bitmap, help text and command, and swaps its picture as it is pressed and released.
 */
#include "controls/buttons.h"

#include "controls/widgets.h"
#include "core/texts.h"
#include "platform/resources.h"
#include "platform/window_id.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The bitmap that a button shows while it is held, by the button's number.
int pressedBitmapOf(int id)
{
    static const std::map<int, int> pressedBitmaps = {
        {601, 609},     {3270, 3285},   {3271, 3286},   {3272, 3287},   {3273, 3288},
        {3274, 3289},   {3275, 3290},   {3277, 3279},   {3280, 3281},   {3282, 3284},
        {3294, 3295},   {3296, 3297},   {17045, 17047}, {17046, 17048}, {17054, 17055},
        {17076, 17078}, {17077, 17079}, {17111, 17117}, {17112, 17118}, {17113, 17119},
        {17114, 17120}, {17115, 17121}, {17116, 17122}};
    const auto entry = pressedBitmaps.find(id);
    // A button without an entry keeps its own bitmap while it is held.
    return entry == pressedBitmaps.end() ? id : entry->second;
}

void setFace(QToolButton& button, const QImage& face)
{
    // Without this Qt would fit the picture to its default icon size. The size is in
    // device-independent pixels, so a high-resolution bitmap does not come out too large.
    button.setIconSize(face.deviceIndependentSize().toSize());
    button.setIcon(QPixmap::fromImage(face));
}

} // namespace

SQButtonBar::SQButtonBar(SQCommandTarget& target) : SQButtonBar(target, {bar, ok, cancel, help}) {}

SQButtonBar::SQButtonBar(SQCommandTarget& target, const Numbers& numbers)
    : furtherButtons(new QHBoxLayout)
{
    withId(numbers.bar, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    // Further buttons sit before the stretch and the standard ones after it, which pushes the two
    // groups to opposite ends.
    row->addLayout(furtherButtons);
    row->addStretch();
    // A button without a number is neither made nor entered in the map.
    const auto add = [&](Id command, std::optional<int> number, int textId) {
        if (!number)
            return;
        buttons[command] = withId(*number, makePushButton(target, command, textId));
        row->addWidget(buttons[command]);
    };
    add(ok, numbers.ok, Text::ok);
    add(cancel, numbers.cancel, Text::cancel);
    add(help, numbers.help, Text::help);
    // This can rely on the entry, because the number of OK is not optional.
    button(ok).setDefault(true);
}

QPushButton& SQButtonBar::button(Id id) const
{
    // Asking for a button that was left out throws std::out_of_range.
    return *buttons.at(id);
}

void SQButtonBar::addButton(QPushButton* further)
{
    furtherButtons->addWidget(further);
}

SQCustomButton::SQCustomButton(int id, QSize size, const QImage& face)
{
    withId(id, this);
    setCheckable(true);
    setFixedSize(size);
    setFace(*this, face);
}

SQBitmapButton::SQBitmapButton(SQCommandTarget& target, int id)
{
    withId(id, this);
    // Clicking the button does not take the focus from the field being edited; the Tab key still
    // reaches it.
    setFocusPolicy(Qt::TabFocus);
    setFlyOverHelp(*this, ::text(id));
    // Read back from the tool tip, so the help has to be set first.
    setAccessibleName(toolTip());
    setFaces(id, pressedBitmapOf(id));
    // Qt also sends these signals when the mouse leaves a held button and comes back, so the face
    // follows isDown and not the click.
    connect(this, &QToolButton::pressed, [this] { showFace(); });
    connect(this, &QToolButton::released, [this] { showFace(); });
    // The target is held by reference and must outlive the button. The number posted stays the
    // same after setFaces.
    connect(this, &QToolButton::clicked, [&target, id] { target.postCommand(id); });
}

void SQBitmapButton::setFaces(int normalBitmap, int pressedBitmap)
{
    normalFace = normalBitmap;
    pressedFace = pressedBitmap;
    showFace();
}

void SQBitmapButton::showFace()
{
    setFace(*this, bitmap(isDown() ? pressedFace : normalFace));
}
