// The ripple's own editor, which the host opens in place of its transition editor.

#include "vidtrans/ripple.h"
#include "vidtrans/transition.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <cstring>
#include <functional>

namespace {

// The numbers become the widgets' object names, by way of `numbered`.
enum class Id { dialog = 100, preview, position, across, down, waveHeight, swapped, ok, cancel };

constexpr QSize largestPreview(400, 300);
constexpr int wholePicture = 2 * RippleShape::limit; // the fields show per cent

struct Roll {
    int32_t track;
    const char* samplePicture; // shown when there is no clip
};

constexpr Roll rollA{0, "trnprv_a.bmp"};
constexpr Roll rollB{2, "trnprv_b.bmp"};

// Returns the widget in its own type, so it can be named and stored in a single expression.
template <typename Widget>
Widget* numbered(Id id, Widget* widget)
{
    widget->setObjectName(QString::number(int(id)));
    return widget;
}

// The view points into the image's own memory and copies nothing, so the image must outlive it and
// keep its size. It isn't const because results are also written through such a view.
SQImage viewOf(QImage& image)
{
    return {image.bits(), uint32_t(image.width()), uint32_t(image.height()),
            uint32_t(image.bytesPerLine())};
}

class ClickableLabel : public QLabel {
public:
    // Has to be set before the first mouse event, since calling an empty std::function throws.
    std::function<void(QPointF)> onPoint;

protected:
    void mousePressEvent(QMouseEvent* event) override { onPoint(event->position()); }
    // Without mouse tracking Qt sends moves only while a button is down, so this makes the centre
    // follow a drag.
    void mouseMoveEvent(QMouseEvent* event) override { onPoint(event->position()); }
};

// Lets the user set the shape and try it out. The controls themselves hold the values, which
// shape() and isSwapped() read back. Moving the slider fetches both pictures again and redraws;
// the other controls only redraw from the pictures kept here. The caller stores the result after
// the dialog has been accepted.
class RippleDialog : public QDialog {
public:
    RippleDialog(QWidget* owner, const SQHostRecord& host, bool hasClip, const RippleShape& shape,
                 bool isSwapped);

    RippleShape shape() const;
    bool isSwapped() const { return swapped->isChecked(); }

private:
    QString text(const Phrase& phrase) const;
    void addPreview();
    QSpinBox* addField(Id id, const Phrase& label, int32_t storedValue);
    void addButtons();
    QImage fetch(const Roll& roll) const;
    void fetchPictures();
    void showPreview();
    // From 0 to 1. It relies on the range set in addPreview, as it divides by the slider's
    // maximum.
    double progress() const { return double(position->value()) / position->maximum(); }

