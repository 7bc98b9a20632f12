/*
 * Draws the browser's cells and handles the mouse over them. Moving the pointer selects the cell
 * below it, and pulling with the left button starts a drag. Painting a cell marks its item as
 * visible; scrolling or resizing clears all marks and repaints the view, so that the marks tell
 * which cells have been drawn since.
 */
#include "browser/item_view.h"

#include "browser/drag_item.h"
#include "controls/painter.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QMargins cellMargins(5, 5, 5, 5);
constexpr QSize cellSize = thumbnailSize.grownBy(cellMargins);
constexpr int cellSpacing = 2;
constexpr QSize dragImageSize(25, 25);

// The cast relies on the view holding nothing but SQBrowserItem objects. Null stays null.
SQBrowserItem* browserItem(QListWidgetItem* item)
{
    return static_cast<SQBrowserItem*>(item);
}

QImage cellImage(const SQImage& thumbnail, bool selected)
{
    QImage cell(cellSize, QImage::Format_RGB32);
    // Taking the margins off again leaves a rectangle of exactly the thumbnail's size, five pixels
    // in from each side.
    const QRect picture = cell.rect() - cellMargins;
    SQPainter painter(cell);
    painter.fillRect(cell.rect(), selected ? Colors::darkGrey : Colors::paleGrey);
    painter.drawOuterBevel(cell.rect(), Bevel::raised);
    painter.drawOuterBevel(picture.adjusted(-1, -1, 1, 1), Bevel::sunken);
    painter.drawImage(picture, thumbnail);
    return cell;
}

QPixmap dragImage(const SQImage& thumbnail)
{
    QImage image(dragImageSize, QImage::Format_RGB32);
    // The painter is a temporary, so it has finished with the image before the conversion below.
    SQPainter(image).drawImage(image.rect(), thumbnail);
    return QPixmap::fromImage(image);
}

class CellDelegate : public QAbstractItemDelegate {
public:
    // A view does not take ownership of its delegate, so the view is made its parent and deletes
    // it.
    explicit CellDelegate(QListWidget& view) : QAbstractItemDelegate(&view), view(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return cellSize;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        SQBrowserItem& item = *browserItem(view.item(index.row()));
        // Set by the painting itself, so a cell that is only partly in view counts too.
        item.visible = true;
        // The cell is drawn whole, with its background, so a change of selection needs no other
        // drawing.
        painter->drawImage(option.rect.topLeft(),
                           cellImage(*item.thumbnail, option.state & QStyle::State_Selected));
    }

private:
    QListWidget& view;
};

} // namespace

SQItemView::SQItemView()
{
    setItemDelegate(new CellDelegate(*this));
    setFlow(LeftToRight);
    setWrapping(true);
    setResizeMode(Adjust);
    setUniformItemSizes(true);
    setSpacing(cellSpacing);
    // Without tracking, Qt sends move events only while a button is down, and pointing would
    // select nothing.
    setMouseTracking(true);
}

// In row order. The pointers hold only as long as the items stay in the list.
std::vector<SQBrowserItem*> SQItemView::browserItems() const
{
    std::vector<SQBrowserItem*> all;
    for (int row = 0; row < count(); ++row)
        all.push_back(browserItem(item(row)));
    return all;
}

SQBrowserItem* SQItemView::selectedItem() const
{
    // value(0) gives null when nothing is selected.
    return browserItem(selectedItems().value(0));
}

void SQItemView::setThumbnail(SQBrowserItem& item, SQThumbnail thumbnail)
{
    item.thumbnail = std::move(thumbnail);
    // Repaints this one cell; the other cells and the layout are unaffected.
    update(indexFromItem(&item));
}

void SQItemView::mousePressEvent(QMouseEvent* event)
{
    // Remembered for mouseMoveEvent(), which needs it for both the distance and the item.
    pressedAt = event->pos();
    QListWidget::mousePressEvent(event);
}

// Moves are not passed to the base class, so its own dragging and selecting do not interfere.
void SQItemView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Looked up where the button went down, so a quick pull across a neighbour still drags the
        // cell that was pressed. It is null when the press missed the cells.
        const SQBrowserItem* pressed = browserItem(itemAt(pressedAt));
        if (pressed &&
            (event->pos() - pressedAt).manhattanLength() >= QApplication::startDragDistance())
            drag(*pressed);
    } else if (QListWidgetItem* pointed = itemAt(event->pos())) {
        // A cell that is partly in view must not scroll away under the pointer.
        setAutoScroll(false);
        // Replaces the former selection, so pointing leaves a single cell selected.
        setCurrentItem(pointed, QItemSelectionModel::ClearAndSelect);
        setAutoScroll(true);
    }
}

void SQItemView::drag(const SQBrowserItem& item)
{
    auto* operation = new QDrag(this); // Qt deletes it when the drag has ended
    // The drag takes ownership of the data, which holds copies and does not refer back to the
    // item.
    operation->setMimeData(new SQDragItem(item));
    operation->setPixmap(dragImage(*item.thumbnail));
    // Returns only when the drag is over, and events are handled in the meantime. The item is not
    // used after this.
    operation->exec(Qt::CopyAction);
}

void SQItemView::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    forgetVisibleItems();
}

void SQItemView::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    forgetVisibleItems();
}

void SQItemView::forgetVisibleItems()
{
    for (SQBrowserItem* item : browserItems())
        item->visible = false;
    // Scrolling moves the pixels already drawn and repaints only the strip that came into view.
    // Without a full update, cells that stayed in view would remain unmarked.
    viewport()->update();
}
