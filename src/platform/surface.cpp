#include "platform/surface.h"

#include "platform/window_id.h"

#include <QPainter>

#include <utility>

SQSurface::SQSurface(int id, QWidget* parent, QColor background)
    : QWidget(parent), background(background), retained(size(), QImage::Format_RGB32)
{
    withId(id, this);
    retained.fill(background);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SQSurface::invalidate()
{
    if (std::exchange(paintRequested, true))
        return;
    mailbox.post([this] {
        paintRequested = false;
        if (paintHandler && isVisible())
            paintHandler();
    });
}

QImage SQSurface::shownImage()
{
    std::unique_lock lock(mutex);
    QImage shown = retained.copy();
    lock.unlock();
    if (marksHandler)
        marksHandler(shown);
    return shown;
}

void SQSurface::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, shownImage());
}

void SQSurface::resizeEvent(QResizeEvent*)
{
    QImage resized(size().expandedTo({1, 1}), QImage::Format_RGB32);
    resized.fill(background);
    {
        const std::scoped_lock lock(mutex);
        QPainter(&resized).drawImage(0, 0, retained);
        retained = std::move(resized);
    }
    invalidate();
}

void SQSurface::showEvent(QShowEvent*)
{
    invalidate();
}

void SQSurface::scheduleCopy()
{
    if (std::exchange(copyScheduled, true))
        return;
    mailbox.post([this] {
        {
            const std::scoped_lock lock(mutex);
            copyScheduled = false;
        }
        update();
    });
}