    // Kept by reference, so the record must outlive the dialog.
    const SQHostRecord& host;
    const bool hasClip;
    QFormLayout* form = new QFormLayout(this);
    // These widgets have no parent at first; the form takes them over when they are added as rows.
    ClickableLabel* preview = numbered(Id::preview, new ClickableLabel);
    QSlider* position = numbered(Id::position, new QSlider(Qt::Horizontal));
    QCheckBox* swapped = numbered(Id::swapped, new QCheckBox);
    // Null until the constructor has added the fields, so showPreview, which reads all three,
    // mustn't run before that.
    QSpinBox* across = nullptr;
    QSpinBox* down = nullptr;
    QSpinBox* waveHeight = nullptr;
    QImage pictureA;
    QImage pictureB;
};

RippleDialog::RippleDialog(QWidget* owner, const SQHostRecord& host, bool hasClip,
                           const RippleShape& shape, bool isSwapped)
    : QDialog(owner), host(host), hasClip(hasClip)
{
    numbered(Id::dialog, this)->setWindowTitle(text(transition.name));
    // Keeps the dialog at the size its contents ask for, so the user can't stretch it.
    form->setSizeConstraint(QLayout::SetFixedSize);
    addPreview();
    across = addField(Id::across, {"Center, from the left", "Mitte, von links"}, shape.right);
    down = addField(Id::down, {"Center, from the top", "Mitte, von oben"}, shape.down);
    waveHeight = addField(Id::waveHeight, {"Wave height", "Wellenhöhe"}, shape.waveHeight);
    swapped->setText(text({"From B to A", "Von B nach A"}));
    // Set before the signal is connected, so that it doesn't redraw while no pictures have been
    // fetched.
    swapped->setChecked(isSwapped);
    connect(swapped, &QCheckBox::toggled, this, [this] { showPreview(); });
    form->addRow(swapped);
    addButtons();
    // Comes after addPreview, which sets the preview's size and the slider's position that
    // fetching needs, and before the first drawing, which needs the pictures.
    fetchPictures();
    showPreview();
}

RippleShape RippleDialog::shape() const
{
    // Undoes the offset that addField puts on: 50 % on screen is stored as 0, and 0 % as -50.
    const auto stored = [](const QSpinBox* field) { return field->value() - RippleShape::limit; };
    return {stored(across), stored(down), stored(waveHeight)};
}

QString RippleDialog::text(const Phrase& phrase) const
{
    return QString::fromStdString(phrase.in(host.languageIndex));
}

void RippleDialog::addPreview()
{
    // The largest size of the output's shape that fits: 1920 by 1080 gives 400 by 225. A very long
    // and narrow output could round one side to 0, hence the least size of one pixel.
    const QSize fitted =
        QSize(host.outputWidth, host.outputHeight).scaled(largestPreview, Qt::KeepAspectRatio);
    preview->setFixedSize(fitted.expandedTo({1, 1}));
    preview->setCursor(Qt::CrossCursor);
    preview->setToolTip(text({"Click to place the center", "Ein Klick setzt die Mitte"}));
    preview->onPoint = [this](QPointF point) {
        // A click at 100 in a preview 400 wide gives 25 %. The spin box holds values to its range,
        // so a drag past the rim stops at 0 or 100. Each field that changes redraws the preview by
        // its own signal.
        across->setValue(qRound(point.x() * wholePicture / preview->width()));
        down->setValue(qRound(point.y() * wholePicture / preview->height()));
    };
    form->addRow(preview);

    position->setRange(0, wholePicture);
    // Starts half-way, where the ring can be seen. It is set before the signal is connected
    // because the fields that showPreview reads don't exist yet.
    position->setValue(wholePicture / 2);
    connect(position, &QSlider::valueChanged, this, [this] {
        // The pictures belong to a moment of the clip, so another position needs other frames.
        fetchPictures();
        showPreview();
    });
    form->addRow(position);
}

QSpinBox* RippleDialog::addField(Id id, const Phrase& label, int32_t storedValue)
{
    auto* field = numbered(id, new QSpinBox);
    field->setRange(0, wholePicture);
    field->setSuffix(" %");
    // Must stay ahead of the connection below: a signal from the first field would make
    // showPreview read the other two while they are still null.
    field->setValue(storedValue + RippleShape::limit);
    connect(field, &QSpinBox::valueChanged, this, [this] { showPreview(); });
    form->addRow(text(label), field);
    return field;
}

void RippleDialog::addButtons()
{
    auto* buttons = new QDialogButtonBox;
    // Without a clip there is nothing to store the settings in, so the dialog can only be tried
    // out and cancelled.
    numbered(Id::ok, buttons->addButton("OK", QDialogButtonBox::AcceptRole))->setEnabled(hasClip);
    numbered(Id::cancel,
             buttons->addButton(text({"Cancel", "Abbrechen"}), QDialogButtonBox::RejectRole));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QImage RippleDialog::fetch(const Roll& roll) const
{
    QImage picture;
    // The slider's place between the clip's start and end: at 50 of 100, a clip from 2000 to 4000
    // ms gives 3000.
    const auto ms = int32_t(std::lerp(host.clipStartMs, host.clipEndMs, progress()));
    if (!hasClip) {
        // A file that can't be loaded leaves the picture null, and so does a host that provides no
        // frame. Both end in the white picture below.
        picture.load(roll.samplePicture);
    } else if (const SQImage* frame = host.provideFrame(roll.track, ms)) {
        picture = QImage(int(frame->width), int(frame->height), QImage::Format_RGB32);
        // Writes the frame into the dialog's own image, with the opaque bits set in every pixel.
        mapPixels(*frame, viewOf(picture), [](Pixel pixel) { return pixel | opaque; });
    }
    if (picture.isNull()) {
        picture = QImage(preview->size(), QImage::Format_RGB32);
        picture.fill(white);
    }
    // Stretched to the preview's size whatever its shape. The conversion comes last because a
    // sample file may have another pixel format, while drawRipple reads both pictures as 32-bit
    // pixels.
    return picture.scaled(preview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void RippleDialog::fetchPictures()
{
    pictureA = fetch(rollA);
    pictureB = fetch(rollB);
}

void RippleDialog::showPreview()
{
    QImage result(preview->size(), QImage::Format_RGB32);
    // Swapping exchanges the two pictures and leaves the progress as it is, so the ring still
    // spreads outwards but uncovers A.
    drawRipple(viewOf(isSwapped() ? pictureB : pictureA), viewOf(isSwapped() ? pictureA : pictureB),
               viewOf(result), progress(), shape());
    preview->setPixmap(QPixmap::fromImage(result));
}

} // namespace

// Edits the clip's settings in place. `settings` may be null when there is no clip, but `host` is
// used without a check and must be valid.
void customTransitionConfig(void* owner, uint8_t* settings, const SQHostRecord* host)
{
    SQTransitionGUI record{};
    // The ripple's own data follows directly on the stored part of the record, so the buffer needs
    // room for both.
    uint8_t* customData = settings ? settings + SQ_TRANSITION_STORED_SIZE : nullptr;
    // Only the stored part is copied; the rest of the record stays zero.
    if (settings)
        std::memcpy(&record, settings, SQ_TRANSITION_STORED_SIZE);

    RippleDialog dialog(static_cast<QWidget*>(owner), *host, settings != nullptr,
                        RippleShape::read(customData), record.swapped != 0);
    // Nothing has been written up to here, so cancelling leaves the clip's bytes as they were.
    if (dialog.exec() != QDialog::Accepted || !settings)
        return;

    // The record was read in full above, so the other stored fields go back unchanged.
    record.swapped = dialog.isSwapped();
    std::memcpy(settings, &record, SQ_TRANSITION_STORED_SIZE);
    const RippleShape shape = dialog.shape();
    std::memcpy(customData, &shape, sizeof shape);
}
