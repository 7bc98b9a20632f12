/*
 * Arranges widgets in Qt rows, columns and grids with common spacing. Every function returns a
 * widget or fills a window, so editors can nest the calls to build a whole dialog in one
 * expression.
 */
#include "editors/layouts.h"

#include "platform/window_id.h"

#include <QGroupBox>

namespace {

constexpr int windowMargin = 14;
constexpr int partSpacing = 8;

template <typename Layout>
Layout* layOut(QWidget* holder)
{
    auto* layout = new Layout(holder);
    layout->setSpacing(partSpacing);
    // A group box keeps its style's margins inside the frame. Other holders get none, so nested
    // rows and columns do not indent further at each level.
    if (!dynamic_cast<QGroupBox*>(holder))
        layout->setContentsMargins({});
    return layout;
}

template <typename Layout>
QWidget* asBox(QWidget* holder, Parts parts)
{
    auto* layout = layOut<Layout>(holder);
    for (QWidget* part : parts) {
        if (part)
            layout->addWidget(part);
        else
            layout->addStretch(1);
    }
    return holder;
}

} // namespace

QWidget* makeHolder(int id)
{
    return withId(id, new QWidget);
}

QWidget* asRow(QWidget* holder, Parts parts)
{
    return asBox<QHBoxLayout>(holder, parts);
}

QWidget* asColumn(QWidget* holder, Parts parts)
{
    return asBox<QVBoxLayout>(holder, parts);
}

QWidget* asGrid(QWidget* holder, std::initializer_list<Parts> rows)
{
    auto* layout = layOut<QGridLayout>(holder);
    for (int row = 0; const Parts parts : rows) {
        for (int column = 0; QWidget * part : parts) {
            if (part)
                layout->addWidget(part, row, column);
            ++column;
        }
        ++row;
    }
    // The column after the last used one takes all spare width, which keeps the cells together on
    // the left. With columns 0 and 1 filled, column 2 stretches.
    layout->setColumnStretch(layout->columnCount(), 1);
    return holder;
}

void setClient(QWidget& window, QWidget* client)
{
    QLayout* layout = asColumn(&window, {client})->layout();
    // Must follow asColumn, which clears the margins of a window.
    layout->setContentsMargins(windowMargin, windowMargin, windowMargin, windowMargin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
