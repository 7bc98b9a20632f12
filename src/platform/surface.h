#pragma once

#include "platform/mailbox.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <mutex>

// A window that the program draws itself. It retains a 32-bit image of its own size, which any
// thread may draw into (see SQPainter) and which it copies to the screen. That copy is no paint
// request: the paint handler runs on show, resize and invalidate() only.
class SQSurface : public QWidget {
public:
    SQSurface(int id, QWidget* parent, QColor background = Qt::lightGray);

    // Holds the image for drawing; the window shows the result afterwards. Any thread, and again on
    // the same thread. Take no other lock meanwhile.
    class Access {
    public:
        explicit Access(SQSurface& surface) : surface(surface), lock(surface.mutex) {}
        ~Access() { surface.scheduleCopy(); }
        QImage& image() const { return surface.retained; }

    private:
        SQSurface& surface;
        std::scoped_lock<std::recursive_mutex> lock;
    };

    // The rest is for the main thread.

    void setPaintHandler(std::function<void()> handler) { paintHandler = std::move(handler); }

    // Marks are what moves over the picture: cursor lines, outlines, handles. They are drawn over a
    // copy of the image on its way to the screen, so they never need erasing, whatever a worker
    // draws beneath them. Call update() when they have moved.
    void setMarksHandler(std::function<void(QImage&)> handler)
    {
        marksHandler = std::move(handler);
    }

    // Has the paint handler run soon.
    void invalidate();

    // What the window shows, marks included.
    QImage shownImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scheduleCopy();

    const QColor background;
    std::function<void()> paintHandler;
    std::function<void(QImage&)> marksHandler;
    bool paintRequested = false;

    std::recursive_mutex mutex;
    QImage retained;
    bool copyScheduled = false;
    SQMailbox mailbox;
};
