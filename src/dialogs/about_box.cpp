/*
 * Shows a fixed-size dialog with a window onto a tall credits picture, and below it the product
 * line and two texts. The scroll button starts a timer, each tick moves the shown part down by one
 * row, and the button stays disabled until the last step. Painting and scrolling both go through
 * showStep(), which does nothing when the picture could not be used.
 */
#include "dialogs/about_box.h"

#include "controls/picture_canvas.h"
#include "controls/widgets.h"
#include "core/globals.h"
#include "platform/paths.h"
#include "platform/window_id.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

namespace Id {
enum : int {
    box = 3170,
    client = 3171,
    picture = 3172,
    product = 3173,
    close = 3174,
    scroll = 3175,
    lowerText = 3176,
    upperText = 3177,
};
} // namespace Id

constexpr QSize canvasSize{402, 272};
constexpr QSize shownPart{400, 274}; // of the picture
constexpr int scrolledRows = 1095;   // at the picture's bottom
// The lowest position is 1095 - 274 = 821, so the last steps, 822 and 823, rest at the bottom. The
// whole run takes about 33 seconds.
constexpr int stepCount = 824;
constexpr auto stepTime = 40ms;

constexpr int productPoints = 14;
constexpr int textPoints = 10;
constexpr QMargins buttonMargins{50, 8, 50, 10};
constexpr int lineSpacing = 4;

QImage loadCredits()
{
    const QImage picture(QString::fromStdString(resolvePath("about.tif")));
    // A picture that failed to load has no size and is turned down here too. showStep() relies on
    // this check: it takes rows and columns from the picture without testing them again.
    const bool large = picture.width() >= shownPart.width() && picture.height() >= scrolledRows;
    return large ? picture.convertToFormat(QImage::Format_RGB32) : QImage();
}

QLabel* asLine(QLabel* label, int points)
{
    QFont font("Liberation Serif", points);
    // Lets Qt pick another serif font where the named one is not installed.
    font.setStyleHint(QFont::Serif);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QLabel* makeProductLabel()
{
    QLabel* label = makeValueLabel(Id::product);
    label->setText(QString::fromStdString("Korvanite/2 v" + std::string(versionText())));
    return label;
}

} // namespace

SQAboutBox::SQAboutBox(QWidget* owner)
    : SQDialog(Id::box, owner), picture(loadCredits()),
      pictureCanvas(new SQPictureCanvas(Id::picture, canvasSize)),
      scrollButton(makePushButton(*this, Id::scroll))
{
    pictureCanvas->setFixedSize(canvasSize);
    // A repaint during scrolling has to show the current step; at rest it shows the beginning of
    // the credits.
    pictureCanvas->setPaintHandler([this] { showStep(scrollTimer.isActive() ? scrollStep : 0); });
    scrollTimer.callOnTimeout([this] { scrollOn(); });

    QPushButton* closeButton = makePushButton(*this, Id::close);
    closeButton->setDefault(true);
    equalizeWidths(*scrollButton, *closeButton);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(buttonMargins);
    buttons->addWidget(scrollButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);

    auto* column = withId(Id::client, new QVBoxLayout(this));
    // Ties the dialog to the size its contents ask for, so it cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins({});
    column->setSpacing(lineSpacing);
    column->addWidget(pictureCanvas, 0, Qt::AlignHCenter);
    column->addWidget(asLine(makeProductLabel(), productPoints));
    column->addWidget(asLine(makeLabel(Id::upperText), textPoints));
    column->addWidget(asLine(makeLabel(Id::lowerText), textPoints));
    column->addLayout(buttons);
    closeButton->setFocus();
    centreOverOwner();
}

bool SQAboutBox::handleCommand(int command)
{
    switch (command) {
    case Id::close: systemClose(); return true;
    case Id::scroll: startScrolling(); return true;
    default: return SQDialog::handleCommand(command);
    }
}

bool SQAboutBox::handleClose()
{
    // No tick should go on scrolling in a closed dialog.
    scrollTimer.stop();
    return true;
}

void SQAboutBox::startScrolling()
{
    if (scrollTimer.isActive())
        return;
    scrollButton->setEnabled(false);
    scrollStep = 0;
    // Shown at once, since the first tick comes a step time later and already moves on to step 1.
    showStep(scrollStep);
    scrollTimer.start(stepTime);
}

void SQAboutBox::scrollOn()
{
    // Step 823 is the last one shown; the next tick stops the timer.
    if (++scrollStep < stepCount) {
        showStep(scrollStep);
        return;
    }
    scrollTimer.stop();
    scrollButton->setEnabled(true);
}

void SQAboutBox::showStep(int step)
{
    if (picture.isNull())
        return;
    // For a picture 1200 rows high, step 0 starts at row 105. From step 821 on the top stays at
    // row 926, whose 274 rows end exactly with the picture.
    const int top =
        picture.height() - scrolledRows + std::min(step, scrolledRows - shownPart.height());
    // The view points into the picture's own rows. Passing the full row length lets a wider
    // picture show just its left 400 columns.
    pictureCanvas->showImage({picture.scanLine(top), shownPart.width(), shownPart.height(),
                              static_cast<std::uint32_t>(picture.bytesPerLine())});
}
